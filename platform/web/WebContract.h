// What the web backend's C++ and its browser side must agree on, named once: WebContractJs.cpp
// writes it out at build time as glumpo-contract.js, which the page's JavaScript reads instead of
// numbers of its own.
#pragma once

#include <array>
#include <string_view>

#include "platform/Platform.h"
#include "platform/common/Recording.h"

namespace glumpo::web::contract {

struct NamedNumber {
  std::string_view name;
  int value;
};

// The virtual keys the game and a watch act on, by their names in platform::vk (touch buttons and
// tests use the names).
inline constexpr std::array kGameKeys{
    NamedNumber{"kEscape", platform::vk::kEscape}, NamedNumber{"kLeft", platform::vk::kLeft},
    NamedNumber{"kUp", platform::vk::kUp},         NamedNumber{"kRight", platform::vk::kRight},
    NamedNumber{"kDown", platform::vk::kDown},     NamedNumber{"k1", platform::vk::k1},
    NamedNumber{"k2", platform::vk::k2},           NamedNumber{"k5", platform::vk::k5},
    NamedNumber{"kE", platform::vk::kE},           NamedNumber{"kM", platform::vk::kM},
    NamedNumber{"kP", platform::vk::kP},           NamedNumber{"kS", platform::vk::kS},
    NamedNumber{"kSpace", platform::vk::kSpace},   NamedNumber{"kHome", platform::vk::kHome},
};

// Keys that sit in one place on every keyboard, by their KeyboardEvent.code. Digits of the main
// row and letters are the virtual keys of their characters, as on the desktop.
inline constexpr std::array kPlacedKeys{
    NamedNumber{"Escape", platform::vk::kEscape},  NamedNumber{"ArrowLeft", platform::vk::kLeft},
    NamedNumber{"ArrowUp", platform::vk::kUp},     NamedNumber{"ArrowRight", platform::vk::kRight},
    NamedNumber{"ArrowDown", platform::vk::kDown}, NamedNumber{"Space", platform::vk::kSpace},
    NamedNumber{"Home", platform::vk::kHome},
};
inline constexpr int kFirstDigitKey = '0';
inline constexpr int kFirstLetterKey = 'A';
static_assert(platform::vk::k1 == kFirstDigitKey + 1 && platform::vk::k5 == kFirstDigitKey + 5);
static_assert(platform::vk::kE == kFirstLetterKey + 4 && platform::vk::kS == kFirstLetterKey + 18);

// The events the page queues, numbered as platform::InputEvent::Kind.
using Kind = platform::InputEvent::Kind;
inline constexpr std::array kEventKinds{
    NamedNumber{"kKeyDown", static_cast<int>(Kind::kKeyDown)},
    NamedNumber{"kClick", static_cast<int>(Kind::kClick)},
    NamedNumber{"kPointer", static_cast<int>(Kind::kPointer)},
};

// The fonts in platform::FontFace order: the family the page registers and the file it loads.
struct FontFile {
  platform::FontFace face;
  std::string_view family;
  std::string_view file;
};
inline constexpr std::array kFonts{
    FontFile{platform::FontFace::kArialBlack, "GlumpoHeavy", "fonts/heavy.woff"},
    FontFile{platform::FontFace::kTahoma, "GlumpoTahoma", "fonts/tahoma.woff"},
    FontFile{platform::FontFace::kDefault, "GlumpoSans", "fonts/sans.woff"},
};
constexpr bool FontsInFaceOrder() {
  for (std::size_t i = 0; i < kFonts.size(); ++i) {
    if (static_cast<std::size_t>(kFonts[i].face) != i)
      return false;
  }
  return static_cast<std::size_t>(platform::FontFace::kDefault) + 1 == kFonts.size();
}
static_assert(FontsInFaceOrder(), "one font per platform::FontFace, in its order");

// The play loop's sleep between two frames (play::kFrameSleepMs, which the platform may not
// include; tests/unit/WebContractTest.cpp holds the two equal); the page's frame figures count
// the sleeps of this length.
inline constexpr int kFrameSleepMs = 10;

// The largest recording a reader takes: the page reads no more of a replay to watch than this
// and one byte (which the reader then refuses as too large).
inline constexpr std::size_t kMaxRecordingBytes = common::kMaxRecordingBytes;

}  // namespace glumpo::web::contract

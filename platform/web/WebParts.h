// The web backend's parts, one per service; each talks to its counterpart in glumpo-pre.js.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/ControllerMap.h"
#include "platform/common/Scaling.h"

namespace glumpo::web {

// Milliseconds since the page's clock started, less the time held; sleeps hand the thread back
// to the browser.
class WebClock {
 public:
  WebClock();
  std::int32_t NowMs() const;
  void SleepMs(int ms);
  // While the page is away (hidden, or it lost the focus it had), the game holds: this returns
  // only when the page is back, the last frame shows dimmed meanwhile and the clock stands still.
  void HoldWhileAway();

 private:
  double start_ = 0;
  double heldMs_ = 0;
};

// Keys and clicks from the page, controllers from the Gamepad API.
class WebInput {
 public:
  explicit WebInput(WebClock& clock) : clock_(clock) {}
  platform::KeyState PollKey(int keyCode);
  bool EventPending();
  std::optional<platform::InputEvent> NextEvent();
  // Yields to the browser until an event is pending or the clock reaches deadlineMs.
  void WaitForEvent(std::int32_t deadlineMs);

 private:
  struct Pad {
    int index = 0;
    std::uint32_t buttons = 0;  // bit n: standard button n held
    int x = 0;
    int y = 0;
  };
  // Compares the pads with their last sample and feeds the differences to the tracker.
  void SamplePads();

  WebClock& clock_;
  common::PadTracker pads_;
  std::vector<Pad> padState_;
  std::deque<platform::InputEvent> padEvents_;
  std::vector<int> padPressed_;  // keys a pad pressed since they were last polled
  bool padsSeen_ = false;
};

// The canvas: dirty rectangles copied over, the cursor, the page's layout.
class WebScreen {
 public:
  explicit WebScreen(common::Size frame);
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty);
  int ShowCursor(bool show);
  void Show();

 private:
  common::Size frame_;
  std::vector<std::uint32_t> rgba_;  // the canvas's pixels in the byte order ImageData wants
  int cursorCount_ = 0;
};

// Label text drawn by the browser in the fonts the page loaded before the game started.
class WebText {
 public:
  platform::TextImage RenderText(platform::FontFace face, int pixelSize, std::string_view text);
};

// Web Audio: one voice; silent until the page's first gesture lets audio start.
class WebAudio {
 public:
  void PlayWave(std::span<const std::uint8_t> wave);
  void Silence();
};

// The served folder, known from its build-time listing; files fetched as they are needed.
class WebFiles {
 public:
  bool ProgramFileExists(std::string_view name);
  std::optional<std::vector<std::uint8_t>> ReadProgramFile(std::string_view name,
                                                           std::size_t maxBytes);
  std::string ProgramFileAddress(std::string_view name);
  std::string Folder();
};

// Pictures decoded by the browser after the shared size probe has let them through.
class WebPictures {
 public:
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file);
};

// The page as the game's desktop: its title and icon, new tabs for addresses.
class WebDesktop {
 public:
  void OpenAddress(std::string_view address);
  void SetWindowIdentity(std::string_view caption, std::span<const std::uint8_t> iconPng);
};

}  // namespace glumpo::web

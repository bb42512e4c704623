// libFuzzer target over the picture decoder, one build per format: the input's first bytes are
// set to that format's signature, so no mutation is wasted on the other formats.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/sdl/PictureDecoder.h"

namespace {

#if defined(GLUMPO_FUZZ_JPEG)
constexpr std::uint8_t kSignature[] = {0xFF, 0xD8, 0xFF};
#elif defined(GLUMPO_FUZZ_GIF)
constexpr std::uint8_t kSignature[] = {'G', 'I', 'F', '8', '9', 'a'};
#elif defined(GLUMPO_FUZZ_PNG)
constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
#else
#error "define GLUMPO_FUZZ_JPEG, GLUMPO_FUZZ_GIF or GLUMPO_FUZZ_PNG"
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  const std::size_t n = std::min(bytes.size(), sizeof kSignature);
#if defined(GLUMPO_FUZZ_GIF)
  // Both versions stay in play.
  const bool gif87 = bytes.size() > 4 && bytes[4] == '7';
#endif
  std::copy_n(kSignature, n, bytes.begin());
#if defined(GLUMPO_FUZZ_GIF)
  if (gif87) bytes[4] = '7';
#endif
  const auto image = glumpo::codecs::DecodePictureBytes(bytes);
  if (image) {
    // What the game relies on: a sane size and exactly one pixel per place.
    const bool sane = image->width > 0 && image->height > 0 &&
                      image->width <= glumpo::codecs::kMaxPictureSide &&
                      image->height <= glumpo::codecs::kMaxPictureSide &&
                      image->pixels.size() == static_cast<std::size_t>(image->width) * image->height;
    if (!sane) std::abort();
  }
  return 0;
}

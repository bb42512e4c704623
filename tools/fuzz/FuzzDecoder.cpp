// libFuzzer target over the picture decoder, one build per format: the input's first bytes are
// set to that format's signature, so no mutation is wasted on the other formats.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/codecs/PictureDecoder.h"

#if defined(GLUMPO_FUZZ_PNG)
#include <zlib.h>
#endif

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

#if defined(GLUMPO_FUZZ_PNG)
// libpng refuses a chunk whose checksum is wrong, which nearly every mutation makes it: put
// right the checksum of each whole chunk, so the mutations reach the chunks' contents.
void FixChunkChecksums(std::vector<std::uint8_t>& bytes) {
  std::size_t at = sizeof kSignature;
  while (at + 12 <= bytes.size()) {
    const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                               (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    if (length > bytes.size() - at - 12)
      break;
    const std::uint8_t* typeAndData = &bytes[at + 4];
    const uLong crc = crc32(crc32(0, Z_NULL, 0), typeAndData, static_cast<uInt>(length + 4));
    std::uint8_t* out = &bytes[at + 8 + length];
    out[0] = static_cast<std::uint8_t>(crc >> 24);
    out[1] = static_cast<std::uint8_t>(crc >> 16);
    out[2] = static_cast<std::uint8_t>(crc >> 8);
    out[3] = static_cast<std::uint8_t>(crc);
    at += 12 + length;
  }
}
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
  if (gif87)
    bytes[4] = '7';
#endif
#if defined(GLUMPO_FUZZ_PNG)
  FixChunkChecksums(bytes);
#endif
  const auto image = glumpo::codecs::DecodePictureBytes(bytes);
  if (image) {
    // What the game relies on: a sane size and exactly one pixel per place.
    const bool sane =
        image->width > 0 && image->height > 0 && image->width <= glumpo::codecs::kMaxPictureSide &&
        image->height <= glumpo::codecs::kMaxPictureSide &&
        image->pixels.size() == static_cast<std::size_t>(image->width) * image->height;
    if (!sane)
      std::abort();
  }
  return 0;
}

// Decoding of picture files (JPEG, GIF, PNG) with the codecs' own libraries, shared by the
// backends that carry them. The format is chosen by the file's first bytes, never by its name.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "platform/codecs/PictureSize.h"

namespace glumpo::codecs {

std::optional<platform::Image> DecodePictureBytes(std::span<const std::uint8_t> bytes);

// The picture service of the backends that carry the codec libraries.
class CodecPictures final : public platform::Pictures {
 public:
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override {
    return DecodePictureBytes(file);
  }
};
std::optional<platform::Image> DecodePictureFile(const std::filesystem::path& file);

// An RGBA PNG of at most maxSide pixels a side as its RGBA bytes, row by row (a window icon).
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
std::optional<RgbaImage> DecodeRgbaPng(std::span<const std::uint8_t> bytes, int maxSide);

}  // namespace glumpo::codecs

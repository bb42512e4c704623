// Decoding of picture files (JPEG, GIF, PNG) with the codecs' own libraries, shared by the
// backends that carry them. The format is chosen by the file's first bytes, never by its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/codecs/PictureSize.h"

namespace glumpo::common {
class FileReport;
}

namespace glumpo::codecs {

// The picture, or nothing; then `why` (when given) says why: no picture of the three kinds, one
// beyond the size limits, a broken one, or a codec library that cannot be loaded.
std::optional<platform::Image> DecodePictureBytes(std::span<const std::uint8_t> bytes,
                                                  std::string* why = nullptr);

// The picture service of the backends that carry the codec libraries. With a report, a picture
// that cannot be decoded is named there, by the file its bytes were read from.
class CodecPictures final : public platform::Pictures {
 public:
  explicit CodecPictures(common::FileReport* report = nullptr) : report_(report) {}
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override;

 private:
  common::FileReport* report_;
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

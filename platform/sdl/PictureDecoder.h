// Decoding of picture files (JPEG, GIF, PNG) with the codecs' own libraries, shared by both
// backends. The format is chosen by the file's first bytes, never by its name.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <cstdint>

#include "platform/Platform.h"

namespace glumpo::codecs {

// Pictures larger than this on either side are refused before any pixel is decoded.
inline constexpr int kMaxPictureSide = 4096;

std::optional<platform::Image> DecodePictureBytes(std::span<const std::uint8_t> bytes);
std::optional<platform::Image> DecodePictureFile(const std::filesystem::path& file);

}  // namespace glumpo::codecs

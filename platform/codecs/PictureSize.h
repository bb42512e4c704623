// The size a picture file says it has, read from its header alone (a JPEG's frame header, a GIF's
// logical screen, a PNG's IHDR), so that any backend can refuse an absurd picture before it asks a
// decoder for it. Needs no codec library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace glumpo::codecs {

// Pictures larger than this on either side are refused before any pixel is decoded.
inline constexpr int kMaxPictureSide = 4096;
// Files larger than this are not pictures the game could use.
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

enum class PictureFormat { kJpeg, kGif, kPng };

struct PictureHeader {
  PictureFormat format = PictureFormat::kJpeg;
  long long width = 0;
  long long height = 0;
};

// The format, chosen by the first bytes and never by a name, and the declared size; nothing when
// the bytes are none of the three formats or end before the size.
std::optional<PictureHeader> ProbePicture(std::span<const std::uint8_t> bytes);

// Whether a decoder may be asked for the picture: a known format of 1 to kMaxPictureSide pixels
// on each side.
bool PictureSizeAcceptable(std::span<const std::uint8_t> bytes);

}  // namespace glumpo::codecs

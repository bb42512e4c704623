// The size a picture file says it has, read from its header alone (a JPEG's frame header, a GIF's
// logical screen, a PNG's IHDR), so that any backend can refuse an absurd picture before it asks a
// decoder for it. Needs no codec library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace glumpo::codecs {

// Pictures larger than this on either side, or of more pixels in all, are refused before any
// pixel is decoded. The game draws nothing larger than a maze picture or the sprite sheet (about
// 0.2 M pixels), and any picture within both limits decodes within a few frames' time.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr long long kMaxPicturePixels = 1 << 20;
// A progressive JPEG is decoded again for each scan: its pixels times its scans are bounded too.
inline constexpr long long kMaxJpegPixelScans = 16LL << 20;
// Files larger than this are not pictures the game could use.
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

enum class PictureFormat { kJpeg, kGif, kPng };

struct PictureHeader {
  PictureFormat format = PictureFormat::kJpeg;
  long long width = 0;
  long long height = 0;
  bool progressive = false;  // a progressive JPEG
};

// The format, chosen by the first bytes and never by a name, and the declared size; nothing when
// the bytes are none of the three formats or end before the size.
std::optional<PictureHeader> ProbePicture(std::span<const std::uint8_t> bytes);

// Whether a decoder may be asked for the picture: a known format of 1 to kMaxPictureSide pixels
// on each side and at most kMaxPicturePixels in all; a progressive JPEG also of at most
// kMaxJpegPixelScans pixels times the scans it holds (counted by walking its markers).
bool PictureSizeAcceptable(std::span<const std::uint8_t> bytes);

}  // namespace glumpo::codecs

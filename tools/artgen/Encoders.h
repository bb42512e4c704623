// Encoders for the three picture formats the game reads: JPEG, GIF and PNG, all to bytes in
// memory. The artwork tests use them too, to make their own small fixtures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/artgen/Bitmap.h"

namespace glumpo::artgen {

using Bytes = std::vector<std::uint8_t>;

// Baseline JPEG of the picture's colour (alpha ignored), full-resolution chroma (4:4:4).
Bytes EncodeJpeg(const Bitmap& picture, int quality);

enum class PngKind { kGrey, kGreyAlpha, kRgb, kRgba };
// 8-bit PNG; the grey kinds take the green channel as the grey level.
Bytes EncodePng(const Bitmap& picture, PngKind kind = PngKind::kRgba);

struct GifOptions {
  bool interlaced = false;
  int transparentIndex = -1;   // -1: none
  bool localPalette = false;   // the palette goes with the image instead of the screen
  int left = 0;                // where the image lies on the logical screen
  int top = 0;
  int screenWidth = 0;         // 0: the image's own size
  int screenHeight = 0;
};
// GIF of palette indices (one byte per pixel, width * height); palette entries are 0x00RRGGBB,
// at most 256 of them.
Bytes EncodeGif(int width, int height, std::span<const std::uint8_t> indices,
                std::span<const std::uint32_t> palette, const GifOptions& options = {});

// Maps every pixel to the nearest palette entry (alpha ignored) and encodes it as GIF.
Bytes EncodeGifNearest(const Bitmap& picture, std::span<const std::uint32_t> palette);

bool WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace glumpo::artgen

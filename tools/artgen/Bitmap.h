// A plain 32-bit picture (0xAARRGGBB, alpha unpremultiplied) that the drawing code fills and the
// encoders write.
#pragma once

#include <cstdint>
#include <vector>

namespace glumpo::artgen {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;

  Bitmap() = default;
  Bitmap(int w, int h, std::uint32_t fill = 0xFF000000u)
      : width(w), height(h), argb(static_cast<std::size_t>(w) * h, fill) {}

  std::uint32_t& At(int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}
constexpr int Alpha(std::uint32_t c) { return static_cast<int>(c >> 24); }
constexpr int Red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

}  // namespace glumpo::artgen

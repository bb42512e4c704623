// Floating-point colour arithmetic for the per-pixel painters.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/Bitmap.h"

namespace glumpo::artgen {

struct Colour {
  double r = 0, g = 0, b = 0;
};

constexpr Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
constexpr Colour operator-(Colour a, Colour b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
constexpr Colour operator*(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }
constexpr Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
constexpr Colour Mix(Colour a, Colour b, double t) { return a + (b - a) * t; }

// 0xRRGGBB to a colour.
constexpr Colour Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

inline std::uint32_t ToArgb(Colour c) {
  const auto channel = [](double v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0)); };
  return Argb(255, channel(c.r), channel(c.g), channel(c.b));
}

}  // namespace glumpo::artgen

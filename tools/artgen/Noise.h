// Small deterministic noise functions for textures: an integer hash, value noise, fractal sums
// and cellular (nearest feature point) noise. No state and no clock: the same input always
// gives the same value.
#pragma once

#include <cmath>
#include <cstdint>

namespace glumpo::artgen {

constexpr std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Uniform in [0, 1).
constexpr double Hash01(int x, int y, std::uint32_t seed) {
  return (Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
         16777216.0;
}

inline double SmoothStep(double edge0, double edge1, double x) {
  double t = (x - edge0) / (edge1 - edge0);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return t * t * (3 - 2 * t);
}

// Value noise in [0, 1], smooth between integer lattice points.
inline double ValueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = x - fx, ty = y - fy;
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  const double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal sum of octaves, normalised to [0, 1].
inline double Fractal(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * ValueNoise(x, y, seed + 977u * o);
    total += amplitude;
    amplitude *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  return sum / total;
}

// Distances to the nearest and second-nearest feature point (one per unit cell) and the hash
// of the nearest cell, for cell-like textures.
struct Cells {
  double nearest = 0;
  double second = 0;
  std::uint32_t id = 0;
};
inline Cells CellNoise(double x, double y, std::uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  Cells cells{10, 10, 0};
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      const int cx = ix + i, cy = iy + j;
      const double px = cx + Hash01(cx, cy, seed), py = cy + Hash01(cx, cy, seed + 1);
      const double d = std::hypot(px - x, py - y);
      if (d < cells.nearest) {
        cells.second = cells.nearest;
        cells.nearest = d;
        cells.id = Hash(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), seed + 2);
      } else if (d < cells.second) {
        cells.second = d;
      }
    }
  }
  return cells;
}

}  // namespace glumpo::artgen

// The smiling face icon, placed pixel by pixel at every size: 16 and 32 (the task bar's), 48 from
// the same shapes, and 64, 128 and 256 as whole-multiple enlargements of the 32-pixel face; seven
// colours, every pixel opaque or clear, so the rim stays crisp wherever it is shown.
#include "tools/artgen/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>


namespace glumpo::artgen {
namespace {

// The small icons' colours, by the letters of their pixel maps.
constexpr std::uint32_t Colour(char c) {
  switch (c) {
    case 'o': return 0xFF4A2600;  // rim
    case 'h': return 0xFFFFF4A8;  // highlight
    case 'l': return 0xFFFFE44A;  // lit face
    case 'y': return 0xFFFFD200;  // face
    case 's': return 0xFFE8A000;  // shade
    case 'k': return 0xFF2A1400;  // eyes and smile
    case 'w': return 0xFFFFFFFF;  // glint in the eyes
    default: return 0x00000000u;  // clear
  }
}

Bitmap FromMap(std::span<const std::string_view> rows) {
  Bitmap icon(static_cast<int>(rows.size()), static_cast<int>(rows.size()), 0);
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x) icon.At(x, y) = Colour(rows[y][x]);
  return icon;
}

// The 16-pixel face, placed pixel by pixel: the disc row by row, then its features.
Bitmap Icon16() {
  constexpr std::array<std::pair<int, int>, 16> kRows = {{{5, 10}, {3, 12}, {2, 13}, {1, 14}, {1, 14}, {0, 15},
                                                          {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {1, 14},
                                                          {1, 14}, {2, 13}, {3, 12}, {5, 10}}};
  const auto inDisc = [&](int x, int y) { return y >= 0 && y < 16 && x >= kRows[y].first && x <= kRows[y].second; };
  std::array<std::string, 16> map;
  for (int y = 0; y < 16; ++y) {
    map[y] = std::string(16, '.');
    for (int x = 0; x < 16; ++x) {
      if (!inDisc(x, y)) continue;
      const bool rim = !inDisc(x - 1, y) || !inDisc(x + 1, y) || !inDisc(x, y - 1) || !inDisc(x, y + 1);
      // Shade along the lower right, inside the rim.
      const bool shade = !rim && (!inDisc(x + 2, y) || !inDisc(x, y + 2)) && x + y >= 17;
      map[y][x] = rim ? 'o' : shade ? 's' : 'y';
    }
  }
  for (const auto& [x, y] : {std::pair{3, 3}, {4, 2}, {5, 2}, {2, 4}, {3, 4}, {2, 5}}) map[y][x] = 'l';
  map[3][4] = 'h';
  for (const int y : {4, 5, 6}) map[y][5] = map[y][10] = 'k';  // eyes
  for (const auto& [x, y] : {std::pair{3, 9}, {12, 9}, {4, 10}, {11, 10}, {5, 11}, {6, 11}, {7, 11}, {8, 11}, {9, 11}, {10, 11}})
    map[y][x] = 'k';  // the smile
  std::array<std::string_view, 16> rows;
  for (int y = 0; y < 16; ++y) rows[y] = map[y];
  return FromMap(rows);
}

// The face rasterised without anti-aliasing from a few tuned shapes, at 32 pixels or at 48 (the
// same shapes 1.5 times larger): a disc with a one-pixel rim, flat bands of light from the top
// left, tall eyes with a glint, and a smile two pixels thick.
Bitmap IconRaster(int size) {
  const double k = size / 32.0;
  Bitmap icon(size, size, 0);
  const double centre = size / 2.0;
  const auto inDisc = [&](int x, int y) {
    const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
    return dx * dx + dy * dy <= (15.6 * k) * (15.6 * k);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!inDisc(x, y)) continue;
      bool rim = false;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) rim = rim || !inDisc(x + dx, y + dy);
      const double lx = (x + 0.5) / k - 8.5, ly = (y + 0.5) / k - 7.5;  // distance from the light
      const double light = std::sqrt(lx * lx + ly * ly);
      char c = light < 2.2 ? 'h' : light < 5.5 ? 'l' : light < 22.5 ? 'y' : 's';
      // Eyes: tall ovals with a glint at the top.
      for (const double ex : {11.5, 20.5}) {
        const double ux = ((x + 0.5) / k - ex) / 1.9, uy = ((y + 0.5) / k - 11.5) / 3.3;
        if (ux * ux + uy * uy <= 1.0) c = (y == static_cast<int>(9 * k) && x == static_cast<int>(ex * k)) ? 'w' : 'k';
      }
      // The smile: a band of an arc around (16, 14) across the lower face.
      const double sx = (x + 0.5) / k - 16.0, sy = (y + 0.5) / k - 14.0;
      const double r = std::sqrt(sx * sx + sy * sy);
      if (sy > 3.0 && r >= 8.6 && r <= 10.6 && std::abs(sx) <= 8.5) c = 'k';
      icon.At(x, y) = Colour(rim ? 'o' : c);
    }
  }
  return icon;
}

// A placed-pixel picture enlarged by a whole factor: every pixel a square block.
Bitmap Enlarged(const Bitmap& small, int factor) {
  Bitmap big(small.width * factor, small.height * factor, 0);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) big.At(x, y) = small.At(x / factor, y / factor);
  return big;
}

}  // namespace

Bitmap DrawIcon(int size) {
  if (size == 16) return Icon16();
  if (size == 32 || size == 48) return IconRaster(size);
  return Enlarged(IconRaster(32), size / 32);
}

}  // namespace glumpo::artgen

// The smiling face icon: drawn pixel by pixel at the two sizes a task bar shows (16 and 32,
// sixteen colours at most, every pixel opaque or clear, so the rim stays crisp), and painted
// with cairo and unpremultiplied for PNG at the larger sizes.
#include "tools/artgen/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "tools/artgen/CairoCell.h"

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

// The 32-pixel face, rasterised without anti-aliasing from a few tuned shapes: a disc with a
// one-pixel rim, flat bands of light from the top left, tall eyes with a glint, and a smile two
// pixels thick.
Bitmap Icon32() {
  constexpr int kSize = 32;
  Bitmap icon(kSize, kSize, 0);
  const auto inDisc = [](int x, int y) {
    const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
    return dx * dx + dy * dy <= 15.6 * 15.6;
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!inDisc(x, y)) continue;
      bool rim = false;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) rim = rim || !inDisc(x + dx, y + dy);
      const double lx = x + 0.5 - 8.5, ly = y + 0.5 - 7.5;  // distance from the light
      const double light = std::sqrt(lx * lx + ly * ly);
      char c = light < 2.2 ? 'h' : light < 5.5 ? 'l' : light < 22.5 ? 'y' : 's';
      // Eyes: 3 x 6 ovals with a glint at the top.
      for (const double ex : {11.5, 20.5}) {
        const double ux = (x + 0.5 - ex) / 1.9, uy = (y + 0.5 - 11.5) / 3.3;
        if (ux * ux + uy * uy <= 1.0) c = (y == 9 && x == static_cast<int>(ex)) ? 'w' : 'k';
      }
      // The smile: a band of an arc around (16, 14) across the lower face.
      const double sx = x + 0.5 - 16.0, sy = y + 0.5 - 14.0;
      const double r = std::sqrt(sx * sx + sy * sy);
      if (sy > 3.0 && r >= 8.6 && r <= 10.6 && std::abs(sx) <= 8.5) c = 'k';
      icon.At(x, y) = Colour(rim ? 'o' : c);
    }
  }
  return icon;
}

Bitmap PaintedIcon(int size) {
  constexpr double kPi = std::numbers::pi;
  CairoCell cell(size, size);
  cairo_t* cr = *cell;
  cairo_scale(cr, size, size);
  // Small icons get thicker strokes so the face still reads at 16 pixels.
  const double line = std::max(0.04, 1.4 / size);
  cairo_arc(cr, 0.5, 0.5, 0.47 - line / 2, 0, 2 * kPi);
  FillWith(cr, LitGradient(0.5, 0.5, 0.5, 0xFFF8A8, 0xFFD414, 0xE89A00), true);
  cairo_set_line_width(cr, line * 0.8);
  SetRgb(cr, 0x8A4E00);
  cairo_stroke(cr);
  SetRgb(cr, 0x3A2000);
  for (const double x : {0.35, 0.65}) {
    cairo_save(cr);
    cairo_translate(cr, x, 0.38);
    cairo_scale(cr, std::max(0.055, 0.9 / size), std::max(0.09, 1.3 / size));
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, line * 1.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, 0.5, 0.5, 0.26, 0.18 * kPi, 0.82 * kPi);
  cairo_stroke(cr);
  if (size >= 48) {
    cairo_arc(cr, 0.27, 0.27, 0.07, 0, 2 * kPi);
    SetRgb(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
  }

  Bitmap icon(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t p = cell.Pixel(x, y);
      const int a = Alpha(p);
      const auto un = [a](int c) { return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a); };
      icon.At(x, y) = Argb(a, un(Red(p)), un(Green(p)), un(Blue(p)));
    }
  }
  return icon;
}

}  // namespace

Bitmap DrawIcon(int size) {
  if (size == 16) return Icon16();
  if (size == 32) return Icon32();
  return PaintedIcon(size);
}

}  // namespace glumpo::artgen

// The smiling face icon, placed pixel by pixel and designed for each size it ships in: 16 by
// hand, the others from one set of shapes whose strokes, bands of light and details are chosen
// per size (a one-pixel rim and bare features where pixels are few, thicker strokes, glints,
// cheeks and more bands of light as they grow). Every pixel is opaque or clear and the colours
// are few, so the rim stays crisp wherever the icon is shown; no size is an enlargement of
// another.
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

// The icons' colours, by the letters of their pixel maps.
constexpr std::uint32_t Colour(char c) {
  switch (c) {
    case 'o':
      return 0xFF4A2600;  // rim
    case 'h':
      return 0xFFFFF4A8;  // highlight
    case 'l':
      return 0xFFFFE44A;  // lit face
    case 'y':
      return 0xFFFFD200;  // face
    case 's':
      return 0xFFE8A000;  // shade
    case 'd':
      return 0xFFC87800;  // deep shade, along the rim at the lower right
    case 'k':
      return 0xFF2A1400;  // eyes and smile
    case 'w':
      return 0xFFFFFFFF;  // glint in the eyes
    case 'c':
      return 0xFFFF9A3C;  // cheeks
    default:
      return 0x00000000u;  // clear
  }
}

Bitmap FromMap(std::span<const std::string> rows) {
  Bitmap icon(static_cast<int>(rows.size()), static_cast<int>(rows.size()), 0);
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x)
      icon.At(x, y) = Colour(rows[y][x]);
  return icon;
}

// The 16-pixel face, placed pixel by pixel: the disc row by row, then its features.
Bitmap Icon16() {
  constexpr std::array<std::pair<int, int>, 16> kRows = {{{5, 10},
                                                          {3, 12},
                                                          {2, 13},
                                                          {1, 14},
                                                          {1, 14},
                                                          {0, 15},
                                                          {0, 15},
                                                          {0, 15},
                                                          {0, 15},
                                                          {0, 15},
                                                          {0, 15},
                                                          {1, 14},
                                                          {1, 14},
                                                          {2, 13},
                                                          {3, 12},
                                                          {5, 10}}};
  const auto inDisc = [&](int x, int y) {
    return y >= 0 && y < 16 && x >= kRows[y].first && x <= kRows[y].second;
  };
  std::array<std::string, 16> map;
  for (int y = 0; y < 16; ++y) {
    map[y] = std::string(16, '.');
    for (int x = 0; x < 16; ++x) {
      if (!inDisc(x, y))
        continue;
      const bool rim =
          !inDisc(x - 1, y) || !inDisc(x + 1, y) || !inDisc(x, y - 1) || !inDisc(x, y + 1);
      // Shade along the lower right, inside the rim.
      const bool shade = !rim && (!inDisc(x + 2, y) || !inDisc(x, y + 2)) && x + y >= 17;
      map[y][x] = rim ? 'o' : shade ? 's' : 'y';
    }
  }
  for (const auto& [x, y] : {std::pair{3, 3}, {4, 2}, {5, 2}, {2, 4}, {3, 4}, {2, 5}})
    map[y][x] = 'l';
  map[3][4] = 'h';
  for (const int y : {4, 5, 6})
    map[y][5] = map[y][10] = 'k';  // eyes
  for (const auto& [x, y] : {std::pair{3, 9},
                             {12, 9},
                             {4, 10},
                             {11, 10},
                             {5, 11},
                             {6, 11},
                             {7, 11},
                             {8, 11},
                             {9, 11},
                             {10, 11}})
    map[y][x] = 'k';  // the smile
  return FromMap(map);
}

// What one size draws. Places are in units of a 32-pixel face (u = size / 32), strokes in whole
// pixels, so each size gets strokes it can draw crisply.
struct FaceDesign {
  int size;
  int rim;         // pixels of the dark rim
  int eyeWidth;    // pixels
  int eyeHeight;   // pixels
  int glint;       // pixels a side of the glint in each eye (0: none)
  int smile;       // pixels of the smile's stroke
  bool deepShade;  // a second, deeper band of shade along the lower right
  bool cheeks;     // warm cheeks at the smile's ends
  bool highlight;  // a bright spot where the light falls
};

constexpr std::array kDesigns = {
    FaceDesign{24, 1, 2, 5, 0, 2, false, false, true},
    FaceDesign{32, 1, 3, 7, 1, 2, false, false, true},
    FaceDesign{48, 1, 4, 10, 1, 3, true, false, true},
    FaceDesign{64, 2, 5, 13, 2, 4, true, true, true},
    FaceDesign{128, 3, 10, 26, 4, 8, true, true, true},
    FaceDesign{192, 4, 15, 39, 6, 12, true, true, true},
    FaceDesign{256, 5, 20, 52, 8, 16, true, true, true},
    FaceDesign{512, 9, 40, 104, 16, 32, true, true, true},
};

// The distance from a point to an arc of radius r about (cx, cy) between the angles a0 and a1
// (radians, y pointing down), with round ends.
double ArcDistance(double x, double y, double cx, double cy, double r, double a0, double a1) {
  const double angle = std::atan2(y - cy, x - cx);
  if (angle >= a0 && angle <= a1)
    return std::abs(std::hypot(x - cx, y - cy) - r);
  double best = 1e9;
  for (const double a : {a0, a1})
    best = std::min(best, std::hypot(x - cx - r * std::cos(a), y - cy - r * std::sin(a)));
  return best;
}

Bitmap DrawFace(const FaceDesign& d) {
  const int n = d.size;
  const double u = n / 32.0;
  const double centre = n / 2.0;
  const double radius = 15.6 * u;
  const auto inDisc = [&](int x, int y) {
    const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
    return dx * dx + dy * dy <= radius * radius;
  };
  // The rim: the disc's pixels within `rim` steps of a clear one.
  const auto onRim = [&](int x, int y) {
    for (int dy = -d.rim; dy <= d.rim; ++dy)
      for (int dx = -d.rim; dx <= d.rim; ++dx)
        if (std::abs(dx) + std::abs(dy) <= d.rim && !inDisc(x + dx, y + dy))
          return true;
    return false;
  };
  // The eyes sit on the pixel grid, so both are the same pixels mirrored.
  const int eyeTop = static_cast<int>(std::lround(11.5 * u - d.eyeHeight / 2.0));
  const int eyeLefts[2] = {static_cast<int>(std::lround(centre - 4.5 * u - d.eyeWidth / 2.0)),
                           static_cast<int>(std::lround(centre + 4.5 * u - d.eyeWidth / 2.0))};
  // Outside a circle shifted toward the light: a crescent of shade, widest at the lower right
  // and running out toward the other two quarters.
  const auto inShadeCrescent = [&](double px, double py, double shift, double inset) {
    return std::hypot(px - centre + shift * u, py - centre + shift * u) > radius - inset * u;
  };
  // The smile's lowest edge on a pixel boundary, so its bottom is flat, not a tooth.
  const double smileY = 14.0 * u;
  const double smileRadius =
      std::round(smileY + 9.6 * u + d.smile / 2.0) - 0.02 - smileY - d.smile / 2.0;
  Bitmap icon(n, n, 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!inDisc(x, y))
        continue;
      const double px = x + 0.5, py = y + 0.5;
      char c = 'y';
      if (std::hypot(px / u - 9.5, py / u - 8.5) < 5.4)
        c = 'l';
      if (d.highlight && std::hypot(px / u - 8.6, py / u - 7.2) < 2.1)
        c = 'h';
      if (inShadeCrescent(px, py, 2.0, 0.6))
        c = 's';
      if (d.deepShade && inShadeCrescent(px, py, 1.2, 0.3))
        c = 'd';
      // Cheeks: flat ovals at the ends of the smile.
      if (d.cheeks)
        for (const double side : {-1.0, 1.0})
          if (std::hypot((px / u - 16.0 - side * 9.2) / 2.6, (py / u - 18.6) / 1.6) <= 1.0)
            c = 'c';
      // Eyes: tall ovals with a glint at the top, toward the light (round where it is large).
      for (const int left : eyeLefts) {
        const double ex = (px - left - d.eyeWidth / 2.0) / (d.eyeWidth / 2.0);
        const double ey = (py - eyeTop - d.eyeHeight / 2.0) / (d.eyeHeight / 2.0);
        if (ex * ex + ey * ey > 1.0)
          continue;
        c = 'k';
        if (d.glint == 0)
          continue;
        // Inside the eye's upper part, left of its middle, with dark all round it.
        const int gx = left + d.eyeWidth / 2 - (d.glint + 1) / 2;
        const int gy = eyeTop + static_cast<int>(std::lround(d.eyeHeight * 0.2));
        const bool square = x >= gx && x < gx + d.glint && y >= gy && y < gy + d.glint;
        const double r = d.glint / 2.0;
        const bool round = std::hypot(px - gx - r, py - gy - r) <= r;
        if (d.glint < 4 ? square : round)
          c = 'w';
      }
      // The smile: a stroke along an arc across the lower face, with round ends.
      if (ArcDistance(px, py, centre, smileY, smileRadius, 0.42, 3.14159265358979 - 0.42) <=
          d.smile / 2.0)
        c = 'k';
      icon.At(x, y) = Colour(onRim(x, y) ? 'o' : c);
    }
  }
  return icon;
}

}  // namespace

std::span<const int> IconSizes() {
  static constexpr std::array kSizes = {16, 24, 32, 48, 64, 128, 192, 256, 512};
  return kSizes;
}

Bitmap DrawIcon(int size) {
  if (size == 16)
    return Icon16();
  for (const FaceDesign& d : kDesigns)
    if (d.size == size)
      return DrawFace(d);
  return {};
}

}  // namespace glumpo::artgen

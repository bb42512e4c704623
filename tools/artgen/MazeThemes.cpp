// Per-pixel painters for the maze pictures. Each look is a floor, a wall body and an edge
// treatment, all driven by the signed distance to the wall outline, so every look follows the
// same walls exactly.
#include "tools/artgen/MazeThemes.h"

#include <cmath>
#include <functional>

#include "tools/artgen/Colour.h"
#include "tools/artgen/MazeShape.h"
#include "tools/artgen/Noise.h"

namespace glumpo::artgen {
namespace {

struct Sample {
  int x = 0, y = 0;
  double d = 0;       // signed distance to the outline, negative inside a wall
  double depth = 0;   // how far inside the wall, 0 on the floor
  double nx = 0, ny = 0;
  double door = 0;    // signed distance to the house door bar
};

constexpr double kLightX = -0.6, kLightY = -0.8;  // light from the top left

double Coverage(double d) { return Clamp01(0.5 - d); }

// A stroke of the given half width centred `at` pixels inside the outline.
double Stroke(const Sample& s, double at, double halfWidth) {
  return Clamp01(halfWidth + 0.5 - std::abs(-s.d - at));
}

// Lighting of a rounded bevel `width` pixels wide: +1 facing the light, -1 facing away,
// fading to 0 on the flat top.
double Bevel(const Sample& s, double width) {
  const double slope = 1.0 - SmoothStep(0.0, width, s.depth);
  return (s.nx * kLightX + s.ny * kLightY) * slope;
}

double Glow(const Sample& s, double reach) { return s.d > 0 ? std::exp(-s.d / reach) : 1.0; }

double DoorDistance(int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  const double cx = (kDoor.left + kDoor.right) / 2, cy = (kDoor.top + kDoor.bottom) / 2;
  const double hx = (kDoor.right - kDoor.left) / 2, hy = (kDoor.bottom - kDoor.top) / 2;
  const double qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
}

Colour Over(Colour under, Colour over, double coverage) { return Mix(under, over, Clamp01(coverage)); }

// The house door: a bar of `colour` with a soft halo of the same hue.
Colour WithDoor(Colour c, const Sample& s, Colour colour, double halo) {
  if (s.door > 6) return c;
  if (halo > 0 && s.door > 0) c = c + colour * (halo * std::exp(-s.door / 1.5));
  return Over(c, colour, Coverage(s.door));
}

// Every enhanced look: a bright rim of the theme's colour and character along the outline
// (depth 0 to about 3 px), a dark, calm interior of the theme's tint within, over a dark floor.
// A sprite's dark edge stands out against the rim, its bright body against the interior.
// The interior's luminance stays near 0.02 and its texture within a ratio of 1.5.
double Rim(const Sample& s, double width) { return 1.0 - SmoothStep(width - 1.0, width + 0.8, s.depth); }

// 1: neon tubes around dark violet glass, on a faint dark grid.
Colour Neon(const Sample& s) {
  const double t = s.y / double(kFieldHeight);
  const Colour tube = Mix(Hex(0x2AF0FF), Hex(0xB45CFF), SmoothStep(0.15, 0.95, t));
  const double gx = std::abs(std::fmod(s.x + 0.5, 16.0) - 0.5), gy = std::abs(std::fmod(s.y + 0.5, 16.0) - 0.5);
  const double grid = std::max(Clamp01(1.0 - std::min(gx, 16.0 - gx)), Clamp01(1.0 - std::min(gy, 16.0 - gy)));
  Colour floor = Mix(Hex(0x07031A), Hex(0x0C0524), t) + Hex(0x0E0A2C) * (grid * 0.8);
  floor = floor + tube * (0.55 * Glow(s, 2.2));
  // Dark violet glass with faint diagonal lines, lit a little by the tube near the rim.
  const double hatch = std::fmod(s.x + s.y + 4096.0, 6.0) < 1.0 ? 1.0 : 0.0;
  Colour wall = Hex(0x2A1650) + Hex(0x06030C) * hatch;
  wall = wall + tube * (0.35 * std::exp(-std::max(0.0, s.depth - 2.0) / 0.8));
  wall = Over(wall, tube, Stroke(s, 1.5, 1.1));
  wall = Over(wall, Mix(tube, Hex(0xFFFFFF), 0.7), Stroke(s, 1.5, 0.35));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0xFF5AD2), 0.5);
}

// 2: ocean reef, deep teal rock with a bright foam rim over a deep floor with caustics.
Colour Ocean(const Sample& s) {
  const double ridge = 1.0 - std::abs(2.0 * Fractal(s.x / 38.0, s.y / 38.0, 21, 3) - 1.0);
  Colour floor = Mix(Hex(0x021A33), Hex(0x010C1F), s.y / double(kFieldHeight));
  floor = floor + Hex(0x2A8CB0) * (0.11 * std::pow(ridge, 6.0));
  floor = floor + Hex(0x30D0D0) * (0.18 * Glow(s, 1.8));
  const double mottle = Fractal(s.x / 9.0, s.y / 9.0, 23, 3);
  Colour wall = Hex(0x0C362A) * (0.9 + 0.2 * mottle);
  // Faint sand ripples across the rock, and here and there the ring of a bubble.
  const double ripple = std::sin((s.y + 3.0 * std::sin(s.x / 11.0) + 6.0 * mottle) / 1.8);
  wall = wall + Hex(0x0E3A3A) * (0.35 * SmoothStep(0.6, 1.0, ripple));
  const Cells bubble = CellNoise(s.x / 9.0, s.y / 9.0, 22);
  if (bubble.id % 5 == 0) {
    const double ring = std::abs(bubble.nearest * 9.0 - 1.6);
    wall = Over(wall, Hex(0x2A7A80), 0.5 * Clamp01(1.0 - ring * 1.4) * SmoothStep(4.0, 5.0, s.depth));
  }
  // The rim: teal rock lit from the top left, under a line of foam.
  const Colour rock = Hex(0x18B0B0) + Hex(0x7FFFE8) * (0.35 * std::max(0.0, Bevel(s, 3.0)));
  wall = Over(wall, rock, Rim(s, 2.6));
  wall = Over(wall, Hex(0xCFFFF6), 0.9 * Stroke(s, 0.9, 0.6));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0xF2DCA0), 0.2);
}

// 3: forest hedges: a rim of bright overlapping leaves with a few small flowers around dark
// shaded foliage, on dark earth.
Colour Forest(const Sample& s) {
  const double litter = Fractal(s.x / 6.0, s.y / 6.0, 31, 3);
  Colour floor = Mix(Hex(0x0B1207), Hex(0x1A1408), litter) * 0.9;
  floor = floor * (1.0 - 0.5 * Glow(s, 2.5));  // the hedge shades the path beside it
  static constexpr std::uint32_t kLeaves[] = {0x2E7A22, 0x3F9430, 0x4FA83A, 0x5CB844, 0x3A8A2A};
  const Cells leaf = CellNoise(s.x / 3.2 + 0.3 * std::sin(s.y / 7.0), s.y / 3.2, 32);
  Colour rim = Hex(kLeaves[leaf.id % 5]) * (0.8 + 0.4 * SmoothStep(0.0, 0.25, leaf.second - leaf.nearest));
  rim = rim + Hex(0xB8F070) * (0.4 * std::max(0.0, Bevel(s, 3.0)));
  const Cells bloom = CellNoise(s.x / 7.0, s.y / 7.0, 33);
  if (bloom.id % 6 == 0) {
    const Colour petal = bloom.id % 3 == 0 ? Hex(0xFFF4C8) : Hex(0xFFD23C);
    rim = Over(rim, petal, Clamp01((0.16 - bloom.nearest) * 11.0 * 1.2));
  }
  // Within, the foliage in shade: the same leaves, dark and faint.
  Colour wall = Hex(0x10340E) * (0.9 + 0.18 * SmoothStep(0.0, 0.25, leaf.second - leaf.nearest));
  wall = Over(wall, rim, Rim(s, 2.8));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0xC89050), 0.0);
}

// 4: lava, dark basalt with a molten, glowing rim and faint embers in its cracks.
Colour Lava(const Sample& s) {
  const double cracks = 1.0 - std::abs(2.0 * Fractal(s.x / 30.0, s.y / 30.0, 41, 4) - 1.0);
  Colour floor = Hex(0x0E0605) + Hex(0x4A0C02) * (0.35 * std::pow(cracks, 12.0));
  floor = floor + Hex(0xFF4A0A) * (0.55 * Glow(s, 2.4));
  const double rock = Fractal(s.x / 5.0, s.y / 5.0, 42, 4);
  Colour wall = Mix(Hex(0x2E2220), Hex(0x3A2C28), rock);
  const double vein = 1.0 - std::abs(2.0 * Fractal(s.x / 16.0 + 7, s.y / 16.0, 43, 3) - 1.0);
  wall = Over(wall, Hex(0x5A2010), SmoothStep(0.90, 0.97, vein) * SmoothStep(4.0, 5.0, s.depth));
  const double heat = std::exp(-s.depth / 1.1);
  wall = Over(wall, Mix(Hex(0xFF3C00), Hex(0xFFD050), heat), Rim(s, 2.4) * (0.55 + 0.45 * heat));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0xFFE08A), 0.6);
}

// 5: ice, deep blue glass blocks with bright frosted edges and a sheen along them.
Colour Ice(const Sample& s) {
  Colour floor = Hex(0x030A18) + Hex(0x0A1A30) * (0.6 * Fractal(s.x / 4.0, s.y / 4.0, 51, 2));
  floor = floor + Hex(0x9AD8FF) * (0.22 * Glow(s, 1.8));
  Colour wall = Hex(0x08183C);
  const double sheen = 0.5 + 0.5 * std::sin((s.x + s.y) / 9.0);
  wall = wall + Hex(0x040A16) * sheen;
  const double crack = 1.0 - std::abs(2.0 * Fractal(s.x / 14.0, s.y / 14.0, 52, 3) - 1.0);
  wall = Over(wall, Hex(0x1A3C68), 0.6 * SmoothStep(0.93, 0.985, crack) * SmoothStep(4.0, 5.0, s.depth));
  Colour edge = Mix(Hex(0xE0F4FF), Hex(0x5A9AD8), SmoothStep(0.0, 2.6, s.depth));
  edge = edge + Hex(0xFFFFFF) * (0.6 * std::pow(std::max(0.0, Bevel(s, 3.0)), 3.0));
  wall = Over(wall, edge, Rim(s, 2.6));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0xF0FAFF), 0.4);
}

// 6: sunset, dusky walls whose rims are lit like an evening sky, gold at the top through coral
// to violet at the bottom.
Colour Sunset(const Sample& s) {
  const double t = s.y / double(kFieldHeight);
  Colour floor = Mix(Hex(0x1A0814), Hex(0x0C0418), t);
  Colour sky = t < 0.35 ? Mix(Hex(0xFFC44A), Hex(0xFF7A4A), t / 0.35)
             : t < 0.7  ? Mix(Hex(0xFF7A4A), Hex(0xD0407A), (t - 0.35) / 0.35)
                        : Mix(Hex(0xD0407A), Hex(0x6A2A8A), (t - 0.7) / 0.3);
  floor = floor + sky * (0.22 * Glow(s, 2.0));
  const double cloud = Fractal(s.x / 40.0, s.y / 6.0, 61, 4);
  Colour wall = sky * (0.16 + 0.03 * SmoothStep(0.5, 0.8, cloud)) + Hex(0x0C0418);
  Colour rim = sky + Hex(0xFFF0C8) * (0.4 * std::max(0.0, Bevel(s, 3.0)));
  rim = Over(rim, Hex(0xFFE8C0), 0.75 * Stroke(s, 1.1, 0.5));
  wall = Over(wall, rim, Rim(s, 2.6));
  wall = Over(wall, sky * 0.35, Stroke(s, 0.2, 0.3));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0xFFE27A), 0.4);
}

// 7: candy, glossy sticks with a pink-and-white striped rim around dark cherry filling, on dark
// chocolate.
Colour Candy(const Sample& s) {
  const double check = ((s.x / 8 + s.y / 8) % 2 == 0) ? 1.0 : 0.0;
  Colour floor = Mix(Hex(0x1A0D09), Hex(0x1F110C), check);
  const double phase = std::fmod((s.x - s.y) + 4096.0, 12.0);
  const double band = std::min(phase, 12.0 - phase) - 2.5;
  const double stripe = band > 0.25 ? 1.0 : Clamp01(band * 2.0 + 0.5);
  Colour rim = Mix(Hex(0xFFF2F4), Hex(0xF0306A), stripe);
  rim = rim + Hex(0xFFFFFF) * (0.55 * std::pow(std::max(0.0, Bevel(s, 3.0)), 2.0));
  rim = Over(rim, Hex(0x8A1030), 0.8 * Stroke(s, 0.4, 0.5));
  Colour wall = Mix(Hex(0x480A22), Hex(0x500C26), stripe);
  wall = Over(wall, rim, Rim(s, 2.6));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0x7CFFC4), 0.3);
}

// 8: night sky, deep blue walls with a few small stars under a moonlit silver edge.
Colour Night(const Sample& s) {
  Colour floor = Hex(0x02030B);
  floor = floor + Hex(0x5A70D0) * (0.16 * Glow(s, 2.0));
  Colour wall = Hex(0x141040) + Hex(0x0A0620) * Fractal(s.x / 30.0, s.y / 30.0, 81, 3);
  // One star at most per 8 x 8 cell, a pixel or two each; some of the bright ones twinkle.
  double glint = 0;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      const int cx = s.x / 8 + i, cy = s.y / 8 + j;
      const std::uint32_t h = Hash(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), 82);
      if (h % 4 != 0) continue;
      const double dx = s.x + 0.5 - (cx * 8 + 1.5 + 5.0 * Hash01(cx, cy, 83));
      const double dy = s.y + 0.5 - (cy * 8 + 1.5 + 5.0 * Hash01(cx, cy, 84));
      const double bright = 0.45 + 0.55 * ((h >> 8) % 100) / 100.0;
      glint = std::max(glint, std::exp(-(dx * dx + dy * dy) / 0.35) * bright);
    }
  }
  wall = wall + Hex(0xD0D8FF) * (0.8 * glint * SmoothStep(3.0, 4.0, s.depth));
  const Colour silver = Mix(Hex(0xE0E6FF), Hex(0x6A7CD8), SmoothStep(0.5, 2.6, s.depth));
  wall = Over(wall, silver, Rim(s, 2.6));
  wall = Over(wall, Hex(0xF0F4FF), Stroke(s, 1.0, 0.55));
  return WithDoor(Over(floor, wall, Coverage(s.d)), s, Hex(0xFFE9A0), 0.4);
}

// The classic look: thin bright outlines on pure black, as the cabinets of the genre draw them,
// crisp and without anti-aliasing: three flat colours.
constexpr std::uint32_t kClassicFloor = 0x000000;
constexpr std::uint32_t kClassicLine = 0x2E3CFF;
constexpr std::uint32_t kClassicDoor = 0xFFB0D8;
constexpr double kClassicLineWidth = 2.0;  // pixels of wall along its outline

Colour Classic(const Sample& s) {
  if (DoorDistance(s.x, s.y) <= 0.0) return Hex(kClassicDoor);
  if (s.d <= 0.25 && s.d > 0.25 - kClassicLineWidth) return Hex(kClassicLine);
  return Hex(kClassicFloor);
}

Bitmap Paint(const std::function<Colour(const Sample&)>& painter) {
  const MazeField& field = TheMazeField();
  Bitmap picture(kFieldWidth, kFieldHeight);
  for (int y = 0; y < kFieldHeight; ++y) {
    for (int x = 0; x < kFieldWidth; ++x) {
      Sample s;
      s.x = x;
      s.y = y;
      s.d = field.Distance(x, y);
      s.depth = std::max(0.0, -s.d);
      field.Normal(x, y, s.nx, s.ny);
      s.door = DoorDistance(x, y);
      picture.At(x, y) = ToArgb(painter(s));
    }
  }
  return picture;
}

}  // namespace

Bitmap DrawLevelPicture(int theme) {
  switch (theme) {
    case 1: return Paint(Neon);
    case 2: return Paint(Ocean);
    case 3: return Paint(Forest);
    case 4: return Paint(Lava);
    case 5: return Paint(Ice);
    case 6: return Paint(Sunset);
    case 7: return Paint(Candy);
    default: return Paint(Night);
  }
}

Bitmap DrawClassicPicture() { return Paint(Classic); }

std::vector<std::uint32_t> ClassicPalette() { return {kClassicFloor, kClassicLine, kClassicDoor, kClassicFloor}; }

}  // namespace glumpo::artgen

// What a player can read of the sprites on every look: score figures whose lit strokes
// outweigh their edge and whose counters are closed, one designed edge around every sprite,
// dark and calm walls that every sprite's body or edge stands out against, dots without a dark
// ring, and a classic look drawn as outlines on black.
// Each check prints its figures, so a run of this suite is also the report on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtworkFiles.h"
#include "model/Layout.h"
#include "model/SheetMap.h"
#include "tools/artgen/MazeShape.h"

namespace glumpo::artwork_tests {
namespace {

namespace sheet = model::sheet;
constexpr int kTile = model::kTile;

// Relative luminance of an sRGB colour (0 black .. 1 white), as contrast ratios use it.
double Luminance(Rgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double ContrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// An edge pixel this dark or this light belongs to a designed edge.
constexpr double kDarkEdge = 0.02;
constexpr double kLightEdge = 0.6;
// Mid grey in lightness: above it a stroke reads as lit.
constexpr double kLit = 0.18;

const platform::Image& Sheet() {
  return Generated("glumpopics.jpg");
}
bool Opaque(Rgb mask) {
  return mask.Max() < 128;
}

// A masked picture as the game draws it, assembled from sheet rows: the picture colour and
// whether the mask makes it opaque, for each pixel of a w x h sprite.
struct Picture {
  std::string what;
  int w = 32, h = 0;
  std::vector<Rgb> colour;
  std::vector<bool> opaque;

  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && opaque[y * w + x]; }
  Rgb At(int x, int y) const { return colour[y * w + x]; }
};

// Appends `rows` sheet rows of a picture at (x, y) with its mask at (maskX, maskY).
void AddRows(Picture& p, int x, int y, int maskX, int maskY, int rows) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < p.w; ++c) {
      p.colour.push_back(artwork_tests::At(Sheet(), x + c, y + r));
      p.opaque.push_back(Opaque(artwork_tests::At(Sheet(), maskX + c, maskY + r)));
    }
  }
  p.h += rows;
}

Picture Cell(std::string what, int x, int y, int maskX, int maskY, int rows = 32, int width = 32) {
  Picture p;
  p.what = std::move(what);
  p.w = width;
  AddRows(p, x, y, maskX, maskY, rows);
  return p;
}

// Every sprite picture the play field shows: the muncher and its death, each ghost body (the
// whole cell of the start positions, and the 26 body rows over each of the ten skirts, as the
// game draws them in play; a flashing ghost alternates these with the frightened ones), the
// eyes and the bonus items.
std::vector<Picture> SpritePictures() {
  std::vector<Picture> all;
  for (int d = 0; d < 4; ++d) {
    const std::string dir = " facing " + std::to_string(d);
    for (int m = 0; m < 4; ++m)
      all.push_back(Cell("muncher" + dir + " mouth " + std::to_string(m), sheet::MuncherX(d),
                         sheet::MuncherY(m), sheet::MuncherX(d) + sheet::kMaskOffset,
                         sheet::MuncherY(m)));
    for (int i = 1; i <= 5; ++i) {
      const int x = i == 5 ? sheet::kFrightBodyX : sheet::GhostBodyX(i);
      const std::string who = i == 5 ? "frightened" : "ghost " + std::to_string(i);
      all.push_back(Cell(who + dir, x, sheet::BodyY(d), sheet::kBodyMaskX, sheet::BodyY(d)));
      for (int f = 0; f < 10; ++f) {
        Picture p = Cell(who + dir + " skirt " + std::to_string(f), x, sheet::BodyY(d),
                         sheet::kBodyMaskX, sheet::BodyY(d), sheet::kBodyRows);
        AddRows(p, x, sheet::SkirtY(f), sheet::kBodyMaskX, sheet::SkirtY(f), sheet::kSkirtRows);
        all.push_back(std::move(p));
      }
    }
    all.push_back(Cell("eyes" + dir, sheet::kEyesX, sheet::BodyY(d), sheet::kEyesMaskX,
                       sheet::BodyY(d), sheet::kBodyRows));
  }
  for (int n = 0; n < 16; ++n)
    all.push_back(Cell("death " + std::to_string(n), sheet::DeathX(n), sheet::DeathY(n),
                       sheet::DeathX(n) + sheet::kMaskOffset, sheet::DeathY(n)));
  for (int k = 0; k < 28; ++k)
    if ((k < 8 || k >= 12) && sheet::ItemY(k) + 32 <= Sheet().height)
      all.push_back(Cell("item " + std::to_string(k), sheet::ItemX(k), sheet::ItemY(k),
                         sheet::ItemX(k) + sheet::kMaskOffset, sheet::ItemY(k)));
  return all;
}

// The rim: opaque pixels with a transparent pixel (or the end of the sprite) beside them.
std::vector<Rgb> Rim(const Picture& p) {
  std::vector<Rgb> rim;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (p.In(x, y) && (!p.In(x - 1, y) || !p.In(x + 1, y) || !p.In(x, y - 1) || !p.In(x, y + 1)))
        rim.push_back(p.At(x, y));
  return rim;
}

struct Edge {
  bool dark = false;
  double share = 0;      // of the rim that is the edge
  double luminance = 0;  // the edge's median
};

Edge EdgeOf(const Picture& p) {
  std::vector<double> darks, lights;
  const std::vector<Rgb> rim = Rim(p);
  for (const Rgb c : rim) {
    const double l = Luminance(c);
    if (l <= kDarkEdge)
      darks.push_back(l);
    if (l >= kLightEdge)
      lights.push_back(l);
  }
  Edge e;
  e.dark = darks.size() >= lights.size();
  std::vector<double>& chosen = e.dark ? darks : lights;
  e.share = rim.empty() ? 0 : double(chosen.size()) / rim.size();
  if (!chosen.empty()) {
    std::nth_element(chosen.begin(), chosen.begin() + chosen.size() / 2, chosen.end());
    e.luminance = chosen[chosen.size() / 2];
  }
  return e;
}

std::string Name(std::string what) {
  for (char& c : what)
    if (c == ' ')
      c = '_';
  return what;
}

// --- Score figures --------------------------------------------------------------------------

class PopupTest : public ::testing::TestWithParam<int> {};

TEST_P(PopupTest, LitStrokesOutnumberTheDarkOpaquePixels) {
  ASSERT_EQ(Sheet().width, sheet::kWidth);
  const int j = GetParam();
  const Picture p = Cell("popup", sheet::PopupX(j), sheet::kPopupY, sheet::PopupX(j),
                         sheet::kPopupMaskY, sheet::kPopupHeight);
  int lit = 0, dark = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (p.In(x, y))
        (Luminance(p.At(x, y)) >= kLit ? lit : dark) += 1;
  std::printf("popup %d (%d): %d lit, %d dark\n", j, 100 << j, lit, dark);
  EXPECT_GT(lit, dark);
}

// The mask covers each figure's counters: no see-through pixel is shut in by the figure, so
// nothing behind a popup (a wall's rim, a dot, an older popup) shows inside its digits.
TEST_P(PopupTest, NoSeeThroughPixelIsEnclosedByTheFigure) {
  ASSERT_EQ(Sheet().width, sheet::kWidth);
  const int j = GetParam();
  const Picture p = Cell("popup", sheet::PopupX(j), sheet::kPopupY, sheet::PopupX(j),
                         sheet::kPopupMaskY, sheet::kPopupHeight);
  // See-through pixels that the cell's border reaches through see-through pixels.
  std::vector<bool> reached(p.w * p.h, false);
  std::vector<int> todo;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if ((x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1) && !p.In(x, y))
        reached[y * p.w + x] = true, todo.push_back(y * p.w + x);
  while (!todo.empty()) {
    const int q = todo.back();
    todo.pop_back();
    const int qx = q % p.w, qy = q / p.w;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int x = qx + dx, y = qy + dy;
      if (x < 0 || y < 0 || x >= p.w || y >= p.h || p.In(x, y) || reached[y * p.w + x])
        continue;
      reached[y * p.w + x] = true;
      todo.push_back(y * p.w + x);
    }
  }
  int enclosed = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      enclosed += !p.In(x, y) && !reached[y * p.w + x];
  std::printf("popup %d (%d): %d enclosed see-through pixels\n", j, 100 << j, enclosed);
  EXPECT_EQ(enclosed, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFigure, PopupTest, ::testing::Range(0, 8));

// --- One edge on every sprite, against every theme ---------------------------------------

class SpriteEdgeTest : public ::testing::TestWithParam<Picture> {};

TEST_P(SpriteEdgeTest, ThreeQuartersOfTheRimIsOneDarkOrLightEdge) {
  const Edge e = EdgeOf(GetParam());
  std::printf("%s: %.0f%% of the rim %s (median luminance %.3f)\n", GetParam().what.c_str(),
              100 * e.share, e.dark ? "dark" : "light", e.luminance);
  EXPECT_GE(e.share, 0.75);
}

INSTANTIATE_TEST_SUITE_P(EverySprite, SpriteEdgeTest, ::testing::ValuesIn(SpritePictures()),
                         [](const auto& info) { return Name(info.param.what); });

// --- Dark, calm walls that every sprite stands out against -------------------------------

// CIE L*a*b* (D65) of an sRGB colour, and the CIEDE2000 difference of two such colours.
struct Lab {
  double l, a, b;
};
Lab ToLab(Rgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE2000(Lab p, Lab q) {
  constexpr double kPi = 3.14159265358979323846;
  const auto rad = [](double deg) { return deg * kPi / 180; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
  const auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = std::atan2(b, a) * 180 / kPi;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const double dl = q.l - p.l, dc = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
  const double lMean = (p.l + q.l) / 2, cpMean = (cp1 + cp2) / 2;
  double hMean = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::abs(h1 - h2) <= 180)
      hMean = (h1 + h2) / 2;
    else
      hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                   0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cpMean7 = std::pow(cpMean, 7);
  const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) +
                   rt * (dc / sc) * (dH / sh));
}

// The median of each L*a*b* channel and of the luminance over a set of pixels.
struct Tone {
  Lab lab{};
  double luminance = 0;
};
Tone MedianTone(const std::vector<Rgb>& pixels) {
  std::vector<double> l, a, b, y;
  for (const Rgb c : pixels) {
    const Lab p = ToLab(c);
    l.push_back(p.l), a.push_back(p.a), b.push_back(p.b), y.push_back(Luminance(c));
  }
  const auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {{median(l), median(a), median(b)}, median(y)};
}

// A maze picture's wall interior (4 px and more inside the wall outline, past the rim) and its
// floor (4 px and more from the outline).
constexpr double kInteriorDepth = 4.0;
struct MazeTones {
  Tone interior, floor;
  double texture = 0;  // 95th over 5th percentile luminance of the interior, as a ratio
};

MazeTones MeasureMaze(const platform::Image& maze) {
  const artgen::MazeField& field = artgen::TheMazeField();
  std::vector<Rgb> interior, floor;
  for (int y = 0; y < maze.height; ++y)
    for (int x = 0; x < maze.width; ++x) {
      const double d = field.Distance(x, y);
      if (d <= -kInteriorDepth)
        interior.push_back(At(maze, x, y));
      else if (d >= kInteriorDepth)
        floor.push_back(At(maze, x, y));
    }
  MazeTones t{MedianTone(interior), MedianTone(floor)};
  std::vector<double> l;
  for (const Rgb c : interior)
    l.push_back(Luminance(c));
  std::sort(l.begin(), l.end());
  t.texture = ContrastRatio(l[l.size() * 95 / 100], l[l.size() * 5 / 100]);
  return t;
}

// A sprite's body: its opaque pixels off the rim.
Tone BodyTone(const Picture& p) {
  std::vector<Rgb> body;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (p.In(x, y) && p.In(x - 1, y) && p.In(x + 1, y) && p.In(x, y - 1) && p.In(x, y + 1))
        body.push_back(p.At(x, y));
  return MedianTone(body);
}

// One picture of each sprite as it shows in a corridor, and every bonus item the sheet holds.
std::vector<Picture> SpriteBodies() {
  std::vector<Picture> all;
  all.push_back(Cell("muncher", sheet::MuncherX(3), sheet::MuncherY(1),
                     sheet::MuncherX(3) + sheet::kMaskOffset, sheet::MuncherY(1)));
  for (int i = 1; i <= 5; ++i) {
    const int x = i == 5 ? sheet::kFrightBodyX : sheet::GhostBodyX(i);
    all.push_back(Cell(i == 5 ? "frightened" : "ghost " + std::to_string(i), x, sheet::BodyY(1),
                       sheet::kBodyMaskX, sheet::BodyY(1)));
  }
  all.push_back(Cell("eyes", sheet::kEyesX, sheet::BodyY(1), sheet::kEyesMaskX, sheet::BodyY(1),
                     sheet::kBodyRows));
  for (int k = 0; k < 28; ++k)
    if ((k < 8 || k >= 12) && sheet::ItemY(k) + 32 <= Sheet().height)
      all.push_back(Cell("item " + std::to_string(k), sheet::ItemX(k), sheet::ItemY(k),
                         sheet::ItemX(k) + sheet::kMaskOffset, sheet::ItemY(k)));
  return all;
}

struct LookCase {
  const char* maze;
  const char* name;
};
void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }

class LookWallTest : public ::testing::TestWithParam<LookCase> {};

// Prints one row of the table in docs/artwork.md.
TEST_P(LookWallTest, DarkCalmWallsThatEverySpriteStandsOutAgainst) {
  const platform::Image& maze = Generated(GetParam().maze);
  ASSERT_EQ(maze.width, model::kColumns * kTile);
  const MazeTones t = MeasureMaze(maze);
  EXPECT_LE(t.interior.luminance, 0.05) << "wall interior";
  EXPECT_LE(t.texture, 1.5) << "texture inside the walls";
  double worstDelta = 1e9, worstContrast = 1e9;
  std::string deltaWho, contrastWho;
  for (const Picture& p : SpriteBodies()) {
    const Tone body = BodyTone(p);
    const Edge edge = EdgeOf(p);
    for (const auto& [against, tone] : {std::pair{"wall", t.interior}, {"floor", t.floor}}) {
      const double delta = DeltaE2000(body.lab, tone.lab);
      const double contrast = std::max(ContrastRatio(body.luminance, tone.luminance),
                                       ContrastRatio(edge.luminance, tone.luminance));
      EXPECT_GE(delta, 25.0) << p.what << " against the " << against;
      EXPECT_GE(contrast, 3.0) << p.what << " against the " << against;
      if (delta < worstDelta)
        worstDelta = delta, deltaWho = p.what + ", " + against;
      if (contrast < worstContrast)
        worstContrast = contrast, contrastWho = p.what + ", " + against;
    }
  }
  std::printf("| %s | %.3f | %.2f : 1 | %.3f | %.1f (%s) | %.2f : 1 (%s) |\n", GetParam().name,
              t.interior.luminance, t.texture, t.floor.luminance, worstDelta, deltaWho.c_str(),
              worstContrast, contrastWho.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    EveryLook, LookWallTest,
    ::testing::Values(LookCase{"level1.jpg", "1 neon"}, LookCase{"level2.jpg", "2 ocean"},
                      LookCase{"level3.jpg", "3 forest"}, LookCase{"level4.jpg", "4 lava"},
                      LookCase{"level5.jpg", "5 ice"}, LookCase{"level6.jpg", "6 sunset"},
                      LookCase{"level7.jpg", "7 candy"}, LookCase{"level8.jpg", "8 night sky"},
                      LookCase{"levelold.gif", "classic"}),
    [](const auto& info) {
      const std::string name = info.param.maze;
      return name.substr(0, name.find('.'));
    });

// --- Dots -----------------------------------------------------------------------------------

struct DotCase {
  const char* maze;
  int scheme;
};

class DotTest : public ::testing::TestWithParam<DotCase> {};

// Each dot and pill drawn where the layout puts it: every pixel of its rim is at least as
// light as the brightest floor pixel of its tile.
TEST_P(DotTest, RimIsNeverDarkerThanTheFloorAroundIt) {
  const platform::Image& maze = Generated(GetParam().maze);
  ASSERT_EQ(maze.width, model::kColumns * kTile);
  double worst = 1e9, worstRatio = 1e9;
  for (const bool pill : {false, true}) {
    const int x0 = pill ? sheet::PillX(GetParam().scheme) : sheet::DotX(GetParam().scheme);
    const Picture d = Cell(pill ? "pill" : "dot", x0, sheet::kDotY, x0, sheet::kDotMaskY,
                           sheet::kDotSize, sheet::kDotSize);
    const std::vector<Rgb> rim = Rim(d);
    ASSERT_FALSE(rim.empty());
    double rimDarkest = 1;
    for (const Rgb c : rim)
      rimDarkest = std::min(rimDarkest, Luminance(c));
    for (int row = 0; row < model::kRows; ++row) {
      for (int column = 0; column < model::kColumns; ++column) {
        if (model::kLayout[row][column] != (pill ? 'o' : '.'))
          continue;
        double floor = 0;
        for (int y = 0; y < d.h; ++y)
          for (int x = 0; x < d.w; ++x)
            if (!d.In(x, y))
              floor = std::max(floor, Luminance(At(maze, column * kTile + x, row * kTile + y)));
        worst = std::min(worst, rimDarkest - floor);
        worstRatio = std::min(worstRatio, ContrastRatio(rimDarkest, floor));
        EXPECT_GE(rimDarkest, floor)
            << (pill ? "pill" : "dot") << " at row " << row << ", column " << column;
        // And crisply so: the shape ends on its own colour, not on a fade into the floor.
        EXPECT_GE(ContrastRatio(rimDarkest, floor), 3.0)
            << (pill ? "pill" : "dot") << " at row " << row << ", column " << column;
      }
    }
  }
  std::printf(
      "%s, scheme %d: darkest rim against the brightest floor of its tile, at worst %+.3f, "
      "%.2f:1\n",
      GetParam().maze, GetParam().scheme, worst, worstRatio);
}

INSTANTIATE_TEST_SUITE_P(EveryLook, DotTest,
                         ::testing::Values(DotCase{"level1.jpg", 1}, DotCase{"level2.jpg", 2},
                                           DotCase{"level3.jpg", 3}, DotCase{"level4.jpg", 4},
                                           DotCase{"level5.jpg", 5}, DotCase{"level6.jpg", 6},
                                           DotCase{"level7.jpg", 7}, DotCase{"level8.jpg", 8},
                                           DotCase{"levelold.gif", 3}),
                         [](const auto& info) {
                           const std::string name = info.param.maze;
                           return name.substr(0, name.find('.'));
                         });

// --- The classic look -----------------------------------------------------------------------

TEST(ClassicLook, WallTilesAreMostlyBlack) {
  const platform::Image& maze = Generated("levelold.gif");
  ASSERT_EQ(maze.width, model::kColumns * kTile);
  long long black = 0, all = 0;
  for (int row = 0; row < model::kRows; ++row)
    for (int column = 0; column < model::kColumns; ++column)
      if (model::IsWallTile(row, column))
        for (int y = 0; y < kTile; ++y)
          for (int x = 0; x < kTile; ++x) {
            black += At(maze, column * kTile + x, row * kTile + y).Max() == 0;
            ++all;
          }
  std::printf("classic wall tiles: %.1f%% black\n", 100.0 * black / all);
  EXPECT_GE(2 * black, all);
}

// The classic walls are a line of one bright blue along the outline, which every sprite crosses
// in a corridor; the frightened ghost, the one blue sprite, must not melt into it.
TEST(ClassicLook, FrightenedBodyStandsOutAgainstTheOutline) {
  const platform::Image& maze = Generated("levelold.gif");
  ASSERT_EQ(maze.width, model::kColumns * kTile);
  const artgen::MazeField& field = artgen::TheMazeField();
  std::vector<Rgb> outline;
  for (int y = 0; y < maze.height; ++y)
    for (int x = 0; x < maze.width; ++x)
      if (field.Distance(x, y) <= 0 && field.Distance(x, y) > -1.5 && At(maze, x, y).Max() > 0)
        outline.push_back(At(maze, x, y));
  ASSERT_FALSE(outline.empty());
  const Tone line = MedianTone(outline);
  for (int d = 0; d < 4; ++d) {
    const Picture p = Cell("frightened facing " + std::to_string(d), sheet::kFrightBodyX,
                           sheet::BodyY(d), sheet::kBodyMaskX, sheet::BodyY(d));
    const double delta = DeltaE2000(BodyTone(p).lab, line.lab);
    std::printf("%s against the classic outline: CIEDE2000 %.1f\n", p.what.c_str(), delta);
    EXPECT_GE(delta, 25.0) << p.what;
  }
}

}  // namespace
}  // namespace glumpo::artwork_tests

// What a player can read of the sprites on every look: score figures whose lit strokes
// outweigh their edge, one designed edge around every sprite that stands out against every
// theme's walls, dots without a dark ring, and a classic look drawn as outlines on black.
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
  for (int k = 0; k < 8; ++k)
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

// A theme's wall colour: the median luminance of the wall that a sprite in a corridor lies
// over, the pixels of the wall tiles beside an open tile from 3 to 7 pixels past their shared
// side (past the floor margin that the walls keep inside their tiles).
double MeasureWallLuminance(const platform::Image& maze) {
  std::vector<double> l;
  for (int row = 0; row < model::kRows; ++row) {
    for (int column = 0; column < model::kColumns; ++column) {
      if (!model::IsWallTile(row, column))
        continue;
      if (row == 12 && (column == 13 || column == 14))
        continue;  // the house door
      constexpr int kDr[4] = {-1, 1, 0, 0}, kDc[4] = {0, 0, -1, 1};
      for (int side = 0; side < 4; ++side) {
        const int r = row + kDr[side], c = column + kDc[side];
        if (r < 0 || c < 0 || r >= model::kRows || c >= model::kColumns || model::IsWallTile(r, c))
          continue;
        for (int depth = 3; depth <= 7; ++depth) {
          for (int along = 0; along < kTile; ++along) {
            int x = 0, y = 0;
            if (kDr[side] != 0) {
              x = along;
              y = kDr[side] < 0 ? depth : kTile - 1 - depth;
            } else {
              y = along;
              x = kDc[side] < 0 ? depth : kTile - 1 - depth;
            }
            l.push_back(Luminance(At(maze, column * kTile + x, row * kTile + y)));
          }
        }
      }
    }
  }
  std::nth_element(l.begin(), l.begin() + l.size() / 2, l.end());
  return l[l.size() / 2];
}

double WallLuminance(int theme) {
  static std::array<double, 9> measured{};
  if (measured[theme] == 0)
    measured[theme] = MeasureWallLuminance(Generated("level" + std::to_string(theme) + ".jpg"));
  return measured[theme];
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

INSTANTIATE_TEST_SUITE_P(EveryFigure, PopupTest, ::testing::Range(0, 8));

// --- One edge on every sprite, against every theme ---------------------------------------

class SpriteEdgeTest : public ::testing::TestWithParam<Picture> {};

TEST_P(SpriteEdgeTest, ThreeQuartersOfTheRimIsOneDarkOrLightEdge) {
  const Edge e = EdgeOf(GetParam());
  std::printf("%s: %.0f%% of the rim %s (median luminance %.3f)\n", GetParam().what.c_str(),
              100 * e.share, e.dark ? "dark" : "light", e.luminance);
  EXPECT_GE(e.share, 0.75);
}

TEST_P(SpriteEdgeTest, EdgeStandsOutAgainstEveryThemesWalls) {
  const Edge e = EdgeOf(GetParam());
  double worst = 1e9;
  int worstTheme = 0;
  for (int theme = 1; theme <= 8; ++theme) {
    const double ratio = ContrastRatio(e.luminance, WallLuminance(theme));
    if (ratio < worst)
      worst = ratio, worstTheme = theme;
    EXPECT_GE(ratio, 3.0) << "theme " << theme;
  }
  std::printf("%s: %s edge, lowest contrast %.2f:1 (theme %d)\n", GetParam().what.c_str(),
              e.dark ? "dark" : "light", worst, worstTheme);
}

INSTANTIATE_TEST_SUITE_P(EverySprite, SpriteEdgeTest, ::testing::ValuesIn(SpritePictures()),
                         [](const auto& info) { return Name(info.param.what); });

TEST(ThemeWalls, MidToneSoBothEdgesStandOut) {
  // Not a check of its own: the figures that the contrast check above depends on.
  for (int theme = 1; theme <= 8; ++theme) {
    const double wall = WallLuminance(theme);
    std::printf("theme %d: wall luminance %.3f, contrast with black %.2f:1, with white %.2f:1\n",
                theme, wall, ContrastRatio(wall, 0.0), ContrastRatio(wall, 1.0));
  }
}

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

}  // namespace
}  // namespace glumpo::artwork_tests

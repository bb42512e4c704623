// The sprite sheet: every masked region keeps the mask convention, and the sprites show what
// the game means by them (mouths that open and face their way, eyes that look ahead, a hem
// that ripples, distinct ghosts, pills bigger than dots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtworkFiles.h"
#include "model/SheetMap.h"

namespace glumpo::artwork_tests {
namespace {

namespace sheet = model::sheet;

struct Region {
  std::string what;
  int x, y, maskX, maskY, w, h;
};

// Every region the game draws masked, straight from the sheet map.
std::vector<Region> MaskedRegions() {
  std::vector<Region> regions;
  const auto add = [&](std::string what, int x, int y, int mx, int my, int w, int h) {
    regions.push_back({std::move(what), x, y, mx, my, w, h});
  };
  for (int d = 0; d < 4; ++d) {
    const std::string dir = " facing " + std::to_string(d);
    for (int i = 1; i <= 4; ++i)
      add("ghost " + std::to_string(i) + dir, sheet::GhostBodyX(i), sheet::BodyY(d), sheet::kBodyMaskX, sheet::BodyY(d), 32, 32);
    add("frightened" + dir, sheet::kFrightBodyX, sheet::BodyY(d), sheet::kBodyMaskX, sheet::BodyY(d), 32, 32);
    add("eyes" + dir, sheet::kEyesX, sheet::BodyY(d), sheet::kEyesMaskX, sheet::BodyY(d), 32, sheet::kBodyRows);
    for (int m = 0; m < 4; ++m)
      add("muncher" + dir + " mouth " + std::to_string(m), sheet::MuncherX(d), sheet::MuncherY(m),
          sheet::MuncherX(d) + sheet::kMaskOffset, sheet::MuncherY(m), 32, 32);
  }
  for (int f = 0; f < 10; ++f) {
    for (int i = 1; i <= 4; ++i)
      add("ghost " + std::to_string(i) + " skirt " + std::to_string(f), sheet::GhostBodyX(i), sheet::SkirtY(f),
          sheet::kBodyMaskX, sheet::SkirtY(f), 32, sheet::kSkirtRows);
    add("frightened skirt " + std::to_string(f), sheet::kFrightBodyX, sheet::SkirtY(f), sheet::kBodyMaskX,
        sheet::SkirtY(f), 32, sheet::kSkirtRows);
  }
  for (int n = 0; n < 16; ++n)
    add("death " + std::to_string(n), sheet::DeathX(n), sheet::DeathY(n), sheet::DeathX(n) + sheet::kMaskOffset,
        sheet::DeathY(n), 32, 32);
  // The items of levels 1 to 8, and of levels 13 to 28 below the first rows of the sheet (the
  // formula's places for levels 9 to 12 are the score figures').
  for (int k = 0; k < 28; ++k)
    if (k < 8 || k >= 12)
      add("item " + std::to_string(k), sheet::ItemX(k), sheet::ItemY(k), sheet::ItemX(k) + sheet::kMaskOffset,
        sheet::ItemY(k), 32, 32);
  for (int j = 0; j < 8; ++j)
    add("popup " + std::to_string(j), sheet::PopupX(j), sheet::kPopupY, sheet::PopupX(j), sheet::kPopupMaskY, 32,
        sheet::kPopupHeight);
  for (int s = 1; s <= 8; ++s) {
    add("dot " + std::to_string(s), sheet::DotX(s), sheet::kDotY, sheet::DotX(s), sheet::kDotMaskY, 16, 16);
    add("pill " + std::to_string(s), sheet::PillX(s), sheet::kDotY, sheet::PillX(s), sheet::kDotMaskY, 16, 16);
  }
  return regions;
}

const platform::Image& Sheet() { return Generated("glumpopics.jpg"); }

// Mask pixels this light are outside the shape, this dark inside; JPEG keeps them near 0/255.
bool MaskWhite(Rgb c) { return c.Min() > 200; }
bool MaskBlack(Rgb c) { return c.Max() < 55; }

class MaskedRegionTest : public ::testing::TestWithParam<Region> {
 protected:
  void SetUp() override {
    ASSERT_EQ(Sheet().width, sheet::kWidth);
    ASSERT_LE(GetParam().y + GetParam().h, Sheet().height) << "the sheet does not hold it";
    ASSERT_LE(GetParam().maskY + GetParam().h, Sheet().height) << "the sheet does not hold it";
  }
  Rgb Picture(int x, int y) const { return At(Sheet(), GetParam().x + x, GetParam().y + y); }
  Rgb Mask(int x, int y) const { return At(Sheet(), GetParam().maskX + x, GetParam().maskY + y); }
};

TEST_P(MaskedRegionTest, PictureIsBlackWhereverTheMaskIsWhite) {
  const Region& r = GetParam();
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      if (MaskWhite(Mask(x, y))) {
        EXPECT_LE(Picture(x, y).Max(), 12) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST_P(MaskedRegionTest, MaskIsHardEdgedAndCoversSomething) {
  const Region& r = GetParam();
  int inside = 0;
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const Rgb m = Mask(x, y);
      EXPECT_TRUE(MaskWhite(m) || MaskBlack(m)) << "grey mask at (" << x << ", " << y << ")";
      if (MaskBlack(m)) ++inside;
    }
  }
  EXPECT_GT(inside, 0);
}

INSTANTIATE_TEST_SUITE_P(SheetMap, MaskedRegionTest, ::testing::ValuesIn(MaskedRegions()), [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

// --- What the sprites show ------------------------------------------------------------------

int CountMaskBlack(int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += MaskBlack(At(Sheet(), x, y));
  return n;
}

constexpr int kDirX[4] = {0, 0, -1, 1};
constexpr int kDirY[4] = {-1, 1, 0, 0};

TEST(SheetSprites, MuncherMouthOpensWithTheFrameAndFacesItsDirection) {
  for (int d = 0; d < 4; ++d) {
    int previous = 32 * 32;
    for (int m = 0; m < 4; ++m) {
      const int body = CountMaskBlack(sheet::MuncherX(d) + sheet::kMaskOffset, sheet::MuncherY(m), 32, 32);
      EXPECT_LT(body, previous) << "direction " << d << " mouth " << m;
      previous = body;
    }
    // The mouth is the gap inside the round outline: its centre lies on the facing side.
    long long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int dx = x - 16, dy = y - 16;
        if (dx * dx + dy * dy > 11 * 11) continue;
        if (MaskWhite(At(Sheet(), sheet::MuncherX(d) + sheet::kMaskOffset + x, sheet::MuncherY(3) + y))) {
          sx += dx, sy += dy, ++n;
        }
      }
    ASSERT_GT(n, 0) << "direction " << d;
    EXPECT_GT((sx * kDirX[d] + sy * kDirY[d]) / n, 4) << "direction " << d;
  }
}

// The muncher's outline is one symmetric pixel circle: every mouth frame is the mirror image of
// itself across the line it faces along, the closed one is the same circle turned a quarter,
// and no row or column ends the circle in a one-pixel bump.
TEST(SheetSprites, MuncherOutlineIsASymmetricPixelCircle) {
  for (int d = 0; d < 4; ++d) {
    for (int m = 0; m < 4; ++m) {
      const int mx = sheet::MuncherX(d) + sheet::kMaskOffset, my = sheet::MuncherY(m);
      const auto in = [&](int x, int y) { return MaskBlack(At(Sheet(), mx + x, my + y)); };
      int asymmetric = 0, unturned = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          // Facing up or down the mirror is left to right; facing left or right, top to bottom.
          asymmetric += in(x, y) != (d <= 1 ? in(31 - x, y) : in(x, 31 - y));
          unturned += m == 0 && in(x, y) != in(y, x);
        }
      EXPECT_EQ(asymmetric, 0) << "direction " << d << " mouth " << m;
      EXPECT_EQ(unturned, 0) << "direction " << d << " mouth " << m;
    }
    // The closed circle's outermost rows and columns are runs of several pixels.
    const int mx = sheet::MuncherX(d) + sheet::kMaskOffset, my = sheet::MuncherY(0);
    std::vector<int> rows, columns(32, 0);
    for (int y = 0; y < 32; ++y) {
      int n = 0;
      for (int x = 0; x < 32; ++x) {
        const bool inside = MaskBlack(At(Sheet(), mx + x, my + y));
        n += inside;
        columns[x] += inside;
      }
      rows.push_back(n);
    }
    for (const std::vector<int>* runs : {&rows, &columns}) {
      const auto first = std::find_if(runs->begin(), runs->end(), [](int n) { return n > 0; });
      const auto last = std::find_if(runs->rbegin(), runs->rend(), [](int n) { return n > 0; });
      ASSERT_NE(first, runs->end());
      EXPECT_GE(*first, 5) << "direction " << d << ": a bump at the start";
      EXPECT_GE(*last, 5) << "direction " << d << ": a bump at the end";
    }
  }
}

TEST(SheetSprites, ReserveLifeIconIsTheWideOpenMuncherFacingRightOnBlack) {
  EXPECT_EQ(sheet::kLifeIconX, sheet::MuncherX(3));
  EXPECT_EQ(sheet::kLifeIconY, sheet::MuncherY(3));
  for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {30, 16}})
    EXPECT_LE(At(Sheet(), sheet::kLifeIconX + x, sheet::kLifeIconY + y).Max(), 12);
  const Rgb body = At(Sheet(), sheet::kLifeIconX + 10, sheet::kLifeIconY + 20);
  EXPECT_GT(body.r, 200);
  EXPECT_GT(body.g, 160);
  EXPECT_LT(body.b, 90);
}

TEST(SheetSprites, EyesLookWhereTheGhostGoes) {
  // The dark pupils inside the eyes' picture shift along the direction.
  for (int d = 0; d < 4; ++d) {
    long long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < sheet::kBodyRows; ++y)
      for (int x = 0; x < 32; ++x) {
        const Rgb c = At(Sheet(), sheet::kEyesX + x, sheet::BodyY(d) + y);
        if (c.b > 100 && c.r < 90 && MaskBlack(At(Sheet(), sheet::kEyesMaskX + x, sheet::BodyY(d) + y)))
          sx += x, sy += y, ++n;
      }
    ASSERT_GT(n, 0) << "direction " << d;
    const double cx = double(sx) / n - 16.0, cy = double(sy) / n - 12.5;
    EXPECT_GT(cx * kDirX[d] + cy * kDirY[d], 2.0) << "direction " << d;
  }
}

TEST(SheetSprites, GhostsAndTheFrightenedBodyAreFiveDifferentColours) {
  std::vector<Rgb> means;
  for (const int x : {sheet::GhostBodyX(1), sheet::GhostBodyX(2), sheet::GhostBodyX(3), sheet::GhostBodyX(4), sheet::kFrightBodyX}) {
    long long r = 0, g = 0, b = 0, n = 0;
    for (int y = 18; y < 26; ++y)
      for (int c = 4; c < 28; ++c) {
        const Rgb p = At(Sheet(), x + c, sheet::BodyY(1) + y);
        r += p.r, g += p.g, b += p.b, ++n;
      }
    means.push_back({int(r / n), int(g / n), int(b / n)});
  }
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) EXPECT_GT(Distance(means[a], means[b]), 90) << a << " and " << b;
  // A light blue: blue leads the other two by far, whatever the lightness.
  std::printf("frightened body, mean of its lower rows: %d %d %d\n", means[4].r, means[4].g,
              means[4].b);
  EXPECT_GT(means[4].b, std::max(means[4].r, means[4].g) + 64) << "the frightened body is blue";
}

TEST(SheetSprites, SkirtFramesRippleAndLoop) {
  std::vector<std::vector<bool>> masks;
  for (int f = 0; f < 10; ++f) {
    std::vector<bool> m;
    for (int y = 0; y < sheet::kSkirtRows; ++y)
      for (int x = 0; x < 32; ++x) m.push_back(MaskBlack(At(Sheet(), sheet::kBodyMaskX + x, sheet::SkirtY(f) + y)));
    masks.push_back(m);
  }
  for (int f = 0; f < 10; ++f) EXPECT_NE(masks[f], masks[(f + 1) % 10]) << "frames " << f << " and " << (f + 1) % 10;
  // Each frame changes the hem a little, never all of it.
  for (int f = 0; f < 10; ++f) {
    int changed = 0;
    for (std::size_t p = 0; p < masks[f].size(); ++p) changed += masks[f][p] != masks[(f + 1) % 10][p];
    EXPECT_LT(changed, 32) << "frame " << f;
  }
}

TEST(SheetSprites, DeathFoldsAwayThenSparks) {
  // The body shrinks frame by frame until it is gone, and the last frames are a small burst.
  int previous = 32 * 32;
  for (int n = 0; n <= 9; ++n) {
    const int body = CountMaskBlack(sheet::DeathX(n) + sheet::kMaskOffset, sheet::DeathY(n), 32, 32);
    EXPECT_LT(body, previous) << "frame " << n;
    previous = body;
  }
  for (int n = 12; n < 16; ++n) {
    const int burst = CountMaskBlack(sheet::DeathX(n) + sheet::kMaskOffset, sheet::DeathY(n), 32, 32);
    EXPECT_GT(burst, 0) << "frame " << n;
    EXPECT_LT(burst, 200) << "frame " << n;
  }
}

TEST(SheetSprites, EachBonusItemAndPopupIsItsOwnPicture) {
  const auto differs = [](int ax, int ay, int bx, int by, int w, int h) {
    int d = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) d += Distance(At(Sheet(), ax + x, ay + y), At(Sheet(), bx + x, by + y)) > 60;
    return d;
  };
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) {
      EXPECT_GT(differs(sheet::ItemX(a), sheet::ItemY(a), sheet::ItemX(b), sheet::ItemY(b), 32, 32), 100) << a << ", " << b;
      EXPECT_GT(differs(sheet::PopupX(a), sheet::kPopupY, sheet::PopupX(b), sheet::kPopupY, 32, 16), 3) << a << ", " << b;
    }
}

TEST(SheetSprites, PopupFiguresFitTheirCell) {
  // Nothing of the figure touches the cell's left and right edges, even for 12800.
  for (int j = 0; j < 8; ++j)
    for (int y = 0; y < sheet::kPopupHeight; ++y)
      for (const int x : {0, 31}) EXPECT_TRUE(MaskWhite(At(Sheet(), sheet::PopupX(j) + x, sheet::kPopupMaskY + y))) << j;
}

TEST(SheetSprites, PillsAreMuchBiggerThanDots) {
  for (int s = 1; s <= 8; ++s) {
    const int dot = CountMaskBlack(sheet::DotX(s), sheet::kDotMaskY, 16, 16);
    const int pill = CountMaskBlack(sheet::PillX(s), sheet::kDotMaskY, 16, 16);
    EXPECT_GT(dot, 8) << s;
    EXPECT_LT(dot, 50) << s;
    EXPECT_GT(pill, 3 * dot) << s;
    // Centred on the tile, the way the dot layer places them.
    EXPECT_TRUE(MaskBlack(At(Sheet(), sheet::DotX(s) + 8, sheet::kDotMaskY + 8))) << s;
  }
}

}  // namespace
}  // namespace glumpo::artwork_tests

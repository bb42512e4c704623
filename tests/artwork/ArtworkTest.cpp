// The generated files: their sizes, maze pictures that agree with the layout tile for tile,
// the icons, and a generator that writes the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ArtworkFiles.h"
#include "model/Layout.h"
#include "tools/artgen/Icons.h"

namespace glumpo::artwork_tests {
namespace {

struct FileCase {
  const char* name;
  int width;
  int height;
};

class GeneratedFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(GeneratedFileTest, DecodesAtItsSize) {
  const platform::Image& image = Generated(GetParam().name);
  EXPECT_EQ(image.width, GetParam().width);
  EXPECT_EQ(image.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    AllOutputs, GeneratedFileTest,
    ::testing::Values(FileCase{"glumpopics.jpg", 512, 416}, FileCase{"levelold.gif", 448, 496},
                      FileCase{"level1.jpg", 448, 496}, FileCase{"level2.jpg", 448, 496},
                      FileCase{"level3.jpg", 448, 496}, FileCase{"level4.jpg", 448, 496},
                      FileCase{"level5.jpg", 448, 496}, FileCase{"level6.jpg", 448, 496},
                      FileCase{"level7.jpg", 448, 496}, FileCase{"level8.jpg", 448, 496},
                      FileCase{"glumpo-16.png", 16, 16}, FileCase{"glumpo-24.png", 24, 24},
                      FileCase{"glumpo-32.png", 32, 32}, FileCase{"glumpo-48.png", 48, 48},
                      FileCase{"glumpo-64.png", 64, 64}, FileCase{"glumpo-128.png", 128, 128},
                      FileCase{"glumpo-192.png", 192, 192}, FileCase{"glumpo-256.png", 256, 256},
                      FileCase{"glumpo-512.png", 512, 512}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '.' || c == '-')
          c = '_';
      return name;
    });

// --- Maze pictures against the layout ---------------------------------------------------

constexpr int kTile = model::kTile;

// The floor where the actors walk: the middle of every open tile must be dark, so dots,
// sprites and the dot-eating restore show on it.
constexpr int kFloorMaxChannel = 90;

Rgb MeanOpenCentre(const platform::Image& image) {
  long long r = 0, g = 0, b = 0, n = 0;
  for (int row = 0; row < model::kRows; ++row) {
    for (int column = 0; column < model::kColumns; ++column) {
      if (model::IsWallTile(row, column)) continue;
      const Rgb c = At(image, column * kTile + 8, row * kTile + 8);
      r += c.r, g += c.g, b += c.b, ++n;
    }
  }
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

class MazePictureTest : public ::testing::TestWithParam<const char*> {
 protected:
  const platform::Image& Picture() { return Generated(GetParam()); }
};

TEST_P(MazePictureTest, EveryOpenTileHasDarkFloorInItsMiddle) {
  const platform::Image& image = Picture();
  ASSERT_EQ(image.width, model::kColumns * kTile);
  for (int row = 0; row < model::kRows; ++row) {
    for (int column = 0; column < model::kColumns; ++column) {
      if (model::IsWallTile(row, column)) continue;
      int brightest = 0;
      for (int y = 5; y <= 10; ++y)
        for (int x = 5; x <= 10; ++x) brightest = std::max(brightest, At(image, column * kTile + x, row * kTile + y).Max());
      EXPECT_LE(brightest, kFloorMaxChannel) << "open tile (" << row << ", " << column << ")";
    }
  }
}

// A wall tile beside an open tile, or beside the picture's edge.
bool BordersFloor(int row, int column) {
  for (const auto& [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
    const int r = row + dr, c = column + dc;
    if (r < 0 || c < 0 || r >= model::kRows || c >= model::kColumns || !model::IsWallTile(r, c)) return true;
  }
  return false;
}

TEST_P(MazePictureTest, EveryWallTileShowsWall) {
  const platform::Image& image = Picture();
  ASSERT_EQ(image.width, model::kColumns * kTile);
  const Rgb floor = MeanOpenCentre(image);
  // The classic look draws only outlines, so only the wall tiles that border the floor show,
  // with a line along that side at least.
  const bool outlines = std::string(GetParam()) == "levelold.gif";
  for (int row = 0; row < model::kRows; ++row) {
    for (int column = 0; column < model::kColumns; ++column) {
      if (!model::IsWallTile(row, column) || (outlines && !BordersFloor(row, column))) continue;
      int differing = 0;
      for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
          if (Distance(At(image, column * kTile + x, row * kTile + y), floor) > 40) ++differing;
      // A fifth of the tile at least: the door tiles carry only the door bar.
      EXPECT_GE(differing, outlines ? kTile : kTile * kTile / 5) << "wall tile (" << row << ", " << column << ")";
    }
  }
}

TEST_P(MazePictureTest, TunnelRowIsOpenRightToThePictureEdges) {
  const platform::Image& image = Picture();
  ASSERT_EQ(image.width, model::kColumns * kTile);
  for (const int x : {0, 1, 2, 445, 446, 447})
    for (int y = 14 * kTile + 4; y < 15 * kTile - 4; ++y) EXPECT_LE(At(image, x, y).Max(), kFloorMaxChannel) << x << ", " << y;
}

TEST_P(MazePictureTest, HouseDoorStandsOutInTheTopWallGap) {
  const platform::Image& image = Picture();
  ASSERT_EQ(image.width, model::kColumns * kTile);
  const Rgb floor = MeanOpenCentre(image);
  for (const int x : {212, 224, 236}) EXPECT_GT(Distance(At(image, x, 200), floor), 150) << x;
  // Above and below the bar the gap stays floor-dark.
  EXPECT_LE(At(image, 224, 193).Max(), kFloorMaxChannel);
  EXPECT_LE(At(image, 224, 207).Max(), kFloorMaxChannel);
}

INSTANTIATE_TEST_SUITE_P(AllLooks, MazePictureTest,
                         ::testing::Values("level1.jpg", "level2.jpg", "level3.jpg", "level4.jpg", "level5.jpg",
                                           "level6.jpg", "level7.jpg", "level8.jpg", "levelold.gif"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(MazePictureThemes, EachLevelHasItsOwnLook) {
  // The mean colour of the wall pixels differs clearly between any two levels.
  std::vector<Rgb> means;
  for (int level = 1; level <= 8; ++level) {
    const platform::Image& image = Generated("level" + std::to_string(level) + ".jpg");
    ASSERT_EQ(image.width, model::kColumns * kTile);
    long long r = 0, g = 0, b = 0, n = 0;
    for (int row = 0; row < model::kRows; ++row)
      for (int column = 0; column < model::kColumns; ++column)
        if (model::IsWallTile(row, column)) {
          for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x) {
              const Rgb c = At(image, column * kTile + x, row * kTile + y);
              r += c.r, g += c.g, b += c.b, ++n;
            }
        }
    means.push_back({static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
  }
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) EXPECT_GT(Distance(means[a], means[b]), 30) << "levels " << a + 1 << " and " << b + 1;
}

TEST(MazePictureThemes, ClassicLookIsAFewFlatColours) {
  std::ifstream in(kAssetDir / "levelold.gif", std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 13u);
  // Global colour table present and at most 32 entries (size field 4 or less).
  EXPECT_TRUE(bytes[10] & 0x80);
  EXPECT_LE(bytes[10] & 0x07, 4);
}

// --- Icons ----------------------------------------------------------------------------------

class IconTest : public ::testing::TestWithParam<int> {};

TEST_P(IconTest, YellowFaceOnATransparentSquare) {
  const int size = GetParam();
  const platform::Image& icon = Generated("glumpo-" + std::to_string(size) + ".png");
  ASSERT_EQ(icon.width, size);
  // Transparent corners decode as black; the cheek between eye and smile is yellow.
  for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
    EXPECT_EQ(At(icon, x, y).Max(), 0) << x << ", " << y;
  const Rgb cheek = At(icon, size * 3 / 4, size / 2);
  EXPECT_GT(cheek.r, 200);
  EXPECT_GT(cheek.g, 150);
  EXPECT_LT(cheek.b, 100);
}

// Every size that ships: the window's 16 to 256, 24 for menus and panels, 192 and 512 for the
// page's manifest and the desktop's largest views.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

TEST(IconSizes, TheGeneratorDrawsEverySizeThatShips) {
  EXPECT_TRUE(std::ranges::equal(artgen::IconSizes(), kIconSizes));
  EXPECT_EQ(artgen::DrawIcon(20).width, 0) << "no size of its own, no icon";
}

INSTANTIATE_TEST_SUITE_P(AllSizes, IconTest, ::testing::ValuesIn(kIconSizes));

// Every size placed pixel by pixel: every pixel opaque or clear, sixteen colours at most, and a
// rim of one dark colour all round, so nothing blurs into the bar or desktop behind.
class PlacedPixelIconTest : public ::testing::TestWithParam<int> {};

TEST_P(PlacedPixelIconTest, CrispWithOneRimColourAndSixteenColoursAtMost) {
  const int size = GetParam();
  const artgen::Bitmap icon = artgen::DrawIcon(size);
  ASSERT_EQ(icon.width, size);
  const auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < size && y < size && artgen::Alpha(icon.At(x, y)) == 255;
  };
  std::set<std::uint32_t> colours, rim;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int a = artgen::Alpha(icon.At(x, y));
      EXPECT_TRUE(a == 0 || a == 255) << "alpha " << a << " at (" << x << ", " << y << ")";
      if (a != 255) continue;
      colours.insert(icon.At(x, y));
      if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)) rim.insert(icon.At(x, y));
    }
  }
  EXPECT_LE(colours.size(), 16u);
  ASSERT_EQ(rim.size(), 1u);
  const std::uint32_t c = *rim.begin();
  EXPECT_LT(artgen::Red(c) + artgen::Green(c) + artgen::Blue(c), 200) << "the rim is dark";
}

INSTANTIATE_TEST_SUITE_P(AllSizes, PlacedPixelIconTest, ::testing::ValuesIn(kIconSizes));

// Drawn at its own size, not enlarged from a smaller one: an enlargement by k has every aligned
// k x k block in one colour, a picture drawn for its size has blocks that cross its outline and
// its features all round the face.
class IconBlowUpTest : public ::testing::TestWithParam<int> {};

TEST_P(IconBlowUpTest, IsNoEnlargementOfASmallerPicture) {
  const int size = GetParam();
  const artgen::Bitmap icon = artgen::DrawIcon(size);
  ASSERT_EQ(icon.width, size);
  for (int k = 2; size / k >= 8; ++k) {
    if (size % k != 0)
      continue;
    int mixed = 0;
    for (int by = 0; by < size; by += k)
      for (int bx = 0; bx < size; bx += k) {
        bool same = true;
        for (int y = by; y < by + k; ++y)
          for (int x = bx; x < bx + k; ++x)
            same = same && icon.At(x, y) == icon.At(bx, by);
        mixed += !same;
      }
    // The outline alone crosses some 3.14 * size / k blocks.
    EXPECT_GE(mixed, size / k) << size << " px as " << k << " x " << k << " blocks: " << mixed
                               << " mixed";
  }
}

INSTANTIATE_TEST_SUITE_P(AllSizes, IconBlowUpTest, ::testing::ValuesIn(kIconSizes));

// Legible on a light panel and a dark one: the outline stands out against either (the dark rim
// on light panels, the face just inside it on dark ones), and the eyes and the smile against the
// face.
double IconLuminance(std::uint32_t c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(artgen::Red(c)) + 0.7152 * linear(artgen::Green(c)) +
         0.0722 * linear(artgen::Blue(c));
}
double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class IconPanelTest : public ::testing::TestWithParam<int> {};

TEST_P(IconPanelTest, OutlineAndFeaturesReadOnLightAndDarkPanels) {
  const int size = GetParam();
  const artgen::Bitmap icon = artgen::DrawIcon(size);
  ASSERT_EQ(icon.width, size);
  // The rim's colour: the first opaque pixel down the middle.
  int top = 0;
  while (top < size && artgen::Alpha(icon.At(size / 2, top)) != 255)
    ++top;
  ASSERT_LT(top, size);
  const std::uint32_t rim = icon.At(size / 2, top);
  const auto isRim = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < size && y < size && icon.At(x, y) == rim;
  };
  // The colours just inside the rim, and how often each colour shows.
  std::set<std::uint32_t> inside;
  std::map<std::uint32_t, int> count;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint32_t c = icon.At(x, y);
      if (artgen::Alpha(c) != 255 || c == rim)
        continue;
      ++count[c];
      if (isRim(x - 1, y) || isRim(x + 1, y) || isRim(x, y - 1) || isRim(x, y + 1))
        inside.insert(c);
    }
  ASSERT_FALSE(inside.empty());
  for (const auto& [panel, colour] : {std::pair{"light", 0xF2F2F2u}, {"dark", 0x1E1E1Eu}}) {
    const double back = IconLuminance(colour);
    double insideWorst = 99;
    for (const std::uint32_t c : inside)
      insideWorst = std::min(insideWorst, Contrast(IconLuminance(c), back));
    const double outline = std::max(Contrast(IconLuminance(rim), back), insideWorst);
    std::printf("%d px on a %s panel: outline %.1f : 1\n", size, panel, outline);
    EXPECT_GE(outline, 3.0) << size << " px on a " << panel << " panel";
  }
  // The eyes and the smile, the darkest colour inside, against the face's commonest colour.
  const std::uint32_t face =
      std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  double darkest = 1;
  for (const auto& [c, n] : count)
    darkest = std::min(darkest, IconLuminance(c));
  EXPECT_GE(Contrast(IconLuminance(face), darkest), 4.5) << "eyes and smile against the face";
}

INSTANTIATE_TEST_SUITE_P(AllSizes, IconPanelTest, ::testing::ValuesIn(kIconSizes));

// --- The generator itself -------------------------------------------------------------------

class GeneratorRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("glumpo-artgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  static int Run(const std::string& arguments) {
    return std::system((std::string("\"") + GLUMPO_ARTGEN + "\" " + arguments + " 2>/dev/null").c_str());
  }
  static std::vector<char> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path root_;
};

TEST_F(GeneratorRunTest, TwoRunsWriteTheSameBytes) {
  ASSERT_EQ(Run("\"" + (root_ / "a").string() + "\""), 0);
  ASSERT_EQ(Run("\"" + (root_ / "b").string() + "\""), 0);
  const std::vector<std::string> names = Names(root_ / "a");
  EXPECT_EQ(names.size(), 19u);
  ASSERT_EQ(names, Names(root_ / "b"));
  for (const std::string& name : names) {
    const std::vector<char> a = Read(root_ / "a" / name);
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == Read(root_ / "b" / name)) << name << " differs between runs";
  }
}

TEST_F(GeneratorRunTest, WritesOnlyTheNamedFiles) {
  ASSERT_EQ(Run("\"" + root_.string() + "\" level3.jpg glumpo-32.png"), 0);
  EXPECT_EQ(Names(root_), (std::vector<std::string>{"glumpo-32.png", "level3.jpg"}));
  EXPECT_TRUE(Read(root_ / "level3.jpg") == Read(kAssetDir / "level3.jpg"));
}

TEST_F(GeneratorRunTest, RefusesAnUnknownName) {
  EXPECT_NE(Run("\"" + root_.string() + "\" level9.jpg"), 0);
  EXPECT_TRUE(Names(root_).empty());
}

}  // namespace
}  // namespace glumpo::artwork_tests

// Surfaces and blits, sprites, popups, the level picture, the eaten dot and the status strip.
#include <gtest/gtest.h>

#include <fstream>

#include "TestGame.h"
#include "model/SheetMap.h"

namespace glumpo {
namespace {

using presentation::Blit;
using presentation::Raster;
using presentation::Surface;

// Every sheet pixel names its own place, so a drawn pixel tells where it was cut from.
std::uint32_t Code(int x, int y) { return (static_cast<std::uint32_t>(x) << 9 | y) + 1; }

struct BlitCase {
  const char* name;
  int x, y, w, h, sx, sy;
};

class BlitTest : public ::testing::TestWithParam<BlitCase> {};

// Whatever part of the rectangle lies outside the source draws nothing: a copy, an AND (of a
// mask) and an OR (of a picture) all leave the destination as it was there.
TEST_P(BlitTest, ClipsAtEveryEdgeAndDrawsNothingOutsideTheSource) {
  const BlitCase& c = GetParam();
  Surface src(8, 8, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) src.Set(x, y, Code(x, y));
  for (Raster op : {Raster::kCopy, Raster::kAnd, Raster::kOr}) {
    Surface dst(10, 6, 0xABCDEF);
    Blit(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, op);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool inRect = x >= c.x && y >= c.y && x < c.x + c.w && y < c.y + c.h;
        const int sx = c.sx + x - c.x, sy = c.sy + y - c.y;
        const bool inSource = sx >= 0 && sy >= 0 && sx < 8 && sy < 8;
        const std::uint32_t s = src.At(sx, sy);
        std::uint32_t want = 0xABCDEF;
        if (inRect && inSource) {
          want = op == Raster::kCopy ? s : op == Raster::kAnd ? (want & s) : (want | s);
        }
        ASSERT_EQ(dst.At(x, y), want) << c.name << " at " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, BlitTest,
    ::testing::Values(BlitCase{"Inside", 1, 1, 4, 3, 2, 2}, BlitCase{"AcrossLeft", -2, 1, 4, 3, 0, 0},
                      BlitCase{"AcrossRight", 8, 1, 4, 3, 0, 0},
                      BlitCase{"AcrossTop", 1, -2, 4, 4, 0, 0},
                      BlitCase{"AcrossBottom", 1, 4, 4, 4, 0, 0},
                      BlitCase{"WhollyOutside", 20, 20, 4, 4, 0, 0},
                      BlitCase{"NegativeOutside", -9, -9, 4, 4, 0, 0},
                      BlitCase{"SourceAcrossEdge", 0, 0, 6, 6, 5, 5},
                      BlitCase{"SourceOutside", 0, 0, 4, 4, 300, 900},
                      BlitCase{"SourceNegative", 0, 0, 4, 4, -2, -3}),
    [](const ::testing::TestParamInfo<BlitCase>& info) { return info.param.name; });

// A platform whose pictures are solid colours named by their file, recording each decode. Each
// test file holds its own name, so the decoded bytes tell which file the lookup found.
class PicturePlatform : public headless::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override {
    const std::string name(file.begin(), file.end());
    requested.push_back(name);
    platform::Image image{448, 496, {}};
    image.pixels.assign(448 * 496, colours[name]);
    return image;
  }
  std::vector<std::string> requested;
  std::map<std::string, std::uint32_t> colours;
};

class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest() : folder(MakeFolder()), os(folder), game(os.Services()) {
    model::SetStartValues(game);
    Surface& sheet = game.Tiles();
    sheet = Surface(model::sheet::kWidth, model::sheet::kHeight, 0);
    for (int y = 0; y < sheet.Height(); ++y) {
      for (int x = 0; x < sheet.Width(); ++x) {
        const bool mask = (x >= 192 && x < 256 && y < 256) || (x >= 384 && y < 256) ||
                          (x >= 128 && x < 256 && y >= 192 && y < 256) || y >= 272;
        sheet.Set(x, y, mask ? 0 : Code(x, y));
      }
    }
    game.Screen().Fill(0xFFFFFF);
  }
  ~DrawingTest() override { std::filesystem::remove_all(folder); }
  static std::filesystem::path MakeFolder() {
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("glumpo-draw-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    return dir;
  }
  void WriteFile(const std::string& name, std::size_t bytes, std::uint32_t colour) {
    std::ofstream(folder / name) << (bytes > 0 ? name : std::string());
    os.colours[name] = colour;
  }
  std::filesystem::path folder;
  PicturePlatform os;
  frontend::Game game;
};

TEST_F(DrawingTest, GhostBodyAndSkirtAreSeparateAndEyesHaveNoSkirt) {
  game.Ghosts[2].SkirtFrame = 7;
  presentation::DrawGhost(game, 100, 50, 32, 64, 2);
  EXPECT_EQ(game.Screen().At(100, 50), Code(32, 64));
  EXPECT_EQ(game.Screen().At(131, 75), Code(63, 89));           // last body row
  EXPECT_EQ(game.Screen().At(100, 76), Code(32, 128 + 28));     // first skirt row
  EXPECT_EQ(game.Screen().At(131, 79), Code(63, 128 + 31));     // last skirt row
  EXPECT_EQ(game.Screen().At(100, 80), 0xFFFFFFu);              // rows 30, 31 untouched
  game.Screen().Fill(0xFFFFFF);
  game.Ghosts[2].Eaten = model::kTrue;
  presentation::DrawGhost(game, 100, 50, 160, 32, 2);
  EXPECT_EQ(game.Screen().At(100, 75), Code(160, 57));
  EXPECT_EQ(game.Screen().At(100, 76), 0xFFFFFFu);
}

struct FlashCase {
  int speed, fright, flashClockBefore;
  bool frightened;
};
class FlashTest : public DrawingTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(FlashTest, FrightenedPictureAndFlashing) {
  const FlashCase& c = GetParam();
  game.Settings.Speed = static_cast<std::int16_t>(c.speed);
  game.Ghosts[1].FrightTimer = static_cast<std::int16_t>(c.fright);
  game.Player.FlashClock = static_cast<std::int16_t>(c.flashClockBefore);
  game.Sprites[1].SrcX = 0;
  presentation::DrawSprites(game);
  EXPECT_EQ(game.Sprites[1].SrcX, c.frightened ? 128 : 0);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, FlashTest,
                         ::testing::Values(FlashCase{1, 200, 0, true}, FlashCase{1, 200, 10, true},
                                           FlashCase{1, 199, 7, true},    // clock becomes 8
                                           FlashCase{1, 199, 6, false},   // clock becomes 7
                                           FlashCase{1, 199, 15, false},  // clock wraps to 0
                                           FlashCase{4, 50, 0, true}, FlashCase{4, 49, 0, false},
                                           FlashCase{4, 49, 9, true}, FlashCase{1, 0, 9, false}));

TEST_F(DrawingTest, SkirtAdvancesOnTheFirstFrameThenEveryThird) {
  game.Ghosts[1].SkirtTimer = 1;
  game.Ghosts[1].SkirtFrame = 9;
  std::vector<int> frames;
  for (int i = 0; i < 7; ++i) {
    presentation::DrawSprites(game);
    frames.push_back(game.Ghosts[1].SkirtFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
}

TEST_F(DrawingTest, APopupIsDrawnThirtyNineTimesAndRises) {
  for (int riseTimer : {1, 2}) {
    model::ScorePopup& p = game.Popups[0];
    p.Frames = 40;
    p.X = 100;
    p.Y = 200;
    p.RiseTimer = riseTimer;
    int draws = 0;
    for (int frame = 0; frame < 45; ++frame) {
      const int before = p.Frames;
      presentation::DrawSprites(game);
      draws += p.Frames != before;
    }
    EXPECT_EQ(draws, 39);
    EXPECT_EQ(p.Frames, 1);
    EXPECT_EQ(200 - p.Y, riseTimer == 1 ? 20 : 19);
  }
}

TEST_F(DrawingTest, EraseSpritesRestoresPopupsAndSlotsFromTheBackground) {
  game.WithDots().Fill(0x123456);
  game.Popups[1].Frames = 1;
  game.Popups[1].X = 300;
  game.Popups[1].Y = 300;
  game.Sprites[0].DrawnX = 10;
  game.Sprites[0].DrawnY = 20;
  presentation::EraseSprites(game);
  EXPECT_EQ(game.Screen().At(331, 331), 0x123456u);
  EXPECT_EQ(game.Screen().At(10, 20), 0x123456u);
  EXPECT_EQ(game.Screen().At(41, 51), 0x123456u);
  EXPECT_EQ(game.Screen().At(42, 52), 0xFFFFFFu);
}

TEST_F(DrawingTest, EatenDotRestoreFindsTheTileAhead) {
  game.Picture().Fill(0x0000AA);
  game.WithDots().Fill(0x00FF00);
  // Drawn last at the centre of (row 5, column 6), facing right: the tile ahead is column 7.
  game.Sprites[0].DrawnX = 6 * 16 + 8 - 16;
  game.Sprites[0].DrawnY = 5 * 16 + 8 - 16;
  game.Player.Direction = model::kRight;
  presentation::RestoreEatenDot(game);
  EXPECT_EQ(game.WithDots().At(7 * 16, 5 * 16), 0x0000AAu);
  EXPECT_EQ(game.WithDots().At(7 * 16 + 15, 5 * 16 + 15), 0x0000AAu);
  EXPECT_EQ(game.WithDots().At(7 * 16 + 16, 5 * 16), 0x00FF00u);
  EXPECT_EQ(game.WithDots().At(7 * 16 - 1, 5 * 16), 0x00FF00u);
}

struct LevelCase {
  const char* name;
  bool enhanced;
  int level;
  std::vector<std::pair<std::string, std::size_t>> files;  // name, size
  std::string loaded;
  int scheme;
};

class LevelPictureTest : public DrawingTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelPictureTest, ChoosesThePictureAndTheDotScheme) {
  const LevelCase& c = GetParam();
  std::uint32_t colour = 0x010101;
  for (const auto& [name, size] : c.files) {
    WriteFile(name, size, colour);
    colour += 0x010101;
  }
  game.Settings.Enhanced = model::AsFlag(c.enhanced);
  game.Player.Level = static_cast<std::int16_t>(c.level);
  model::BuildMazeCells(game);
  presentation::LoadLevelPicture(game);
  ASSERT_FALSE(os.requested.empty());
  EXPECT_EQ(os.requested.back(), c.loaded);
  const std::uint32_t picture = os.colours[c.loaded];
  EXPECT_EQ(game.Picture().At(0, 0), picture);
  EXPECT_EQ(game.Screen().At(0, 0), picture);
  // The dot at (row 1, column 1) comes from the scheme's dot cell; the clean copy has none.
  EXPECT_EQ(game.Screen().At(16, 16), Code(model::sheet::DotX(c.scheme), 256));
  EXPECT_EQ(game.WithDots().At(16, 16), game.Screen().At(16, 16));
  EXPECT_EQ(game.Picture().At(16, 16), picture);
  // The pill at (row 3, column 1) from the scheme's pill cell.
  EXPECT_EQ(game.Screen().At(16, 48), Code(model::sheet::PillX(c.scheme), 256));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LevelPictureTest,
    ::testing::Values(
        LevelCase{"Level1", true, 1, {{"level1.jpg", 10}}, "level1.jpg", 1},
        LevelCase{"Level9FallsBackToLevel1", true, 9, {{"level1.jpg", 10}}, "level1.jpg", 1},
        LevelCase{"Level3GifSecond", true, 3, {{"level3.gif", 10}, {"level1.jpg", 10}},
                  "level3.gif", 3},
        LevelCase{"EmptyJpegIsMissing", true, 3,
                  {{"level3.jpg", 0}, {"level3.gif", 10}, {"level3.JPG", 0}}, "level3.gif", 3},
        LevelCase{"CaseBlindNames", true, 2, {{"LEVEL2.JPG", 10}}, "LEVEL2.JPG", 2},
        LevelCase{"ClassicEveryLevel", false, 5, {{"levelold.gif", 10}, {"level5.jpg", 10}},
                  "levelold.gif", 3}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST_F(DrawingTest, NoPictureKeepsTheScreenAndTheLastCleanPicture) {
  game.Settings.Enhanced = model::kTrue;
  game.Player.Level = 1;
  WriteFile("level1.jpg", 10, 0x202020);
  model::BuildMazeCells(game);
  presentation::LoadLevelPicture(game);
  std::filesystem::remove(folder / "level1.jpg");
  game.Screen().Set(5, 5, 0x777777);
  presentation::LoadLevelPicture(game);
  EXPECT_EQ(game.Screen().At(5, 5), 0x777777u);
  EXPECT_EQ(game.Picture().At(5, 5), 0x202020u);
}

struct StripCase {
  int lives, level;
  std::vector<int> iconXs;  // x of each reserve icon
  std::vector<int> itemXs;  // x of each item, item k at index k
};
class StripTest : public DrawingTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripTest, LivesFromTheLeftItemsFromTheRight) {
  const StripCase& c = GetParam();
  game.Player.Lives = static_cast<std::int16_t>(c.lives);
  game.Player.Level = static_cast<std::int16_t>(c.level);
  presentation::DrawStatusStrip(game);
  const Surface& strip = game.Stats();
  std::vector<int> icons, items;
  for (int x = 0; x < 448; x += 32) {
    if (strip.At(x, 0) == Code(352, 96)) icons.push_back(x);
    for (int k = 0; k < 8; ++k) {
      if (strip.At(x, 0) == Code(model::sheet::ItemX(k), model::sheet::ItemY(k))) {
        if (static_cast<int>(items.size()) <= k) items.resize(k + 1, -1);
        items[k] = x;
      }
    }
  }
  EXPECT_EQ(icons, c.iconXs);
  EXPECT_EQ(items, c.itemXs);
  EXPECT_EQ(strip.At(100, 40), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripTest,
    ::testing::Values(StripCase{1, 1, {}, {416}}, StripCase{3, 1, {0, 32}, {416}},
                      StripCase{3, 8, {0, 32}, {416, 384, 352, 320, 288, 256, 224, 192}},
                      StripCase{3, 12, {0, 32}, {416, 384, 352, 320, 288, 256, 224, 192}},
                      // The seventh icon shares x = 192 with the eighth item, which covers it.
                      StripCase{8, 8, {0, 32, 64, 96, 128, 160},
                                {416, 384, 352, 320, 288, 256, 224, 192}}));

}  // namespace
}  // namespace glumpo

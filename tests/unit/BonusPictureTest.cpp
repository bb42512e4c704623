// The bonus item and its popup past the eighth level, drawn from the build's sheet onto the
// real maze: a picture where the sheet holds one, nothing where the formulas point outside it,
// and never a black box that the maze does not have.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "model/SheetMap.h"

namespace glumpo {
namespace {

struct BonusCase {
  int level;
  bool enhanced;
};
void PrintTo(const BonusCase& c, std::ostream* out) {
  *out << "level " << c.level << (c.enhanced ? " enhanced" : " classic");
}

class BonusPictureTest : public ::testing::TestWithParam<BonusCase> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(testing::BuildFolder() / "glumpopics.jpg")) {
      GTEST_SKIP() << "needs the build's artwork";
    }
    frontend::Game& g = *t;
    g.Settings.Enhanced = GetParam().enhanced ? model::kTrue : model::kFalse;
    g.Settings.Speed = 1;
    presentation::LoadPicture(g, g.Win.pctTiles, "glumpopics.jpg", true);
    g.Player.Level = static_cast<std::int16_t>(GetParam().level);
    g.Player.Lives = 3;
    presentation::BuildMaze(g);
  }
  // Pixels of the block that are black on the screen but not in `under`.
  int NewBlack(const presentation::Surface& under, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        n += (t->Screen().At(x, y) & 0xFFFFFF) == 0 && (under.At(x, y) & 0xFFFFFF) != 0;
    return n;
  }
  int Changed(const presentation::Surface& under, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        n += t->Screen().At(x, y) != under.At(x, y);
    return n;
  }
  testing::TestGame t{testing::BuildFolder()};
};

TEST_P(BonusPictureTest, ItemShowsAPictureAndNoBlackBox) {
  frontend::Game& g = *t;
  g.Player.BonusClock = 1999;
  play::BonusRemovalStep(g);
  play::BonusAppearanceStep(g);
  ASSERT_EQ(g.Player.BonusShown, model::kTrue);
  const int black = NewBlack(g.Picture(), 216, 264, 32, 32);
  const int drawn = Changed(g.Picture(), 216, 264, 32, 32);
  std::printf("level %d: the item changes %d pixels of the maze, %d of them to black\n",
              GetParam().level, drawn, black);
  EXPECT_EQ(black, 0);
  // Levels 13 to 28 have pictures of their own below the first rows of the sheet.
  if (GetParam().level >= 13 && GetParam().level <= 28) {
    EXPECT_GT(drawn, 200);
  }
}

TEST_P(BonusPictureTest, PopupShowsWhatTheSheetHoldsAndNoBlackBox) {
  frontend::Game& g = *t;
  model::ScorePopup& popup = g.Popups[4];
  popup.X = 216;
  popup.Y = 250;  // over the bottom wall of the ghost house
  popup.Frames = 40;
  popup.RiseTimer = 2;
  popup.SrcX = static_cast<std::int16_t>(32 * (GetParam().level - 1));
  presentation::DrawSprites(g);
  const int black = NewBlack(g.WithDots(), 216, 250, 32, model::sheet::kPopupHeight);
  std::printf("level %d: the popup turns %d pixels black\n", GetParam().level, black);
  EXPECT_EQ(black, 0);
  if (popup.SrcX >= model::sheet::kWidth) {
    EXPECT_EQ(Changed(g.WithDots(), 216, 250, 32, model::sheet::kPopupHeight), 0)
        << "a popup cut from outside the sheet draws nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(PastTheEighth, BonusPictureTest,
                         ::testing::Values(BonusCase{13, true}, BonusCase{17, true},
                                           BonusCase{20, true}, BonusCase{28, true},
                                           BonusCase{29, true}, BonusCase{13, false},
                                           BonusCase{17, false}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.enhanced ? "Enhanced" : "Classic");
                         });

}  // namespace
}  // namespace glumpo

// The bonus item: its value, the eating range, and its cycle of appearance and removal.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace glumpo {
namespace {

class BonusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::BuildMazeCells(g());
    g().Player.Level = 1;
    g().Player.Lives = 3;
  }
  frontend::Game& g() { return *t; }
  // One frame's bonus steps, in the play loop's order.
  void Frame() {
    play::BonusEatingTest(g());
    play::BonusRemovalStep(g());
    play::BonusAppearanceStep(g());
  }
  testing::TestGame t;
};

TEST(BonusValueTest, DoublesPerLevelAndStopsAtTheLargestThatFits) {
  const std::pair<int, std::int32_t> cases[] = {
      {1, 100}, {2, 200}, {5, 1600}, {8, 12800}, {25, 1677721600}, {26, 1677721600},
      {300, 1677721600}};
  for (const auto& [level, value] : cases) EXPECT_EQ(play::BonusValue(level), value) << level;
}

TEST_F(BonusTest, EatenOnlyOnItsRowWithinFifteenPixels) {
  for (int speed : {1, 2, 4}) {
    g().Settings.Speed = static_cast<std::int16_t>(speed);
    for (int x = 210; x <= 254; ++x) {
      for (int y : {279, 280, 281}) {
        g().Player.BonusShown = model::kTrue;
        g().Player.BonusCleared = model::kFalse;
        g().Player.X = static_cast<std::int16_t>(x);
        g().Player.Y = static_cast<std::int16_t>(y);
        g().Player.Score = 0;
        play::BonusEatingTest(g());
        const bool eats = y == 280 && x >= 217 && x <= 247;
        ASSERT_EQ(g().Player.Score == 100, eats) << x << "," << y << " speed " << speed;
        ASSERT_EQ(g().Player.BonusShown == 0, eats);
      }
    }
  }
  EXPECT_EQ(g().Popups[4].Frames, 40);
  EXPECT_EQ(g().Popups[4].SrcX, 0);
}

class BonusCycleTest : public BonusTest, public ::testing::WithParamInterface<int> {};

TEST_P(BonusCycleTest, DrawnRemovedAndDrawnAgain) {
  const int speed = GetParam();
  g().Settings.Speed = static_cast<std::int16_t>(speed);
  g().Player.X = 24;
  g().Player.Y = 24;
  std::vector<int> shownAt, clearedAt;
  for (int frame = 1; frame <= 12000 / speed; ++frame) {
    const model::Flag shown = g().Player.BonusShown, cleared = g().Player.BonusCleared;
    Frame();
    if (g().Player.BonusShown != shown || (g().Player.BonusCleared == 0 && cleared != 0))
      shownAt.push_back(frame);
    if (g().Player.BonusCleared != 0 && cleared == 0) clearedAt.push_back(frame);
  }
  // The clock becomes 2000/speed in frame 2000/speed; the frame that begins with 4000/speed is
  // frame 4000/speed + 1.
  ASSERT_GE(shownAt.size(), 2u);
  EXPECT_EQ(shownAt[0], 2000 / speed);
  EXPECT_EQ(clearedAt[0], 4000 / speed + 1);
  EXPECT_EQ(shownAt[1] - shownAt[0], 5000 / speed);
  EXPECT_EQ(clearedAt[1] - clearedAt[0], 5000 / speed);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BonusCycleTest, ::testing::Values(1, 2, 4));

TEST_F(BonusTest, EatenItemIsRemovedInTheSameFrameAndNotDrawnAgainThisCycle) {
  g().Player.BonusClock = 1999;
  g().Player.X = 232;
  g().Player.Y = 280;
  Frame();  // drawn now; eaten in the next frame
  EXPECT_EQ(g().Player.BonusShown, model::kTrue);
  g().Player.Score = 0;
  Frame();
  EXPECT_EQ(g().Player.Score, 100);
  EXPECT_EQ(g().Player.BonusShown, 0);
  EXPECT_EQ(g().Player.BonusCleared, model::kTrue);
  for (int i = 0; i < 2500; ++i) Frame();
  EXPECT_EQ(g().Player.Score, 100);
}

TEST_F(BonusTest, AfterTheTimeoutNothingIsEaten) {
  g().Player.BonusClock = 3999;
  g().Player.BonusShown = model::kTrue;
  g().Player.X = 24;
  g().Player.Y = 24;
  Frame();
  Frame();
  EXPECT_EQ(g().Player.BonusCleared, model::kTrue);
  g().Player.X = 232;
  g().Player.Y = 280;
  g().Player.Score = 0;
  Frame();
  EXPECT_EQ(g().Player.Score, 0);
}

TEST_F(BonusTest, ALevelClearedWhileShownLetsTheNextLevelsValueBeEaten) {
  g().Player.BonusShown = model::kTrue;
  g().Player.BonusCleared = model::kFalse;
  g().Player.BonusClock = 0;  // a cleared level resets only the clock
  g().Player.Level = 2;
  g().Player.X = 232;
  g().Player.Y = 280;
  g().Player.Score = 0;
  Frame();
  EXPECT_EQ(g().Player.Score, 200);
  EXPECT_EQ(g().Popups[4].SrcX, 32);
  EXPECT_EQ(g().Sound.LastSound, 2);
}

}  // namespace
}  // namespace glumpo

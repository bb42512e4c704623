// Contact between the muncher and the ghosts, and the score with its extra lives.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace glumpo {
namespace {

class ContactTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::BuildMazeCells(g());
    model::PlaceActors(g());
    g().Player.Lives = 3;
    g().Player.Level = 1;
    // Ghosts far apart on row 1 unless a test places them.
    for (int i = 1; i <= 4; ++i) Put(i, 24 + 64 * i, 24, 0);
    g().Player.X = 224;
    g().Player.Y = 376;
  }
  frontend::Game& g() { return *t; }
  void Put(int i, int x, int y, int fright) {
    model::GhostState& ghost = g().Ghosts[i];
    ghost.X = static_cast<std::int16_t>(x);
    ghost.Y = static_cast<std::int16_t>(y);
    ghost.Outside = model::kTrue;
    ghost.FrightTimer = static_cast<std::int16_t>(fright);
  }
  testing::TestGame t;
};

struct TouchCase {
  int dx, dy;
  bool touches;
};
class TouchTest : public ContactTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchTest, TouchesOnlyInLine) {
  Put(1, 224 + GetParam().dx, 376 + GetParam().dy, 0);
  play::CheckContacts(g());
  EXPECT_EQ(g().Player.Died != 0, GetParam().touches);
}

INSTANTIATE_TEST_SUITE_P(Distances, TouchTest,
                         ::testing::Values(TouchCase{15, 0, true}, TouchCase{-15, 0, true},
                                           TouchCase{16, 0, false}, TouchCase{0, 15, true},
                                           TouchCase{0, -16, false}, TouchCase{1, 1, false},
                                           TouchCase{0, 0, true}));

TEST_F(ContactTest, NoContactAcrossTheTunnelWrap) {
  g().Player.X = 16;
  g().Player.Y = 232;
  Put(1, 431, 232, 0);
  play::CheckContacts(g());
  EXPECT_EQ(g().Player.Died, 0);
}

TEST_F(ContactTest, TwoFrightenedGhostsScoreTheChainInOrder) {
  Put(2, 230, 376, 100);
  Put(3, 220, 376, 100);
  g().Player.Score = 0;
  play::CheckContacts(g());
  EXPECT_EQ(g().Player.Score, 600);
  EXPECT_EQ(g().Player.GhostChain, 2);
  EXPECT_EQ(g().Popups[0].Frames, 40);
  EXPECT_EQ(g().Popups[1].Frames, 40);
  EXPECT_EQ(g().Popups[0].X, 208);
  EXPECT_EQ(g().Popups[0].Y, 352);
  EXPECT_EQ(g().Popups[1].X, 208);
  for (int i : {2, 3}) {
    EXPECT_EQ(g().Ghosts[i].Eaten, model::kTrue);
    EXPECT_EQ(g().Ghosts[i].FrightTimer, 0);
    EXPECT_EQ(g().Ghosts[i].Stride, 2);
    EXPECT_EQ(g().Sprites[i].SrcX, 160);
  }
  EXPECT_EQ(g().Player.Died, 0);
}

TEST_F(ContactTest, ACatchAndAnEatenGhostInEitherOrder) {
  for (bool chaserFirst : {true, false}) {
    SetUp();
    t.os.AdvanceTo(t.os.Now() + 5000);
    g().Player.Score = 0;
    g().Player.Died = 0;
    g().Player.GhostChain = 0;
    Put(chaserFirst ? 1 : 2, 224, 380, 0);
    Put(chaserFirst ? 2 : 1, 224, 372, 100);
    const std::int32_t before = t.os.Now();
    play::CheckContacts(g());
    EXPECT_EQ(g().Player.Died, model::kTrue);
    EXPECT_EQ(g().Player.Score, 200);
    EXPECT_EQ(g().Ghosts[chaserFirst ? 2 : 1].Eaten, model::kTrue);
    // The death animation: sixteen images of 55 ms.
    EXPECT_EQ(t.os.Now() - before, 16 * 55);
    EXPECT_EQ(g().Sound.LastSound, chaserFirst ? 3 : 4);
  }
}

TEST_F(ContactTest, TwoChasersMakeOneCatchAndEyesDoNothing) {
  Put(1, 224, 380, 0);
  Put(2, 224, 372, 0);
  Put(3, 230, 376, 0);
  g().Ghosts[3].Eaten = model::kTrue;
  const std::int32_t before = t.os.Now();
  play::CheckContacts(g());
  EXPECT_EQ(t.os.Now() - before, 16 * 55);  // one animation
  EXPECT_EQ(g().Sprites[3].SrcX, 160);
}

struct AlignCase {
  int speed, x, expectedX, expectedStride;
};
class AlignTest : public ContactTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, AnEatenGhostLandsOnItsNewStride) {
  const AlignCase& c = GetParam();
  g().Settings.Speed = static_cast<std::int16_t>(c.speed);
  g().Player.X = static_cast<std::int16_t>(c.x + 3);
  g().Player.Y = 232;
  Put(1, c.x, 232, 10);
  g().Ghosts[1].Stride = static_cast<std::int16_t>(c.speed);
  g().Ghosts[1].Step = static_cast<std::int16_t>((c.x - 8) % 16);
  play::CheckContacts(g());
  EXPECT_EQ(g().Ghosts[1].X, c.expectedX);
  EXPECT_EQ(g().Ghosts[1].Stride, c.expectedStride);
  EXPECT_EQ(g().Ghosts[1].Step, (c.expectedX - 8) % 16);
  EXPECT_EQ(g().Ghosts[1].Y, 232 & ~(c.expectedStride - 1));
}

INSTANTIATE_TEST_SUITE_P(Masks, AlignTest,
                         ::testing::Values(AlignCase{4, 228, 224, 8}, AlignCase{1, 229, 228, 2},
                                           AlignCase{2, 230, 228, 4}));

struct ScoreCase {
  int before, points, livesAdded;
  const char* label;
};
class AddScoreTest : public ContactTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(AddScoreTest, ThresholdsAndLabel) {
  const ScoreCase& c = GetParam();
  g().Player.Score = c.before;
  play::AddScore(g(), c.points);
  EXPECT_EQ(g().Player.Lives, 3 + c.livesAdded);
  EXPECT_EQ(g().Win.lblScore[0].caption, c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddScoreTest,
    ::testing::Values(ScoreCase{9990, 10, 1, "10000"}, ScoreCase{9000, 12800, 2, "21800"},
                      ScoreCase{10000, 0, 0, "10000"}, ScoreCase{0, 0, 0, "00"},
                      ScoreCase{0, 10, 0, "10"}, ScoreCase{159990, 50, 1, "160040"},
                      ScoreCase{160040, 200000, 0, "360040"},
                      ScoreCase{2147483600, 1000, 0, "2147483647"}));

TEST_F(ContactTest, HighScoreFollowsOnlyAHigherScore) {
  g().Settings.HighScore = 1000;
  g().Win.SetCaption(g().Win.lblHiscore, "1000");
  g().Player.Score = 990;
  play::AddScore(g(), 10);
  EXPECT_EQ(g().Settings.HighScore, 1000);
  play::AddScore(g(), 10);
  EXPECT_EQ(g().Settings.HighScore, 1010);
  EXPECT_EQ(g().Win.lblHiscore.caption, "1010");
  g().Settings.CurrentPlayer = 1;
  play::AddScore(g(), 0);
  EXPECT_EQ(g().Win.lblScore[1].caption, "1010");
}

}  // namespace
}  // namespace glumpo

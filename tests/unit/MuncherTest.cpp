// The muncher: steering, pause, eating the tile ahead, fright, the tunnel wrap and the mouth.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace glumpo {
namespace {

using namespace platform::vk;

class MuncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presentation::BuildMaze(g());
    presentation::ResetActors(g());
    g().Player.Level = 1;
  }
  frontend::Game& g() { return *t; }
  void Place(int x, int y, int direction, int step) {
    g().Player.X = static_cast<std::int16_t>(x);
    g().Player.Y = static_cast<std::int16_t>(y);
    g().Player.Direction = direction;
    g().Player.Step = static_cast<std::int16_t>(step);
  }
  void Hold(std::initializer_list<int> keys) {
    for (int k : keys) t.os.KeyDown(t.os.Now(), k);
  }
  void Release(std::initializer_list<int> keys) {
    for (int k : keys) t.os.KeyUp(t.os.Now(), k);
  }
  testing::TestGame t;
};

struct SteerCase {
  std::vector<int> keys;
  int expected;
};

class SteeringTest : public MuncherTest, public ::testing::WithParamInterface<SteerCase> {};

// The junction at row 5, column 6 is open on every side.
TEST_P(SteeringTest, LastPassingTestWinsAtAJunction) {
  Place(6 * 16 + 8, 5 * 16 + 8, model::kUp, 0);
  for (int k : GetParam().keys) t.os.KeyDown(0, k);
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.Direction, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Precedence, SteeringTest,
                         ::testing::Values(SteerCase{{kLeft, kRight}, model::kRight},
                                           SteerCase{{kUp, kDown}, model::kDown},
                                           SteerCase{{kUp, kLeft}, model::kLeft},
                                           SteerCase{{kUp, kDown, kLeft, kRight}, model::kRight},
                                           SteerCase{{kDown}, model::kDown},
                                           SteerCase{{}, model::kUp}));

TEST_F(MuncherTest, SteersOnlyOnATileCentreAndNeverIntoAWall) {
  // Between centres on row 5 the up key does nothing, the reversal included.
  Place(105, 88, model::kRight, 1);
  Hold({kUp, kLeft});
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.Direction, model::kRight);
  EXPECT_EQ(g().Player.X, 106);
  Release({kUp, kLeft});
  // On row 1, column 2 there is a wall above: up is refused, the muncher goes on.
  Place(2 * 16 + 8, 1 * 16 + 8, model::kRight, 0);
  Hold({kUp});
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.Direction, model::kRight);
}

TEST_F(MuncherTest, EatsTheDotAheadFromTheCentreBeforeIt) {
  // Standing on (row 1, column 1) facing right, the dot of column 2 is eaten before moving.
  Place(24, 24, model::kRight, 0);
  g().Player.Score = 0;
  play::MoveMuncher(g());
  EXPECT_EQ(g().Maze[1][2].Content, model::kEmpty);
  EXPECT_EQ(g().Maze[1][1].Content, model::kDot);
  EXPECT_EQ(g().Player.DotsLeft, 243);
  EXPECT_EQ(g().Player.Score, 10);
  EXPECT_EQ(g().Player.AteDot, model::kTrue);
  EXPECT_EQ(g().Player.X, 25);
  EXPECT_EQ(g().Win.lblScore[0].caption, "10");
  // Off centre nothing is eaten and the flag drops again.
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.AteDot, model::kFalse);
  EXPECT_EQ(g().Player.DotsLeft, 243);
}

TEST_F(MuncherTest, FacingAWallItStaysAndItsMouthKeepsMoving) {
  Place(24, 24, model::kUp, 0);
  for (int i = 0; i < 5; ++i) play::MoveMuncher(g());
  EXPECT_EQ(g().Player.X, 24);
  EXPECT_EQ(g().Player.Y, 24);
  EXPECT_EQ(g().Player.MouthFrame, 1);
}

struct FrightCase {
  int level, speed, expected;
};

class FrightTest : public MuncherTest, public ::testing::WithParamInterface<FrightCase> {};

TEST_P(FrightTest, APowerPillFrightensAndReversesTheGhostsOutside) {
  const FrightCase& c = GetParam();
  g().Player.Level = static_cast<std::int16_t>(c.level);
  g().Settings.Speed = static_cast<std::int16_t>(c.speed);
  g().Player.Stride = static_cast<std::int16_t>(c.speed);
  // Ghost 1 outside, ghost 2 outside but eaten, ghosts 3 and 4 in the house.
  g().Ghosts[1].Outside = model::kTrue;
  g().Ghosts[1].Direction = model::kLeft;
  g().Ghosts[1].FrightTimer = 3;  // already frightened: a fresh time
  g().Ghosts[2].Outside = model::kTrue;
  g().Ghosts[2].Eaten = model::kTrue;
  g().Ghosts[2].Direction = model::kUp;
  g().Player.GhostChain = 3;
  // On (row 4, column 1) facing up, the pill of (3, 1) is ahead.
  Place(24, 4 * 16 + 8, model::kUp, 0);
  play::MoveMuncher(g());
  EXPECT_EQ(g().Maze[3][1].Content, model::kEmpty);
  EXPECT_EQ(g().Player.Score, 50);
  EXPECT_EQ(g().Player.GhostChain, 0);
  EXPECT_EQ(g().Ghosts[1].FrightTimer, c.expected);
  EXPECT_EQ(g().Ghosts[1].Direction, model::kRight);
  EXPECT_EQ(g().Ghosts[2].FrightTimer, 0);
  EXPECT_EQ(g().Ghosts[2].Direction, model::kUp);
  EXPECT_EQ(g().Ghosts[3].FrightTimer, 0);
  EXPECT_EQ(g().Ghosts[3].Direction, model::kDown);
}

INSTANTIATE_TEST_SUITE_P(Table, FrightTest,
                         ::testing::Values(FrightCase{1, 1, 950}, FrightCase{1, 2, 475},
                                           FrightCase{1, 4, 238}, FrightCase{3, 4, 212},
                                           FrightCase{20, 1, 0}, FrightCase{21, 2, -25}));

TEST_F(MuncherTest, PauseTogglesOncePerPressAndSteeringStillWorks) {
  Place(6 * 16 + 8, 5 * 16 + 8, model::kLeft, 0);
  t.os.KeyDown(0, kP);
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.Paused, model::kTrue);
  EXPECT_EQ(g().Win.lblReady.caption, "PAUSED!");
  // Held: no new press, still paused; the arrow steers but nothing moves.
  t.os.KeyDown(10, kDown);
  t.os.AdvanceTo(10);
  for (int i = 0; i < 3; ++i) play::MoveMuncher(g());
  EXPECT_EQ(g().Player.Paused, model::kTrue);
  EXPECT_EQ(g().Player.Direction, model::kDown);
  EXPECT_EQ(g().Player.X, 6 * 16 + 8);
  EXPECT_EQ(g().Player.MouthTimer, 0);  // a paused call stops before the mouth
  // A press that starts and ends between two polls still counts as pressed since the last
  // poll, but it is not down now: missed.
  t.os.KeyUp(20, kP);
  t.os.KeyDown(30, kP);
  t.os.KeyUp(40, kP);
  t.os.AdvanceTo(50);
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.Paused, model::kTrue);
  // A new press resumes; the muncher sets off downwards.
  t.os.KeyDown(60, kP);
  t.os.AdvanceTo(60);
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.Paused, model::kFalse);
  EXPECT_EQ(g().Win.lblReady.caption, "");
  EXPECT_EQ(g().Player.Y, 5 * 16 + 9);
}

struct WrapCase {
  int x, direction, step, speed, expectedX, expectedStep;
};

class TunnelTest : public MuncherTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TunnelTest, WrapsThroughTheTunnel) {
  const WrapCase& c = GetParam();
  g().Player.Stride = static_cast<std::int16_t>(c.speed);
  Place(c.x, 14 * 16 + 8, c.direction, c.step);
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.X, c.expectedX);
  EXPECT_EQ(g().Player.Step, c.expectedStep);
}

INSTANTIATE_TEST_SUITE_P(Ends, TunnelTest,
                         ::testing::Values(WrapCase{431, model::kRight, 7, 1, 16, 8},
                                           WrapCase{16, model::kLeft, 8, 1, 431, 7},
                                           WrapCase{428, model::kRight, 4, 4, 16, 8},
                                           WrapCase{20, model::kLeft, 12, 4, 16, 8},
                                           WrapCase{16, model::kLeft, 8, 4, 428, 4}));

TEST_F(MuncherTest, MouthCycleOfThirtyCalls) {
  Place(24, 24, model::kUp, 0);  // against a wall, so only the mouth moves
  std::vector<int> seen;
  for (int call = 0; call < 40; ++call) {
    play::MoveMuncher(g());
    seen.push_back(g().Sprites[0].SrcY / 32);
  }
  std::vector<int> expected(4, 0);
  for (int frame : {1, 2, 3, 2, 1, 0, 1, 2}) expected.insert(expected.end(), 5, frame);
  expected.resize(40);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(g().Sprites[0].SrcX, 256);
  EXPECT_EQ(g().Sprites[0].X, 8);
}

TEST_F(MuncherTest, FreshStartIsClearedByTheFirstCall) {
  g().Player.FreshStart = model::kTrue;
  play::MoveMuncher(g());
  EXPECT_EQ(g().Player.FreshStart, model::kFalse);
}

}  // namespace
}  // namespace glumpo

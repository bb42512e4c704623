// The ghosts: leaving the house, choosing directions, holding, the wrap and the eyes' way home.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "model/Arithmetic.h"

namespace glumpo {
namespace {

class GhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::BuildMazeCells(g());
    model::PlaceActors(g());
  }
  frontend::Game& g() { return *t; }
  model::GhostState& Ghost(int i) { return g().Ghosts[i]; }
  void PlaceGhost(int i, int x, int y, int direction, int step) {
    Ghost(i).X = static_cast<std::int16_t>(x);
    Ghost(i).Y = static_cast<std::int16_t>(y);
    Ghost(i).Direction = direction;
    Ghost(i).Step = static_cast<std::int16_t>(step);
    Ghost(i).Outside = model::kTrue;
  }
  // Parks the other ghosts far away in the house so they stay out of the way.
  void OnlyGhost(int i) {
    for (int k = 1; k <= 4; ++k) {
      if (k != i) {
        Ghost(k).Outside = model::kTrue;
        Ghost(k).X = 24;
        Ghost(k).Y = 24;
        Ghost(k).Step = 4;
      }
    }
  }
  testing::TestGame t;
};

struct ExitCase {
  int speed;
  std::array<int, 5> calls;  // by ghost, 1..4
  int extraEvery;            // mix in an extra call every N calls (0: none)
};

class HouseExitTest : public GhostTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(HouseExitTest, GhostsLeaveInTheirCalls) {
  const ExitCase& c = GetParam();
  g().Settings.Speed = static_cast<std::int16_t>(c.speed);
  model::PlaceActors(g());
  std::array<int, 5> left{};
  for (int call = 1; call <= 400; ++call) {
    const bool extra = c.extraEvery > 0 && call % c.extraEvery == 0;
    play::MoveGhosts(g(), extra);
    for (int i = 1; i <= 4; ++i) {
      if (left[i] == 0 && Ghost(i).Outside == model::kTrue) left[i] = call;
    }
  }
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(left[i], c.calls[i]) << "ghost " << i;
}

INSTANTIATE_TEST_SUITE_P(
    BySpeed, HouseExitTest,
    ::testing::Values(ExitCase{1, {0, 1, 201, 89, 313}, 0}, ExitCase{2, {0, 1, 101, 45, 157}, 0},
                      ExitCase{4, {0, 1, 51, 23, 79}, 0}, ExitCase{1, {0, 1, 201, 89, 313}, 3},
                      ExitCase{4, {0, 1, 51, 23, 79}, 2}));

TEST_F(GhostTest, LeavingTakesASideFromTheSharedGenerator) {
  model::Random copy = g().Rng;
  play::MoveGhosts(g(), false);
  const int side = static_cast<int>(model::RoundHalfEven(2.0 + copy.Next()));
  EXPECT_EQ(Ghost(1).Direction, side);
  EXPECT_EQ(Ghost(1).Step, (8 + (side == model::kLeft ? -1 : 1) + 16) % 16);
  EXPECT_EQ(g().Rng.State(), copy.State());
}

struct ChoiceCase {
  const char* name;
  int ghost;
  int gx, gy, direction;      // ghost centre and direction, on a turn cell
  int mx, my, mdirection;     // the muncher
  int fright;
  bool eaten;
  int expected;
};

class ChoiceTest : public GhostTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, ChoosesOnATurnCell) {
  const ChoiceCase& c = GetParam();
  OnlyGhost(c.ghost);
  PlaceGhost(c.ghost, c.gx, c.gy, c.direction, 0);
  Ghost(c.ghost).FrightTimer = static_cast<std::int16_t>(c.fright);
  Ghost(c.ghost).Eaten = model::AsFlag(c.eaten);
  Ghost(c.ghost).HalfStep = 0;  // moves in this call even when frightened
  g().Player.X = static_cast<std::int16_t>(c.mx);
  g().Player.Y = static_cast<std::int16_t>(c.my);
  g().Player.Direction = c.mdirection;
  ASSERT_NE(g().Maze[c.gy / 16][c.gx / 16].Turn, 0);
  play::MoveGhosts(g(), false);
  EXPECT_EQ(Ghost(c.ghost).Direction, c.expected);
}

constexpr int C(int tile) { return 16 * tile + 8; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceTest,
    ::testing::Values(
        // (row 5, column 6) is open on all sides. Target up and to the right: right wins.
        ChoiceCase{"DiagonalTurnsHorizontal", 1, C(6), C(5), model::kUp, C(9), C(1), 0, 0, false,
                   model::kRight},
        // Moving right, target straight behind on the same row: down when open.
        ChoiceCase{"BehindTurnsDown", 1, C(6), C(5), model::kRight, C(1), C(5), 0, 0, false,
                   model::kDown},
        // (row 1, column 6): open left, right and down. Target behind on the row, down open.
        ChoiceCase{"BehindOnlyDown", 1, C(6), C(1), model::kRight, C(1), C(1), 0, 0, false,
                   model::kDown},
        // (row 29, column 12): open up, left and right. Moving left, target behind: up.
        ChoiceCase{"BehindUpWhenNoDown", 1, C(12), C(29), model::kLeft, C(20), C(29), 0, 0,
                   false, model::kUp},
        // A frightened ghost turns away from its target.
        ChoiceCase{"FrightenedFlees", 1, C(6), C(5), model::kUp, C(9), C(5), 0, 100, false,
                   model::kLeft},
        // Eyes head for the home tile (column 14, row 11).
        ChoiceCase{"EyesGoHome", 1, C(6), C(5), model::kUp, C(1), C(29), 0, 0, true,
                   model::kRight},
        // Ghost 2, four tiles from a muncher at (column 10, row 20) facing up, aims at (10, 16):
        // up; aiming at the muncher itself it would turn down.
        ChoiceCase{"LookAheadUp", 2, C(6), C(20), model::kLeft, C(10), C(20), model::kUp, 0,
                   false, model::kUp},
        // Facing left the target is (6, 20), straight up from (6, 23); the muncher's own tile
        // would turn it right.
        ChoiceCase{"LookAheadLeft", 2, C(6), C(23), model::kUp, C(10), C(20), model::kLeft, 0,
                   false, model::kUp},
        // Within two tiles ghost 2 aims at the muncher, not ahead of it.
        ChoiceCase{"WithinThreshold", 2, C(12), C(20), model::kDown, C(10), C(20), model::kRight,
                   0, false, model::kLeft}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

struct HoldCase {
  int x, y, fright, halfStepBefore;
  bool extra;
  bool moves;
};

class HoldTest : public GhostTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, HeldOrMoved) {
  const HoldCase& c = GetParam();
  OnlyGhost(1);
  PlaceGhost(1, c.x, c.y, model::kLeft, 5);  // off centre: no decision
  Ghost(1).FrightTimer = static_cast<std::int16_t>(c.fright);
  Ghost(1).HalfStep = static_cast<std::int16_t>(c.halfStepBefore);
  g().Player.X = 400;
  g().Player.Y = 400;
  play::MoveGhosts(g(), c.extra);
  EXPECT_EQ(Ghost(1).X != c.x, c.moves);
  EXPECT_EQ(Ghost(1).HalfStep, 1 - c.halfStepBefore);
  EXPECT_EQ(Ghost(1).FrightTimer, c.fright > 0 ? c.fright - 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, HoldTest,
    ::testing::Values(HoldCase{59, 232, 0, 1, false, false}, HoldCase{60, 232, 0, 1, false, true},
                      HoldCase{377, 232, 0, 1, false, false},
                      HoldCase{376, 232, 0, 1, false, true},
                      HoldCase{59, 232, 0, 0, false, true},  // HalfStep becomes 1: moves
                      HoldCase{100, 232, 10, 1, false, false},
                      HoldCase{100, 232, 10, 0, false, true},
                      HoldCase{100, 232, 10, 0, true, false},  // extra: not level with muncher
                      HoldCase{100, 232, 0, 0, true, false}));

TEST_F(GhostTest, AnExtraCallMovesAGhostLevelWithTheMuncher) {
  OnlyGhost(1);
  PlaceGhost(1, 100, 232, model::kLeft, 12);
  g().Player.X = 300;
  g().Player.Y = 232;
  play::MoveGhosts(g(), true);
  EXPECT_EQ(Ghost(1).X, 99);
}

struct WrapCase {
  int x, direction, stride, expected;
};
class GhostWrapTest : public GhostTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(GhostWrapTest, Wraps) {
  const WrapCase& c = GetParam();
  OnlyGhost(1);
  PlaceGhost(1, c.x, 232, c.direction, 7);
  Ghost(1).Stride = static_cast<std::int16_t>(c.stride);
  Ghost(1).HalfStep = 0;  // becomes 1: not held in the tunnel zone
  play::MoveGhosts(g(), false);
  EXPECT_EQ(Ghost(1).X, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ends, GhostWrapTest,
                         ::testing::Values(WrapCase{431, model::kRight, 1, 16},
                                           WrapCase{16, model::kLeft, 4, 428},
                                           WrapCase{16, model::kLeft, 1, 431}));

TEST_F(GhostTest, EyesEnterAtTheDoorAndLeaveEightyCallsLaterOverSpeed) {
  for (int speed : {1, 2, 4}) {
    g().Settings.Speed = static_cast<std::int16_t>(speed);
    OnlyGhost(1);
    PlaceGhost(1, 224, 184, model::kLeft, 8);
    Ghost(1).Eaten = model::kTrue;
    Ghost(1).Stride = static_cast<std::int16_t>(2 * speed);
    Ghost(1).CentreVisits = 2;
    play::MoveGhosts(g(), false);  // call E
    EXPECT_EQ(Ghost(1).Outside, 0);
    EXPECT_EQ(Ghost(1).Stride, speed);
    EXPECT_EQ(Ghost(1).Y, 184 + speed);
    int cleared = 0, left = 0;
    for (int call = 1; call <= 200 && left == 0; ++call) {
      play::MoveGhosts(g(), false);
      if (cleared == 0 && Ghost(1).Eaten == 0) cleared = call;
      if (Ghost(1).Outside == model::kTrue) left = call;
    }
    EXPECT_EQ(cleared, 40 / speed) << speed;
    EXPECT_EQ(left, 80 / speed) << speed;
  }
}

TEST_F(GhostTest, ANormalGhostPassesTheDoorPoint) {
  OnlyGhost(1);
  PlaceGhost(1, 225, 184, model::kLeft, 9);
  play::MoveGhosts(g(), false);
  play::MoveGhosts(g(), false);
  EXPECT_EQ(Ghost(1).X, 223);
  EXPECT_EQ(Ghost(1).Outside, model::kTrue);
}

TEST_F(GhostTest, SpriteSlotsRecordTheEraseCornerAndTheImage) {
  play::MoveGhosts(g(), false);
  EXPECT_EQ(g().Sprites[3].DrawnX, 224 - 16);
  EXPECT_EQ(g().Sprites[3].DrawnY, 240 - 16);
  EXPECT_EQ(g().Sprites[3].X, Ghost(3).X - 16);
  EXPECT_EQ(g().Sprites[3].SrcX, 64);
  EXPECT_EQ(g().Sprites[3].SrcY, 32 * Ghost(3).Direction);
}

TEST_F(GhostTest, AnExtraCallKeepsTheEraseCornerOfTheRegularOne) {
  // Nothing is drawn between the two calls of a frame, so the ghost is still on the screen
  // where the regular call found it; ghost 3 moves in the house in both calls.
  play::MoveGhosts(g(), false);
  const int drawnY = g().Sprites[3].DrawnY;
  play::MoveGhosts(g(), true);
  EXPECT_EQ(g().Sprites[3].DrawnX, 224 - 16);
  EXPECT_EQ(g().Sprites[3].DrawnY, drawnY);
  EXPECT_NE(g().Sprites[3].Y, drawnY);
}

}  // namespace
}  // namespace glumpo

// The maze build, its open and turn flags, the board swap and the actors' start places.
#include <gtest/gtest.h>

#include <cstring>

#include "TestGame.h"

namespace glumpo {
namespace {

using model::kFalse;
using model::kTrue;

struct CellCase {
  int row, column;
  model::Flag turn, up, down, left, right;
  std::int16_t content;
};

class MazeCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(MazeCellTest, FlagsAndContent) {
  model::GameModel m;
  model::BuildMazeCells(m);
  const CellCase& c = GetParam();
  const model::MazeCell& cell = m.Maze[c.row][c.column];
  EXPECT_EQ(cell.Turn, c.turn);
  EXPECT_EQ(cell.UpOpen, c.up);
  EXPECT_EQ(cell.DownOpen, c.down);
  EXPECT_EQ(cell.LeftOpen, c.left);
  EXPECT_EQ(cell.RightOpen, c.right);
  EXPECT_EQ(cell.Content, c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, MazeCellTest,
    ::testing::Values(
        // corner open below and right (sum 10)
        CellCase{1, 1, kTrue, kFalse, kTrue, kFalse, kTrue, 1},
        // corridor open left and right (sum 12)
        CellCase{1, 2, kFalse, kFalse, kFalse, kTrue, kTrue, 1},
        // open above, below and right (sum 11)
        CellCase{5, 1, kTrue, kTrue, kTrue, kFalse, kTrue, 1},
        // power pill in a vertical corridor
        CellCase{3, 1, kFalse, kTrue, kTrue, kFalse, kFalse, 2},
        // tunnel cells are straight corridors; the tunnel ends keep every flag false
        CellCase{14, 1, kFalse, kFalse, kFalse, kTrue, kTrue, 0},
        CellCase{14, 5, kFalse, kFalse, kFalse, kTrue, kTrue, 0},
        CellCase{14, 22, kFalse, kFalse, kFalse, kTrue, kTrue, 0},
        CellCase{14, 26, kFalse, kFalse, kFalse, kTrue, kTrue, 0},
        CellCase{14, 0, kFalse, kFalse, kFalse, kFalse, kFalse, 0},
        CellCase{14, 27, kFalse, kFalse, kFalse, kFalse, kFalse, 0},
        // walls and the rim keep their flags false
        CellCase{0, 5, kFalse, kFalse, kFalse, kFalse, kFalse, -1},
        CellCase{12, 13, kFalse, kFalse, kFalse, kFalse, kFalse, -1},
        // the muncher's start cells
        CellCase{23, 13, kFalse, kFalse, kFalse, kTrue, kTrue, 0},
        // the exit corridor above the house
        CellCase{11, 13, kFalse, kFalse, kFalse, kTrue, kTrue, 0}));

TEST(MazeTest, EveryCellOfTheGhostHouseIsATurn) {
  model::GameModel m;
  model::BuildMazeCells(m);
  for (int row = 13; row <= 15; ++row) {
    for (int column = 11; column <= 16; ++column) {
      if (m.Maze[row][column].Content != model::kWall) {
        EXPECT_EQ(m.Maze[row][column].Turn, kTrue) << row << "," << column;
      }
    }
  }
  // The room's walls are at columns 10 and 17; its inside is columns 11..16.
  EXPECT_EQ(m.Maze[14][11].Content, 0);
  EXPECT_EQ(m.Maze[14][16].Content, 0);
}

TEST(MazeTest, ABuildRestoresTheFullBoardAndTheSameFlags) {
  model::GameModel m;
  model::BuildMazeCells(m);
  EXPECT_EQ(m.Player.DotsLeft, 244);
  const model::MazeGrid first = m.Maze;
  m.Maze[1][1].Content = 0;
  m.Maze[3][26].Content = 0;
  m.Player.DotsLeft = 17;
  model::BuildMazeCells(m);
  EXPECT_EQ(m.Player.DotsLeft, 244);
  int dots = 0, pills = 0;
  for (int r = 0; r < model::kRows; ++r) {
    for (int c = 0; c < model::kColumns; ++c) {
      const model::MazeCell& a = first[r][c];
      const model::MazeCell& b = m.Maze[r][c];
      EXPECT_EQ(a.Turn, b.Turn);
      EXPECT_EQ(a.UpOpen, b.UpOpen);
      EXPECT_EQ(a.DownOpen, b.DownOpen);
      EXPECT_EQ(a.LeftOpen, b.LeftOpen);
      EXPECT_EQ(a.RightOpen, b.RightOpen);
      EXPECT_EQ(a.Content, b.Content);
      dots += b.Content == model::kDot;
      pills += b.Content == model::kPill;
    }
  }
  EXPECT_EQ(dots, 240);
  EXPECT_EQ(pills, 4);
}

TEST(MazeTest, InsideTheReachableMazeEveryOpenCellIsACorridorOrATurn) {
  model::GameModel m;
  model::BuildMazeCells(m);
  for (int r = 1; r < model::kRows - 1; ++r) {
    for (int c = 1; c < model::kColumns - 1; ++c) {
      const model::MazeCell& cell = m.Maze[r][c];
      if (cell.Content == model::kWall || cell.Turn != 0) {
        continue;
      }
      const bool vertical = cell.UpOpen != 0 && cell.DownOpen != 0 && cell.LeftOpen == 0 &&
                            cell.RightOpen == 0;
      const bool horizontal = cell.LeftOpen != 0 && cell.RightOpen != 0 && cell.UpOpen == 0 &&
                              cell.DownOpen == 0;
      const bool unreachable = (r >= 10 && r <= 18 && r != 14 && r != 13 && r != 15) &&
                               (c <= 4 || c >= 23);
      EXPECT_TRUE(vertical || horizontal || unreachable) << r << "," << c;
    }
  }
}

TEST(MazeTest, SwapBoardsTwiceLeavesBothBoards) {
  model::GameModel m;
  model::BuildMazeCells(m);
  m.Maze[5][5].OtherContent = 2;
  m.Maze[1][1].Content = 0;
  const model::MazeGrid before = m.Maze;
  model::SwapBoards(m);
  EXPECT_EQ(m.Maze[5][5].Content, 2);
  EXPECT_EQ(m.Maze[1][1].OtherContent, 0);
  EXPECT_EQ(m.Maze[1][2].OtherContent, 1);
  EXPECT_EQ(m.Maze[1][2].Content, 0);
  model::SwapBoards(m);
  for (int r = 0; r < model::kRows; ++r) {
    for (int c = 0; c < model::kColumns; ++c) {
      EXPECT_EQ(m.Maze[r][c].Content, before[r][c].Content);
      EXPECT_EQ(m.Maze[r][c].OtherContent, before[r][c].OtherContent);
    }
  }
}

TEST(StartValuesTest, TablesAndSettings) {
  model::GameModel m;
  model::SetStartValues(m);
  EXPECT_EQ(m.Dir.DirX, (std::array<std::int16_t, 4>{0, 0, -1, 1}));
  EXPECT_EQ(m.Dir.DirY, (std::array<std::int16_t, 4>{-1, 1, 0, 0}));
  EXPECT_EQ(m.Dir.DirReverse, (std::array<std::int16_t, 4>{1, 0, 3, 2}));
  EXPECT_EQ(m.Dir.DirStepSign, (std::array<std::int16_t, 4>{-1, 1, -1, 1}));
  EXPECT_EQ(m.Settings.Speed, 1);
  EXPECT_EQ(m.Settings.HighScore, 1000);
  EXPECT_EQ(m.Settings.InGame, 0);
  EXPECT_EQ(m.Popups[0].Points, 200);
  EXPECT_EQ(m.Popups[3].Points, 1600);
  EXPECT_EQ(m.Popups[4].Points, 0);
}

TEST(ResetActorsTest, StartPlacesAndTwiceIsOnce) {
  testing::TestGame t;
  frontend::Game& g = *t;
  g.Settings.Speed = 2;
  g.Ghosts[2].Eaten = kTrue;
  g.Ghosts[3].HalfStep = 1;
  g.Sprites[0].DrawnX = 77;
  g.Player.Score = 1234;
  presentation::ResetActors(g);
  EXPECT_EQ(g.Player.X, 224);
  EXPECT_EQ(g.Player.Y, 376);
  EXPECT_EQ(g.Player.Direction, 3);
  EXPECT_EQ(g.Player.Step, 8);
  EXPECT_EQ(g.Player.Stride, 2);
  EXPECT_EQ(g.Player.MouthDelta, 1);
  const int expected[5][4] = {{}, {224, 184, 3, 8}, {192, 224, 0, 8}, {224, 240, 1, 8},
                              {256, 224, 0, 0}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(g.Ghosts[i].X, expected[i][0]);
    EXPECT_EQ(g.Ghosts[i].Y, expected[i][1]);
    EXPECT_EQ(g.Ghosts[i].Direction, expected[i][2]);
    EXPECT_EQ(g.Ghosts[i].Step, expected[i][3]);
    EXPECT_EQ(g.Ghosts[i].Eaten, 0);
    EXPECT_EQ(g.Ghosts[i].Stride, 2);
    EXPECT_EQ(g.Ghosts[i].SkirtTimer, 1);
  }
  // Untouched: sprite slots, HalfStep, the rest of the player.
  EXPECT_EQ(g.Sprites[0].DrawnX, 77);
  EXPECT_EQ(g.Ghosts[3].HalfStep, 1);
  EXPECT_EQ(g.Player.Score, 1234);

  const model::PlayerState once = g.Player;
  const auto ghosts = g.Ghosts;
  presentation::ResetActors(g);
  EXPECT_EQ(std::memcmp(&once, &g.Player, sizeof once), 0);
  EXPECT_EQ(std::memcmp(&ghosts, &g.Ghosts, sizeof ghosts), 0);
}

}  // namespace
}  // namespace glumpo

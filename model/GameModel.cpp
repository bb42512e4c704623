// Start values, the maze build, the board swap and the actors' start places.
#include "model/GameModel.h"

#include <utility>

namespace glumpo::model {

void SetStartValues(GameModel& m) {
  m.Dir.DirY = {-1, 1, 0, 0};
  m.Dir.DirX = {0, 0, -1, 1};
  m.Dir.DirReverse = {1, 0, 3, 2};
  m.Dir.DirStepSign = {-1, 1, -1, 1};
  m.Settings.Speed = 1;
  m.Settings.InGame = kFalse;
  const std::array<std::int32_t, 4> points = {200, 400, 800, 1600};
  for (int i = 0; i < 4; ++i) {
    m.Popups[i].Points = points[i];
  }
  m.Settings.HighScore = 1000;
}

void BuildMazeCells(GameModel& m) {
  m.Player.DotsLeft = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      MazeCell& cell = m.Maze[row][column];
      switch (kLayout[row][column]) {
        case 'W':
          cell.Content = kWall;
          break;
        case '.':
          cell.Content = kDot;
          ++m.Player.DotsLeft;
          break;
        case 'o':
          cell.Content = kPill;
          ++m.Player.DotsLeft;
          break;
        default:  // blank cells only ever hold 0
          break;
      }
    }
  }
  for (int row = 1; row < kRows - 1; ++row) {
    for (int column = 1; column < kColumns - 1; ++column) {
      MazeCell& cell = m.Maze[row][column];
      if (cell.Content == kWall) {
        continue;
      }
      int sum = 0;
      if (m.Maze[row - 1][column].Content != kWall) {
        cell.UpOpen = kTrue;
        sum += 1;
      }
      if (m.Maze[row + 1][column].Content != kWall) {
        cell.DownOpen = kTrue;
        sum += 2;
      }
      if (m.Maze[row][column - 1].Content != kWall) {
        cell.LeftOpen = kTrue;
        sum += 4;
      }
      if (m.Maze[row][column + 1].Content != kWall) {
        cell.RightOpen = kTrue;
        sum += 8;
      }
      cell.Turn = AsFlag(!(sum < 5 || sum == 8 || sum == 12));
    }
  }
}

void SwapBoards(GameModel& m) {
  for (auto& row : m.Maze) {
    for (MazeCell& cell : row) {
      std::swap(cell.Content, cell.OtherContent);
    }
  }
}

void PlaceActors(GameModel& m) {
  PlayerState& p = m.Player;
  p.X = 224;
  p.Y = 376;
  p.Direction = kRight;
  p.Step = 8;
  p.Stride = m.Settings.Speed;
  p.MouthFrame = 0;
  p.MouthDelta = 1;
  p.MouthTimer = 0;
  for (int i = 1; i <= 4; ++i) {
    GhostState& g = m.Ghosts[i];
    g.X = kGhostStarts[i].X;
    g.Y = kGhostStarts[i].Y;
    g.Direction = kGhostStarts[i].Direction;
    g.Step = kGhostStarts[i].Step;
  }
  for (int i = 1; i <= 4; ++i) {
    GhostState& g = m.Ghosts[i];
    g.Outside = kFalse;
    g.Eaten = kFalse;
    g.CentreVisits = 0;
    g.Stride = m.Settings.Speed;
    g.FrightTimer = 0;
    g.SkirtTimer = 1;
    g.SkirtFrame = 0;
  }
}

}  // namespace glumpo::model

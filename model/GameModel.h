// The game model: every record of the run, the maze and the shared random generator, plus the
// data side of the procedures that reset them.
#pragma once

#include <array>

#include "model/Layout.h"
#include "model/Random.h"
#include "model/Records.h"

namespace glumpo::model {

using MazeGrid = std::array<std::array<MazeCell, kColumns>, kRows>;

struct GameModel {
  GameSettings Settings;
  PlayerState Player;
  std::array<PlayerState, 2> SavedPlayers{};
  std::array<GhostState, 5> Ghosts{};  // 1..4; index 0 unused
  std::array<SpriteSlot, 5> Sprites{};  // 0 muncher, 1..4 ghosts
  std::array<ScorePopup, 5> Popups{};  // 0..3 ghost chain, 4 bonus item
  MazeGrid Maze{};
  DirectionTables Dir;
  Random Rng;
};

// Start-up values: the direction tables, Speed, InGame, the popup points and HighScore.
void SetStartValues(GameModel& m);

// BuildMaze without its picture: Content from the layout, DotsLeft, the open and turn flags.
void BuildMazeCells(GameModel& m);

// Exchanges Content and OtherContent of every cell.
void SwapBoards(GameModel& m);

// ResetActors without its drawing: the muncher and the ghosts on their start places.
void PlaceActors(GameModel& m);

// Ghost start places, indexed 1..4.
struct GhostStart {
  std::int16_t X, Y;
  std::int32_t Direction;
  std::int16_t Step;
};
inline constexpr std::array<GhostStart, 5> kGhostStarts = {{
    {0, 0, 0, 0},
    {224, 184, kRight, 8},
    {192, 224, kUp, 8},
    {224, 240, kDown, 8},
    {256, 224, kUp, 0},
}};

}  // namespace glumpo::model

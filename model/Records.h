// The records that hold all game state, with the field widths and order the game defines.
#pragma once

#include <array>
#include <cstdint>

namespace glumpo::model {

// Flags hold -1 for true and 0 for false; several readers compare with -1 exactly.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
constexpr Flag AsFlag(bool b) { return b ? kTrue : kFalse; }

// Directions: 0 up, 1 down, 2 left, 3 right.
inline constexpr int kUp = 0;
inline constexpr int kDown = 1;
inline constexpr int kLeft = 2;
inline constexpr int kRight = 3;

struct GameSettings {
  Flag Enhanced = 0;
  std::int32_t HighScore = 0;
  std::int16_t Credits = 0;
  std::int16_t Players = 0;
  std::int16_t CurrentPlayer = 0;
  std::int16_t Speed = 0;
  Flag InGame = 0;
};

struct PlayerState {
  std::int32_t Direction = 0;
  std::int32_t Score = 0;
  std::int32_t BonusClock = 0;
  Flag BonusShown = 0;
  Flag BonusCleared = 0;
  Flag Died = 0;
  Flag AteDot = 0;
  Flag FreshStart = 0;
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Lives = 0;
  std::int16_t Step = 0;
  std::int16_t Stride = 0;
  std::int16_t Level = 0;
  std::int16_t GhostChain = 0;
  std::int16_t FlashClock = 0;
  std::int16_t DotsLeft = 0;
  std::int16_t MouthFrame = 0;
  std::int16_t MouthDelta = 0;
  std::int16_t MouthTimer = 0;
  Flag Paused = 0;
};

struct GhostState {
  std::int32_t Direction = 0;
  Flag Outside = 0;
  Flag Eaten = 0;
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Step = 0;
  std::int16_t CentreVisits = 0;
  std::int16_t Stride = 0;
  std::int16_t FrightTimer = 0;
  std::int16_t HalfStep = 0;
  std::int32_t SkirtFrame = 0;
  std::int32_t SkirtTimer = 0;
};

struct SpriteSlot {
  std::int16_t DrawnX = 0;
  std::int16_t DrawnY = 0;
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t SrcX = 0;
  std::int16_t SrcY = 0;
};

struct ScorePopup {
  std::int32_t Frames = 0;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Points = 0;
  std::int32_t RiseTimer = 0;
  std::int32_t SrcX = 0;
};

struct MazeCell {
  Flag Turn = 0;
  Flag UpOpen = 0;
  Flag DownOpen = 0;
  Flag LeftOpen = 0;
  Flag RightOpen = 0;
  std::int16_t Content = 0;       // -1 wall, 0 empty, 1 dot, 2 power pill
  std::int16_t OtherContent = 0;  // the waiting player's board
};

inline constexpr std::int16_t kWall = -1;
inline constexpr std::int16_t kEmpty = 0;
inline constexpr std::int16_t kDot = 1;
inline constexpr std::int16_t kPill = 2;

// Direction tables, indexed by direction; filled at start-up.
struct DirectionTables {
  std::array<std::int16_t, 4> DirX{};
  std::array<std::int16_t, 4> DirY{};
  std::array<std::int16_t, 4> DirReverse{};
  std::array<std::int16_t, 4> DirStepSign{};
};

}  // namespace glumpo::model

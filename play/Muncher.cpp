// The player's side of a frame: steering, pause, eating the tile ahead, the move and the mouth.
#include "model/Arithmetic.h"
#include "play/GamePlay.h"

namespace glumpo::play {
namespace {

using platform::vk::kDown;
using platform::vk::kLeft;
using platform::vk::kP;
using platform::vk::kRight;
using platform::vk::kUp;

int Nearest(double value) { return static_cast<int>(model::RoundHalfEven(value)); }

std::int16_t ContentAt(const GamePlay& g, int row, int column) {
  if (row < 0 || row >= model::kRows || column < 0 || column >= model::kColumns) {
    return model::kWall;
  }
  return g.Maze[row][column].Content;
}

}  // namespace

void MoveMuncher(GamePlay& g) {
  model::PlayerState& p = g.Player;
  p.AteDot = model::kFalse;
  p.FreshStart = model::kFalse;

  // Steering: every key is polled in every call; the last passing test wins.
  struct Steer {
    int key;
    int direction;
    int dRow;
    int dColumn;
    bool PassKeys::*answer;
  };
  static constexpr Steer kSteers[] = {{kUp, model::kUp, -1, 0, &PassKeys::up},
                                      {kDown, model::kDown, 1, 0, &PassKeys::down},
                                      {kLeft, model::kLeft, 0, -1, &PassKeys::left},
                                      {kRight, model::kRight, 0, 1, &PassKeys::right}};
  PassKeys keys;
  for (const Steer& s : kSteers) {
    const bool down = g.Os.keys.PollKey(s.key).downNow;
    keys.*s.answer = down;
    if (down && p.Step == 0) {
      const int row = Nearest((p.Y - 8) / 16.0) + s.dRow;
      const int column = Nearest((p.X - 8) / 16.0) + s.dColumn;
      if (ContentAt(g, row, column) != model::kWall) {
        p.Direction = s.direction;
      }
    }
  }

  const platform::KeyState pause = g.Os.keys.PollKey(kP);
  keys.p = pause.downNow && pause.pressedSincePreviousQuery;
  g.LastKeys = keys;
  if (keys.p) {
    // A paused game lets the screen sleep, as the attract screen does; it touches no record.
    if (p.Paused != 0) {
      g.Win.SetCaption(g.Win.lblReady, "");
      p.Paused = model::kFalse;
      g.Os.desktop.SetActivity(platform::Activity::kPlaying);
    } else {
      g.Win.SetCaption(g.Win.lblReady, "PAUSED!");
      g.Win.Refresh(g.Win.lblReady);
      p.Paused = model::kTrue;
      g.Os.desktop.SetActivity(platform::Activity::kPaused);
    }
  }
  if (p.Paused != 0) {
    return;
  }

  const int d = p.Direction;
  bool blocked = false;
  if (p.Step == 0) {
    const int column = Nearest((p.X + g.Dir.DirX[d] * 16 - 8) / 16.0);
    const int row = Nearest((p.Y + g.Dir.DirY[d] * 16 - 8) / 16.0);
    const std::int16_t ahead = ContentAt(g, row, column);
    if (ahead == model::kWall) {
      blocked = true;
    } else if (ahead == model::kDot) {
      --p.DotsLeft;
      g.Maze[row][column].Content = model::kEmpty;
      presentation::PlaySound(g, 0);
      p.AteDot = model::kTrue;
      AddScore(g, 10);
    } else if (ahead == model::kPill) {
      p.GhostChain = 0;
      --p.DotsLeft;
      g.Maze[row][column].Content = model::kEmpty;
      presentation::PlaySound(g, 2);
      p.AteDot = model::kTrue;
      AddScore(g, 50);
      const auto fright = static_cast<std::int16_t>(
          model::RoundHalfEven((1000.0 - p.Level * 50.0) / g.Settings.Speed));
      for (int i = 1; i <= 4; ++i) {
        model::GhostState& ghost = g.Ghosts[i];
        if (ghost.Eaten == 0 && ghost.Outside != 0) {
          ghost.FrightTimer = fright;
          ghost.Direction = g.Dir.DirReverse[ghost.Direction];
        }
      }
    }
  }

  if (!blocked) {
    p.X = static_cast<std::int16_t>(p.X + g.Dir.DirX[d] * p.Stride);
    p.Y = static_cast<std::int16_t>(p.Y + g.Dir.DirY[d] * p.Stride);
    p.Step = static_cast<std::int16_t>((p.Step + g.Dir.DirStepSign[d] * p.Stride + 16) % 16);
    if (p.X > 416) {
      p.X = static_cast<std::int16_t>(p.X - 416);
    }
    if (p.X < 16) {
      p.X = static_cast<std::int16_t>(p.X + 416);
    }
  }

  ++p.MouthTimer;
  if (p.MouthTimer > 4) {
    p.MouthFrame = static_cast<std::int16_t>(p.MouthFrame + p.MouthDelta);
    p.MouthTimer = 0;
  }
  if (p.MouthFrame > 2 || p.MouthFrame < 1) {
    p.MouthDelta = static_cast<std::int16_t>(-p.MouthDelta);
  }

  model::SpriteSlot& slot = g.Sprites[0];
  slot.X = static_cast<std::int16_t>(p.X - 16);
  slot.Y = static_cast<std::int16_t>(p.Y - 16);
  slot.SrcX = static_cast<std::int16_t>(p.Direction * 32 + 256);
  slot.SrcY = static_cast<std::int16_t>(p.MouthFrame * 32);
}

}  // namespace glumpo::play

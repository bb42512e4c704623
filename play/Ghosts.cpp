// The ghosts' moves: the house choreography, the choice of direction on turn cells, holding,
// the move with the tunnel wrap, and the fright countdown.
#include <array>
#include <cstdlib>

#include "model/Arithmetic.h"
#include "play/GamePlay.h"

namespace glumpo::play {
namespace {

constexpr int kDoorX = 224;
constexpr int kDoorY = 184;
constexpr int kCentreY = 224;
constexpr int kLowerBounceY = 240;
constexpr int kHomeColumn = 14;
constexpr int kHomeRow = 11;
constexpr int kTunnelY = 232;

// Look-ahead by ghost: used when the distance in tiles is above the threshold.
struct LookAhead {
  int threshold;
  int tiles;
};
constexpr std::array<LookAhead, 5> kLookAhead = {{{0, 0}, {0, 0}, {2, 4}, {3, 8}, {4, 12}}};

int Sign(int value) { return (value > 0) - (value < 0); }

void ApplyHouseRules(GamePlay& g, int i) {
  model::GhostState& ghost = g.Ghosts[i];
  if ((ghost.Y == kCentreY || ghost.Y == kLowerBounceY) &&
      (ghost.Direction == model::kUp || ghost.Direction == model::kDown)) {
    ghost.Direction = 1 - ghost.Direction;
    ghost.Eaten = model::kFalse;
  }
  if (ghost.X == kDoorX && ghost.Y == kCentreY) {
    ++ghost.CentreVisits;
    if (ghost.CentreVisits > 1) {
      ghost.Direction = model::kUp;
    }
  }
  if (ghost.X == 192 && g.Ghosts[3].Outside == model::kTrue) {
    ghost.Direction = model::kRight;
  }
  if (ghost.X == 256 && g.Ghosts[2].Outside == model::kTrue) {
    ghost.Direction = model::kLeft;
  }
  if (ghost.X == kDoorX && (ghost.Direction == model::kLeft || ghost.Direction == model::kRight)) {
    ghost.Direction = model::kUp;
  }
  if (ghost.Y == kDoorY) {
    ghost.Step = 8;
    ghost.Direction = static_cast<std::int32_t>(model::RoundHalfEven(2.0 + g.Rng.Next()));
    ghost.Outside = model::kTrue;
  }
}

void ChooseDirection(GamePlay& g, int i) {
  model::GhostState& ghost = g.Ghosts[i];
  const int c = ghost.X / 16;
  const int r = ghost.Y / 16;
  const model::MazeCell& cell = g.Maze[r][c];

  int tc = kHomeColumn;
  int tr = kHomeRow;
  if (ghost.Eaten == 0) {
    const int mc = g.Player.X / 16;
    const int mr = g.Player.Y / 16;
    tc = mc;
    tr = mr;
    if (i > 1 && std::abs(mc - c) + std::abs(mr - r) > kLookAhead[i].threshold) {
      const int d = g.Player.Direction;
      tc = mc + kLookAhead[i].tiles * g.Dir.DirX[d];
      tr = mr + kLookAhead[i].tiles * g.Dir.DirY[d];
    }
  }
  int u = Sign(tc - c);
  int v = Sign(tr - r);
  if (ghost.FrightTimer > 0) {
    u = -u;
    v = -v;
  }
  const int w = g.Dir.DirReverse[ghost.Direction];
  const std::array<bool, 4> open = {cell.UpOpen != 0, cell.DownOpen != 0, cell.LeftOpen != 0,
                                    cell.RightOpen != 0};
  bool chosen = false;
  auto test = [&](bool wanted, int direction) {
    if (wanted && open[direction] && w != direction) {
      ghost.Direction = direction;
      chosen = true;
    }
  };
  test(v < 0, model::kUp);
  test(v > 0, model::kDown);
  test(u < 0, model::kLeft);
  test(u > 0, model::kRight);
  if (!chosen) {
    if (v == 0) {
      test(true, model::kUp);
      test(true, model::kDown);
    }
    if (u == 0) {
      test(true, model::kLeft);
      test(true, model::kRight);
    }
  }
  if (!chosen) {
    for (int direction = model::kUp; direction <= model::kRight; ++direction) {
      test(true, direction);
    }
  }
}

}  // namespace

void MoveGhosts(GamePlay& g, bool extra) {
  for (int i = 1; i <= 4; ++i) {
    model::GhostState& ghost = g.Ghosts[i];
    model::SpriteSlot& slot = g.Sprites[i];
    // An extra move follows the regular one before anything is drawn: the ghost still shows
    // where the regular move found it, so that corner stays the one to erase.
    if (!extra) {
      slot.DrawnX = static_cast<std::int16_t>(ghost.X - 16);
      slot.DrawnY = static_cast<std::int16_t>(ghost.Y - 16);
    }

    if (ghost.Outside == 0) {
      ApplyHouseRules(g, i);
    }
    if (ghost.Outside != 0) {
      if (ghost.X == kDoorX && ghost.Y == kDoorY && ghost.Eaten != 0) {
        ghost.Stride = static_cast<std::int16_t>(model::RoundHalfEven(ghost.Stride / 2.0));
        ghost.Outside = model::kFalse;
        ghost.Direction = model::kDown;
      }
      if (ghost.Step == 0 && g.Maze[ghost.Y / 16][ghost.X / 16].Turn != 0) {
        ChooseDirection(g, i);
      }
    }

    ghost.HalfStep = static_cast<std::int16_t>(1 - ghost.HalfStep);
    const bool held =
        (ghost.HalfStep == 0 && ghost.FrightTimer > 0) ||
        (ghost.HalfStep == 0 && ghost.Y == kTunnelY && (ghost.X < 60 || ghost.X > 376)) ||
        (extra && ghost.Outside == model::kTrue && ghost.X != g.Player.X &&
         ghost.Y != g.Player.Y);
    if (!held) {
      const int d = ghost.Direction;
      ghost.X = static_cast<std::int16_t>(ghost.X + g.Dir.DirX[d] * ghost.Stride);
      ghost.Y = static_cast<std::int16_t>(ghost.Y + g.Dir.DirY[d] * ghost.Stride);
      ghost.Step =
          static_cast<std::int16_t>((ghost.Step + g.Dir.DirStepSign[d] * ghost.Stride + 16) % 16);
      if (ghost.X > 416) {
        ghost.X = static_cast<std::int16_t>(ghost.X - 416);
      }
      if (ghost.X < 16) {
        ghost.X = static_cast<std::int16_t>(ghost.X + 416);
      }
    }
    if (ghost.FrightTimer > 0) {
      --ghost.FrightTimer;
    }
    slot.X = static_cast<std::int16_t>(ghost.X - 16);
    slot.Y = static_cast<std::int16_t>(ghost.Y - 16);
    slot.SrcX = static_cast<std::int16_t>(32 * (i - 1));
    slot.SrcY = static_cast<std::int16_t>(32 * ghost.Direction);
  }
}

}  // namespace glumpo::play

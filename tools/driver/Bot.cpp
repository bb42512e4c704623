// The bot's search over the maze: when each dangerous ghost can reach each tile, and the
// shortest path of tiles the muncher reaches well before any of them.
#include "tools/driver/Bot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace glumpo::replay {
namespace {

constexpr std::array<int, 4> kKeys = {platform::vk::kUp, platform::vk::kDown, platform::vk::kLeft,
                                      platform::vk::kRight};
constexpr int kDR[4] = {-1, 1, 0, 0};
constexpr int kDC[4] = {0, 0, -1, 1};
constexpr int kReverse[4] = {1, 0, 3, 2};
constexpr double kNever = std::numeric_limits<double>::infinity();

struct Tile {
  int r, c;
};

bool Open(const play::GamePlay& g, int r, int c) {
  return r >= 0 && r < model::kRows && c >= 0 && c < model::kColumns &&
         g.Maze[r][c].Content != model::kWall;
}

bool InHouse(int r, int c) {
  return r >= 12 && r <= 16 && c >= 10 && c <= 17;
}

// The neighbour in direction d; the tunnel row wraps.
Tile Next(Tile t, int d) {
  return {t.r + kDR[d], (t.c + kDC[d] + model::kColumns) % model::kColumns};
}

// A ghost is harmless while it is eyes, or frightened for longer than it takes to matter.
bool Harmless(const play::GamePlay& g, const model::GhostState& ghost) {
  if (ghost.Eaten != 0)
    return true;
  return ghost.FrightTimer > 0 && ghost.FrightTimer * g.Settings.Speed >= 16 * 8;
}

}  // namespace

// Breadth-first from each dangerous ghost, never first back the way it came (ghosts do not
// turn round). From level 8 on, extra moves make a ghost in line with the muncher faster.
void Bot::GhostTimes(const play::GamePlay& g) {
  for (auto& row : ghostTime_)
    row.fill(kNever);
  double pace = 1.0;
  if (g.Player.Level >= 8)
    pace += 1.0 / std::max(1, 16 - g.Player.Level / 2);
  for (int i = 1; i <= 4; ++i) {
    const model::GhostState& ghost = g.Ghosts[i];
    if (Harmless(g, ghost))
      continue;
    Tile start{ghost.Y / 16, ghost.X / 16};
    if (ghost.Outside == 0 || InHouse(start.r, start.c))
      start = {11, 13};  // it leaves by the door
    if (!Open(g, start.r, start.c))
      continue;
    // Frightened but soon not: it is dangerous from then on.
    const double delay = ghost.FrightTimer > 0 ? ghost.FrightTimer * g.Settings.Speed / 16.0 : 0;
    Times seen;
    for (auto& row : seen)
      row.fill(-1);
    std::deque<Tile> queue{start};
    seen[start.r][start.c] = 0;
    while (!queue.empty()) {
      const Tile t = queue.front();
      queue.pop_front();
      const double at = seen[t.r][t.c];
      ghostTime_[t.r][t.c] = std::min(ghostTime_[t.r][t.c], std::max(at / pace, delay));
      if (at > 24)
        continue;
      for (int d = 0; d < 4; ++d) {
        if (at == 0 && ghost.Outside != 0 && d == kReverse[ghost.Direction & 3])
          continue;
        const Tile n = Next(t, d);
        if (!Open(g, n.r, n.c) || seen[n.r][n.c] >= 0)
          continue;
        seen[n.r][n.c] = at + 1;
        queue.push_back(n);
      }
    }
  }
}

// How far the muncher can run on from tile `from` at time `t0` over tiles it reaches `margin`
// ahead of every dangerous ghost, in tiles (at most `cap`); `behind` is not entered.
double Bot::Escape(const play::GamePlay& g, int fromR, int fromC, int behindR, int behindC,
                   double t0, double margin, double cap) const {
  if (t0 + margin >= ghostTime_[fromR][fromC])
    return -1;
  Times at;
  for (auto& row : at)
    row.fill(-1);
  at[fromR][fromC] = t0;
  at[behindR][behindC] = 0;
  std::deque<Tile> queue{{fromR, fromC}};
  double furthest = 0;
  while (!queue.empty()) {
    const Tile t = queue.front();
    queue.pop_front();
    const double now = at[t.r][t.c];
    furthest = std::max(furthest, now - t0);
    if (furthest >= cap)
      return cap;
    for (int d = 0; d < 4; ++d) {
      const Tile n = Next(t, d);
      if (!Open(g, n.r, n.c) || InHouse(n.r, n.c) || at[n.r][n.c] >= 0)
        continue;
      if (now + 1 + margin >= ghostTime_[n.r][n.c])
        continue;
      at[n.r][n.c] = now + 1;
      queue.push_back(n);
    }
  }
  return furthest;
}

int Bot::Choose(const play::GamePlay& g) {
  const model::PlayerState& p = g.Player;
  // The tile whose centre the muncher reaches next: that is where it can turn.
  Tile here{(p.Y - 8) / 16, (p.X - 8) / 16};
  if (p.Step != 0) {
    if (p.Direction == model::kDown)
      here.r = (p.Y + 7) / 16;
    if (p.Direction == model::kRight)
      here.c = (p.X + 7) / 16;
  }
  if (!Open(g, here.r, here.c))
    return p.Direction;
  GhostTimes(g);
  const double lead = p.Step == 0 ? 0.0 : (16 - p.Step) / 16.0;
  // How much earlier the muncher must be on a tile of its way than any ghost could be.
  // A bot that has eaten nothing for long grows bold, or it could flee for ever.
  if (p.DotsLeft != lastDots_) {
    lastDots_ = p.DotsLeft;
    hungry_ = 0;
  }
  // Much longer and it stops minding the ghosts at all: a stand-off must end.
  ++hungry_;
  const bool bold = hungry_ > 600;
  const double kMargin = hungry_ > 3000 ? -1e9 : bold ? 0.5 : 1.5;
  const double kEscape = bold ? 0 : 4;

  auto food = [&](Tile t, double at) {
    if (g.Maze[t.r][t.c].Content > 0)
      return true;
    for (int i = 1; i <= 4; ++i) {
      const model::GhostState& ghost = g.Ghosts[i];
      if (ghost.Eaten == 0 && ghost.FrightTimer > 0 && ghost.Outside != 0 && ghost.Y / 16 == t.r &&
          ghost.X / 16 == t.c && at * 16 < ghost.FrightTimer * g.Settings.Speed * 0.6)
        return true;
    }
    return false;
  };

  // Breadth-first from the turning tile over tiles the muncher reaches in time; the first step
  // of the shortest path to food with a way on from it wins.
  Times at;
  for (auto& row : at)
    row.fill(-1);
  Tile parent[model::kRows][model::kColumns];
  std::array<std::array<int, model::kColumns>, model::kRows> first{};
  std::deque<Tile> queue;
  at[here.r][here.c] = lead;
  for (int d = 0; d < 4; ++d) {
    const Tile n = Next(here, d);
    if (!Open(g, n.r, n.c) || InHouse(n.r, n.c))
      continue;
    if (lead + 1 + kMargin >= ghostTime_[n.r][n.c])
      continue;
    at[n.r][n.c] = lead + 1;
    first[n.r][n.c] = d;
    parent[n.r][n.c] = here;
    queue.push_back(n);
  }
  while (!queue.empty()) {
    const Tile t = queue.front();
    queue.pop_front();
    const double now = at[t.r][t.c];
    const Tile from = parent[t.r][t.c];
    if (food(t, now) &&
        (hungry_ > 3000 || Escape(g, t.r, t.c, from.r, from.c, now, 0.5, kEscape) >= kEscape)) {
      return first[t.r][t.c];
    }
    for (int d = 0; d < 4; ++d) {
      const Tile n = Next(t, d);
      if (!Open(g, n.r, n.c) || InHouse(n.r, n.c) || at[n.r][n.c] >= 0)
        continue;
      if (now + 1 + kMargin >= ghostTime_[n.r][n.c])
        continue;
      at[n.r][n.c] = now + 1;
      first[n.r][n.c] = first[t.r][t.c];
      parent[n.r][n.c] = t;
      queue.push_back(n);
    }
  }
  // Nothing to eat in safety: the way with the longest run ahead of the ghosts; keeping on
  // breaks ties, so the muncher does not dither.
  int way = -1;
  double wayScore = -1e9;
  for (int d = 0; d < 4; ++d) {
    const Tile n = Next(here, d);
    if (!Open(g, n.r, n.c) || InHouse(n.r, n.c))
      continue;
    double score = Escape(g, n.r, n.c, here.r, here.c, lead + 1, 0.25, 30);
    if (d == p.Direction)
      score += 0.5;
    if (score > wayScore) {
      way = d;
      wayScore = score;
    }
  }
  return way >= 0 ? way : p.Direction;
}

void Bot::Steer(const play::GamePlay& g) {
  const int want = Choose(g);
  if (want == held_)
    return;
  const std::int32_t now = os_.Now();
  if (held_ >= 0)
    os_.KeyUp(now, kKeys[held_]);
  os_.KeyDown(now, kKeys[want]);
  held_ = want;
}

}  // namespace glumpo::replay

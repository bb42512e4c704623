// The bot's path search over the maze cells.
#include "Bot.h"

#include <array>
#include <cstdlib>
#include <deque>

namespace glumpo::replay {
namespace {

constexpr std::array<int, 4> kKeys = {platform::vk::kUp, platform::vk::kDown,
                                      platform::vk::kLeft, platform::vk::kRight};
constexpr int kDR[4] = {-1, 1, 0, 0};
constexpr int kDC[4] = {0, 0, -1, 1};

bool Open(const play::GamePlay& g, int r, int c) {
  return r >= 0 && r < model::kRows && c >= 0 && c < model::kColumns &&
         g.Maze[r][c].Content != model::kWall;
}

}  // namespace

int Bot::Choose(const play::GamePlay& g) const {
  const model::PlayerState& p = g.Player;
  // The tile whose centre the muncher reaches next: that is where it can turn.
  int r = (p.Y - 8) / 16;
  int c = (p.X - 8) / 16;
  if (p.Step != 0) {
    if (p.Direction == model::kDown) r = (p.Y + 7) / 16;
    if (p.Direction == model::kRight) c = (p.X + 7) / 16;
  }
  if (!Open(g, r, c)) return p.Direction;

  std::array<std::array<int, model::kColumns>, model::kRows> danger{};
  for (int i = 1; i <= 4; ++i) {
    const model::GhostState& ghost = g.Ghosts[i];
    if (ghost.Outside == 0 || ghost.Eaten != 0 || ghost.FrightTimer > 20) continue;
    const int gr = ghost.Y / 16, gc = ghost.X / 16;
    for (int dr = -3; dr <= 3; ++dr)
      for (int dc = -3; dc <= 3; ++dc)
        if (std::abs(dr) + std::abs(dc) <= 3 && gr + dr >= 0 && gr + dr < model::kRows &&
            gc + dc >= 0 && gc + dc < model::kColumns)
          danger[gr + dr][gc + dc] = 1;
  }
  auto goal = [&](int rr, int cc) {
    if (g.Maze[rr][cc].Content > 0) return true;
    for (int i = 1; i <= 4; ++i) {
      const model::GhostState& ghost = g.Ghosts[i];
      if (ghost.FrightTimer > 40 && ghost.Eaten == 0 && ghost.Y / 16 == rr && ghost.X / 16 == cc)
        return true;
    }
    return false;
  };
  // Breadth-first from the turning tile; the first step of the shortest safe path wins.
  std::array<std::array<int, model::kColumns>, model::kRows> first;
  for (auto& row : first) row.fill(-1);
  std::deque<std::pair<int, int>> queue;
  for (int d = 0; d < 4; ++d) {
    int nr = r + kDR[d], nc = (c + kDC[d] + model::kColumns) % model::kColumns;
    if (!Open(g, nr, nc) || danger[nr][nc] || first[nr][nc] >= 0) continue;
    if (nr >= 12 && nr <= 16 && nc >= 10 && nc <= 17) continue;  // the ghost house
    first[nr][nc] = d;
    queue.emplace_back(nr, nc);
  }
  while (!queue.empty()) {
    const auto [cr, cc] = queue.front();
    queue.pop_front();
    if (goal(cr, cc)) return first[cr][cc];
    for (int d = 0; d < 4; ++d) {
      int nr = cr + kDR[d], nc = (cc + kDC[d] + model::kColumns) % model::kColumns;
      if (!Open(g, nr, nc) || danger[nr][nc] || first[nr][nc] >= 0) continue;
      if (nr >= 12 && nr <= 16 && nc >= 10 && nc <= 17) continue;
      first[nr][nc] = first[cr][cc];
      queue.emplace_back(nr, nc);
    }
  }
  // Nothing safe to reach: keep away from the nearest ghost if a side is open.
  for (int d : {3, 2, 1, 0})
    if (Open(g, r + kDR[d], c + kDC[d]) && !danger[r + kDR[d]][c + kDC[d]]) return d;
  return p.Direction;
}

void Bot::Steer(const play::GamePlay& g) {
  const int want = Choose(g);
  if (want == held_) return;
  const std::int32_t now = os_.Now();
  if (held_ >= 0) os_.KeyUp(now, kKeys[held_]);
  os_.KeyDown(now, kKeys[want]);
  held_ = want;
}

}  // namespace glumpo::replay

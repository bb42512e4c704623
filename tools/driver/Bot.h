// A playing bot: steers the arrow keys along the shortest path to food that it reaches before
// any dangerous ghost can, after frightened ghosts while they stay frightened, and otherwise
// towards the most room away from the ghosts.
#pragma once

#include <array>

#include "model/Layout.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GamePlay.h"

namespace glumpo::replay {

class Bot {
 public:
  explicit Bot(headless::HeadlessPlatform& os) : os_(os) {}
  // Looks at the game and holds the arrow key of the way it wants to go.
  void Steer(const play::GamePlay& g);

 private:
  // Tiles to each tile, -1 where unreachable (or, for ghosts, further than is worth knowing).
  using Times = std::array<std::array<double, model::kColumns>, model::kRows>;
  int Choose(const play::GamePlay& g);
  void GhostTimes(const play::GamePlay& g);
  double Escape(const play::GamePlay& g, int fromR, int fromC, int behindR, int behindC, double t0,
                double margin, double cap) const;
  headless::HeadlessPlatform& os_;
  int held_ = -1;
  int lastDots_ = -1;
  int hungry_ = 0;     // calls since the last dot
  Times ghostTime_{};  // the earliest time a dangerous ghost can be on each tile
};

}  // namespace glumpo::replay

// A playing bot: steers the arrow keys towards the nearest dot, away from chasing ghosts and
// after frightened ones.
#pragma once

#include "platform/headless/HeadlessPlatform.h"
#include "play/GamePlay.h"

namespace glumpo::replay {

class Bot {
 public:
  explicit Bot(headless::HeadlessPlatform& os) : os_(os) {}
  // Looks at the game and holds the arrow key of the way it wants to go.
  void Steer(const play::GamePlay& g);

 private:
  int Choose(const play::GamePlay& g) const;
  headless::HeadlessPlatform& os_;
  int held_ = -1;
};

}  // namespace glumpo::replay

// Whether a game has ended since the last look, for a recorder's sink, which looks whenever
// bytes go out (every half second of the game's clock): the game is over when it leaves play.
#pragma once

#include "frontend/Game.h"

namespace glumpo::app {

class GameOverWatch {
 public:
  bool Ended(const frontend::Game& g) {
    const bool playing = g.Settings.InGame != 0;
    const bool ended = playing_ && !playing;
    playing_ = playing;
    return ended;
  }

 private:
  bool playing_ = false;
};

}  // namespace glumpo::app

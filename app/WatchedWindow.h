// The window's game as a watch runs it, once per run: a fresh game, played to its end or to the
// recorded Esc that closed it.
#pragma once

#include "frontend/Game.h"
#include "platform/common/Watching.h"

namespace glumpo::app {

class WatchedWindow final : public common::WatchedGame {
 public:
  explicit WatchedWindow(const platform::Platform& services) : game_(services) {}
  void Run() override {
    try {
      frontend::RunWindow(game_);
    } catch (const frontend::ProgramClosed&) {
    }
  }
  // For common::Watch::Run.
  static std::unique_ptr<common::WatchedGame> Make(const platform::Platform& services) {
    return std::make_unique<WatchedWindow>(services);
  }

 private:
  frontend::Game game_;
};

}  // namespace glumpo::app

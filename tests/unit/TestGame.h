// A fresh game on the headless backend for each test, with the build's artwork.
#pragma once

#include <memory>

#include "frontend/Game.h"
#include "platform/headless/HeadlessPlatform.h"

namespace glumpo::testing {

struct TestGame {
  explicit TestGame(std::filesystem::path folder = GLUMPO_ASSET_DIR)
      : os(std::move(folder)), game(std::make_unique<frontend::Game>(os)) {
    model::SetStartValues(*game);
  }
  headless::HeadlessPlatform os;
  std::unique_ptr<frontend::Game> game;
  frontend::Game& operator*() { return *game; }
  frontend::Game* operator->() { return game.get(); }
};

}  // namespace glumpo::testing

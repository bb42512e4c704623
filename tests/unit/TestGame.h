// A fresh game on the headless backend for each test, in a program folder of its own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frontend/Game.h"
#include "platform/headless/HeadlessPlatform.h"

namespace glumpo::testing {

// An empty folder that lives as long as the test.
class TempFolder {
 public:
  TempFolder() {
    static int count = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("glumpo-test-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

// The folder the build writes its artwork into.
inline std::filesystem::path BuildFolder() { return GLUMPO_ASSET_DIR; }

struct TestGame {
  TestGame() : TestGame(std::make_unique<TempFolder>()) {}
  explicit TestGame(std::filesystem::path folder)
      : os(std::move(folder)), game(std::make_unique<frontend::Game>(os.Services())) {
    model::SetStartValues(*game);
  }
  TestGame(std::unique_ptr<TempFolder> temp) : TestGame(temp->Path()) {
    folder = std::move(temp);
  }
  std::unique_ptr<TempFolder> folder;
  headless::HeadlessPlatform os;
  std::unique_ptr<frontend::Game> game;
  frontend::Game& operator*() { return *game; }
  frontend::Game* operator->() { return game.get(); }
};

// Runs the window from start-up until the program closes.
inline void RunUntilClosed(frontend::Game& g) {
  try {
    frontend::RunWindow(g);
  } catch (const frontend::ProgramClosed&) {
  }
}

}  // namespace glumpo::testing

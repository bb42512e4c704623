// glumpo-soak: plays the real game with the bot on the headless backend for many frames, over
// one- and two-player games at every speed and in both looks, checking invariants every pass.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/soak/Soak.h"
#include "platform/common/ProgramFiles.h"
#include "presentation/GameView.h"

namespace {

using namespace glumpo;

int Usage() {
  std::cerr << "usage: glumpo-soak [--frames N] [--expect-level L] [--every-setting] [--keep K]\n"
               "                   [--thin-from L] [--thin-until L] [--seed S] [--folder DIR]\n";
  return 2;
}

bool Number(const char* text, long long low, long long high, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high)
    return false;
  out = v;
  return true;
}

void Print(const soak::Summary& s, double seconds) {
  std::cout << "frames          " << s.frames << " (" << s.pausedFrames << " paused)\n"
            << "games           " << s.gamesStarted << " started, " << s.gamesFinished
            << " finished\n"
            << "highest level   " << s.highestLevel << "\n"
            << "levels cleared  " << s.levelsCleared << " (" << s.thinnedBoards
            << " boards thinned)\n"
            << "lives lost      " << s.livesLost << "\n"
            << "highest score   " << s.highestScore << "\n"
            << "negative fright " << s.negativeFrightPasses << " passes\n"
            << "games per setting (players x speed, classic / enhanced):\n";
  const int speeds[3] = {1, 2, 4};
  for (int players = 0; players < 2; ++players) {
    for (int speed = 0; speed < 3; ++speed) {
      std::cout << "  " << players + 1 << "P speed " << speeds[speed] << ": "
                << s.perSetting[players][speed][0] << " / " << s.perSetting[players][speed][1]
                << "\n";
    }
  }
  std::cout << "wall time       " << seconds << " s\n"
            << "invariant failures " << s.failures << "\n";
  for (const std::string& f : s.failureText)
    std::cout << "  FAIL " << f << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  soak::Options options;
  std::filesystem::path folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long long v = 0;
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto take = [&](long long low, long long high) {
      if (value == nullptr || !Number(value, low, high, v))
        return false;
      ++i;
      return true;
    };
    if (arg == "--frames" && take(1, 1'000'000'000'000LL)) {
      options.frames = v;
    } else if (arg == "--expect-level" && take(0, 30000)) {
      options.expectLevel = static_cast<int>(v);
    } else if (arg == "--keep" && take(1, 244)) {
      options.keep = static_cast<int>(v);
    } else if (arg == "--thin-from" && take(1, 30000)) {
      options.thinFrom = static_cast<int>(v);
    } else if (arg == "--thin-until" && take(0, 30000)) {
      options.thinUntil = static_cast<int>(v);
    } else if (arg == "--seed" && take(0, 0xFFFFFFFFLL)) {
      options.seed = static_cast<std::uint32_t>(v);
    } else if (arg == "--every-setting") {
      options.expectEverySetting = true;
    } else if (arg == "--folder" && value != nullptr) {
      folder = argv[++i];
    } else {
      return Usage();
    }
  }
  if (folder.empty()) {
    folder = common::ExecutableFolder();
  }
  // Both looks are part of the soak: the enhanced one needs its first maze picture.
  headless::HeadlessPlatform os(folder);
  frontend::Game game(os.Services());
  if (!os.ProgramFiles().ProgramFileExists("Level1.jpg")) {
    std::cerr << "glumpo-soak: no level1.jpg in " << folder << ": build the artwork first\n";
    return 2;
  }
  soak::Soak soak(game, os, options);
  const auto start = std::chrono::steady_clock::now();
  soak.Run();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  Print(soak.Result(), took.count());
  return soak.Result().failures == 0 ? 0 : 1;
}

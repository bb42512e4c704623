// The soak: plays game after game with the bot on the headless backend, switching players,
// speed and look between games, and checks the game's invariants in every pass of the play loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/driver/Bot.h"
#include "frontend/Game.h"
#include "platform/headless/HeadlessPlatform.h"

namespace glumpo::soak {

struct Options {
  long long frames = 1'000'000;     // passes of the play loop in all
  int keep = 3;                     // dots and pills kept on a thinned board
  int thinFrom = 2;                 // the first level whose board is thinned
  int thinUntil = 32;               // the last one; from the next the bot plays full boards again
  int expectLevel = 30;             // the run fails unless some game reaches this level
  bool expectEverySetting = false;  // ... or unless all twelve settings were played
  std::uint32_t seed = 1;           // the soak's own choices (which dots stay); never the game's
  int stallPasses = 50'000;         // passes without a dot eaten or a life lost count as a stall
  int maxFailures = 20;             // failures printed in full; all are counted
};

// One game's settings; the soak cycles through all twelve.
struct Plan {
  int players = 1;
  int speed = 1;
  bool enhanced = false;
};
Plan PlanFor(long long game);

struct Summary {
  long long frames = 0;
  long long pausedFrames = 0;
  long long gamesStarted = 0;
  long long gamesFinished = 0;
  int highestLevel = 0;
  long long levelsCleared = 0;
  long long livesLost = 0;
  long long thinnedBoards = 0;
  long long negativeFrightPasses = 0;  // passes with a ghost holding the negative fright value
  std::int32_t highestScore = 0;
  long long failures = 0;
  std::vector<std::string> failureText;
  // Games played per setting: [players - 1][speed index][enhanced].
  long long perSetting[2][3][2] = {};
};

class Soak : public play::PlayObserver {
 public:
  Soak(frontend::Game& game, headless::HeadlessPlatform& os, const Options& options);

  // Runs the window until the frame count is reached or the program ends.
  void Run();
  const Summary& Result() const { return summary_; }

  void OnPlayEntered() override;
  void OnPass(const play::PassKeys& keys, play::PassEnd end) override;

 private:
  struct Stop {};

  void Tick();
  void ScheduleNextGame();
  void BeginGame();
  void ThinBoard();
  void CheckInvariants(const char* where);
  void CheckWaitingBoard();
  void Operate();
  void Fail(const std::string& what);

  frontend::Game& g_;
  headless::HeadlessPlatform& os_;
  Options options_;
  replay::Bot bot_;
  std::mt19937 random_;
  Summary summary_;

  bool starting_ = false;  // the next game's keys are scripted and its first pass not yet seen
  Plan plan_;
  std::int32_t lastScore_[2] = {0, 0};
  std::int16_t lastLevel_[2] = {0, 0};
  long long passesSinceProgress_ = 0;
  long long passesInGame_ = 0;
  std::int32_t pausedUntilPass_ = -1;
};

}  // namespace glumpo::soak

// The work of one frame of play on the headless backend with the build's artwork: the steps of a
// pass of the play loop, without its 10 ms sleep and event pump, in a game the bot played into.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>

#include "tools/driver/Bot.h"
#include "frontend/Game.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using namespace glumpo;
using SteadyClock = std::chrono::steady_clock;
using platform::vk::k1;
using platform::vk::k5;
using platform::vk::kS;

constexpr double kFrameNs = 10e6;  // the frame's own sleep, against which the work is weighed

struct Reached {};  // leaves the play loop once the bot has played long enough

// Steers with the bot and leaves the play loop after a number of ordinary passes.
class PlayUntil : public play::PlayObserver {
 public:
  PlayUntil(frontend::Game& g, replay::Bot& bot, long passes) : g_(g), bot_(bot), left_(passes) {}
  void OnPlayEntered() override { bot_.Steer(g_); }
  void OnPass(const play::PassKeys&, play::PassEnd end) override {
    if (end != play::PassEnd::kNone)
      return;
    if (--left_ <= 0)
      throw Reached{};
    bot_.Steer(g_);
  }

 private:
  frontend::Game& g_;
  replay::Bot& bot_;
  long left_;
};

enum class PassEnd { kFrame, kPaused, kCaught, kCleared };

// The steps of one pass as the play loop runs them, sleep and pump left out. `mark(i)` runs after
// step group i, so a caller can time the groups.
constexpr int kStepGroups = 8;
constexpr std::array<const char*, kStepGroups> kStepNames = {
    "MoveMuncher",  "MoveGhosts",  "CheckContacts", "EraseSprites",
    "BonusRemoval", "DotAndBonus", "DrawSprites",   "Refresh"};

template <typename Mark>
PassEnd RunPass(frontend::Game& g, std::int32_t& skipCounter, Mark mark) {
  model::PlayerState& p = g.Player;
  play::MoveMuncher(g);
  mark(0);
  if (p.Paused != 0)
    return PassEnd::kPaused;
  play::MoveGhosts(g, false);
  if (p.Level >= 8 && --skipCounter < 1) {
    skipCounter = 16 - p.Level / 2;
    play::MoveGhosts(g, true);
  }
  mark(1);
  play::CheckContacts(g);
  mark(2);
  presentation::EraseSprites(g);
  mark(3);
  play::BonusRemovalStep(g);
  mark(4);
  if (p.Died != 0)
    return PassEnd::kCaught;
  if (p.DotsLeft < 1)
    return PassEnd::kCleared;
  if (p.AteDot != 0)
    presentation::RestoreEatenDot(g);
  play::BonusAppearanceStep(g);
  mark(5);
  presentation::DrawSprites(g);
  mark(6);
  g.Win.Refresh(g.Win.pctScreen);
  mark(7);
  return PassEnd::kFrame;
}

// A game the bot has played for a while: mid-level, dots eaten, the ghosts out of their house.
class MidLevel {
 public:
  MidLevel(int speedPresses, long passes) : os_(GLUMPO_ASSET_DIR), game_(os_.Services()), bot_(os_) {
    for (int i = 0; i < speedPresses; ++i)
      os_.Tap(100 + 200 * i, kS);
    os_.Tap(1000, k5);
    os_.Tap(1200, k1);
    PlayUntil until(game_, bot_, passes);
    game_.Observer = &until;
    try {
      frontend::RunWindow(game_);
    } catch (const Reached&) {
    } catch (const frontend::ProgramClosed&) {
    }
    game_.Observer = nullptr;
    Drain();
  }

  bool Playing() const { return game_.Settings.InGame != 0 && game_.Player.Lives > 0; }
  frontend::Game& Game() { return game_; }
  std::int32_t& SkipCounter() { return skipCounter_; }

  // What the game does after a pass that ended a life or a level, without the "READY!" and
  // without losing a life: the actors back on their start places, and a full board after a
  // cleared level.
  void Continue(PassEnd end) {
    model::PlayerState& p = game_.Player;
    p.Died = model::kFalse;
    if (end == PassEnd::kCleared)
      presentation::BuildMaze(game_);
    presentation::ResetActors(game_);
    p.Direction = model::kLeft;
    skipCounter_ = 0;
    Drain();
  }
  void Steer() {
    bot_.Steer(game_);
    Drain();
  }

 private:
  // The bot's key presses also queue window events; nobody pumps them here.
  void Drain() {
    while (os_.NextEvent()) {
    }
  }

  headless::HeadlessPlatform os_;
  frontend::Game game_;
  replay::Bot bot_;
  std::int32_t skipCounter_ = 0;
};

// One ordinary frame per iteration; after a pass that ends a life or a level the game goes on and
// the iteration runs another pass, so the figures are those of frames in play. The bot steers
// outside the timing.
void BM_FramePass(benchmark::State& state) {
  MidLevel game(static_cast<int>(state.range(0)), 1500);
  if (!game.Playing()) {
    state.SkipWithError("the bot's game ended before mid-level");
    return;
  }
  double totalNs = 0;
  long restarts = 0;
  for (auto _ : state) {
    for (;;) {
      const auto start = SteadyClock::now();
      const PassEnd end = RunPass(game.Game(), game.SkipCounter(), [](int) {});
      const auto stop = SteadyClock::now();
      if (end == PassEnd::kFrame) {
        const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
        state.SetIterationTime(ns * 1e-9);
        totalNs += ns;
        break;
      }
      game.Continue(end);
      ++restarts;
    }
    game.Steer();
  }
  state.counters["frame_share_pct"] =
      100.0 * totalNs / kFrameNs / static_cast<double>(state.iterations());
  state.counters["restarts"] = static_cast<double>(restarts);
}
// Argument: presses of S before the game (0 normal, 1 turbo, 2 insane speed).
BENCHMARK(BM_FramePass)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The same frames with each step group timed: where a frame's work goes (mean ns per frame).
void BM_FramePassSteps(benchmark::State& state) {
  MidLevel game(0, 1500);
  if (!game.Playing()) {
    state.SkipWithError("the bot's game ended before mid-level");
    return;
  }
  std::array<double, kStepGroups> stepNs{};
  std::array<double, kStepGroups> pending{};
  for (auto _ : state) {
    for (;;) {
      pending.fill(0);
      auto last = SteadyClock::now();
      const auto start = last;
      const PassEnd end = RunPass(game.Game(), game.SkipCounter(), [&](int i) {
        const auto now = SteadyClock::now();
        pending[i] += std::chrono::duration<double, std::nano>(now - last).count();
        last = now;
      });
      if (end == PassEnd::kFrame) {
        state.SetIterationTime(std::chrono::duration<double>(last - start).count());
        for (int i = 0; i < kStepGroups; ++i)
          stepNs[i] += pending[i];
        break;
      }
      game.Continue(end);
    }
    game.Steer();
  }
  for (int i = 0; i < kStepGroups; ++i) {
    state.counters[std::string(kStepNames[i]) + "_ns"] =
        stepNs[i] / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_FramePassSteps)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The worst refresh: the whole play field changed (a new level picture), composed and presented.
void BM_RefreshWholeField(benchmark::State& state) {
  MidLevel game(0, 300);
  frontend::Game& g = game.Game();
  for (auto _ : state) {
    g.Screen().MarkChanged({0, 0, g.Screen().Width(), g.Screen().Height()});
    g.Win.Refresh(g.Win.pctScreen);
  }
}
BENCHMARK(BM_RefreshWholeField)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

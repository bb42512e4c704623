// The soak's driver: the operator's keys between and during games, the thinned boards, and the
// invariants checked in every pass.
#include "tools/soak/Soak.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "model/Arithmetic.h"

namespace glumpo::soak {
namespace {

using namespace platform::vk;

constexpr std::int32_t kTickMs = 200;
constexpr std::int32_t kKeyGapMs = 100;
constexpr std::array<int, 3> kSpeeds = {1, 2, 4};

int SpeedIndex(int speed) {
  return speed == 1 ? 0 : speed == 2 ? 1 : 2;
}

// The power pill's fright value as MoveMuncher stores it; negative from level 21 on.
std::int16_t FrightValue(int level, int speed) {
  return static_cast<std::int16_t>(model::RoundHalfEven((1000.0 - level * 50.0) / speed));
}

bool InField(int x, int y) {
  return x >= 0 && x <= 447 && y >= 0 && y <= 495;
}

int CountBoard(const model::GameModel& m, std::int16_t model::MazeCell::*board) {
  int count = 0;
  for (const auto& row : m.Maze) {
    for (const model::MazeCell& cell : row) {
      const std::int16_t c = cell.*board;
      count += c == model::kDot || c == model::kPill;
    }
  }
  return count;
}

}  // namespace

Plan PlanFor(long long game) {
  // Players change every game, speed every second, look every sixth: twelve games see all.
  return {static_cast<int>(game % 2) + 1, kSpeeds[(game / 2) % 3], (game / 6) % 2 == 1};
}

Soak::Soak(frontend::Game& game, headless::HeadlessPlatform& os, const Options& options)
    : g_(game), os_(os), options_(options), bot_(os), random_(options.seed) {}

void Soak::Run() {
  g_.Observer = this;
  os_.At(kTickMs, [this] { Tick(); });
  try {
    frontend::RunWindow(g_);
  } catch (const Stop&) {
  } catch (const frontend::ProgramClosed&) {
    Fail("the program closed itself");
  }
  if (summary_.highestLevel < options_.expectLevel) {
    Fail("no game reached level " + std::to_string(options_.expectLevel) + " (highest " +
         std::to_string(summary_.highestLevel) + ")");
  }
  if (options_.expectEverySetting) {
    for (long long game = 0; game < 12; ++game) {
      const Plan plan = PlanFor(game);
      if (summary_.perSetting[plan.players - 1][SpeedIndex(plan.speed)][plan.enhanced ? 1 : 0] ==
          0) {
        Fail("no game with " + std::to_string(plan.players) + " players at speed " +
             std::to_string(plan.speed) +
             (plan.enhanced ? " in the enhanced look" : " in the classic look"));
      }
    }
  }
}

void Soak::Tick() {
  if (!starting_ && g_.Settings.InGame == 0) {
    ScheduleNextGame();
  }
  os_.At(os_.Now() + kTickMs, [this] { Tick(); });
}

// Back on the attract screen: speed and look for the next game, its coins and its start key.
void Soak::ScheduleNextGame() {
  if (summary_.gamesStarted > 0) {
    ++summary_.gamesFinished;
  }
  plan_ = PlanFor(summary_.gamesStarted);
  std::int32_t t = os_.Now() + kKeyGapMs;
  for (int speed = g_.Settings.Speed; speed != plan_.speed; speed = speed == 4 ? 1 : speed * 2) {
    os_.Tap(t, kS);
    t += kKeyGapMs;
  }
  if ((g_.Settings.Enhanced != 0) != plan_.enhanced) {
    os_.Tap(t, kE);
    t += kKeyGapMs;
  }
  for (int coin = 0; coin < plan_.players; ++coin) {
    os_.Tap(t, k5);
    t += kKeyGapMs;
  }
  os_.Tap(t, plan_.players == 2 ? k2 : k1);
  starting_ = true;
}

void Soak::BeginGame() {
  starting_ = false;
  const model::GameSettings& s = g_.Settings;
  if (s.Speed != plan_.speed || (s.Enhanced != 0) != plan_.enhanced || s.Players != plan_.players) {
    std::ostringstream text;
    text << "game " << summary_.gamesStarted << " started with players " << s.Players << ", speed "
         << s.Speed << ", enhanced " << s.Enhanced << " instead of " << plan_.players << ", "
         << plan_.speed << ", " << plan_.enhanced;
    Fail(text.str());
    plan_ = {s.Players, s.Speed, s.Enhanced != 0};
  }
  ++summary_.gamesStarted;
  ++summary_.perSetting[plan_.players - 1][SpeedIndex(plan_.speed)][plan_.enhanced ? 1 : 0];
  lastScore_[0] = lastScore_[1] = 0;
  lastLevel_[0] = lastLevel_[1] = 1;
  passesInGame_ = 0;
}

// Takes all but a few dots and pills off a fresh board, tile by tile from the clean picture,
// and lowers DotsLeft to match: the bot clears the level sooner; no rule changes. What stays
// lies near the muncher's start (picked at random among the nearest), and at every third level
// the nearest power pill stays too, so the fright rules (negative from level 21 on) are played.
void Soak::ThinBoard() {
  // Maze distances from the muncher's start tile, row 23 between columns 13 and 14.
  std::array<std::array<int, model::kColumns>, model::kRows> distance;
  for (auto& row : distance)
    row.fill(-1);
  std::vector<std::pair<int, int>> order{{23, 13}};
  distance[23][13] = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto [r, c] = order[i];
    const int dr[4] = {-1, 1, 0, 0};
    const int dc[4] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
      const int nr = r + dr[d];
      const int nc = (c + dc[d] + model::kColumns) % model::kColumns;
      if (nr < 0 || nr >= model::kRows || distance[nr][nc] >= 0 ||
          g_.Maze[nr][nc].Content == model::kWall) {
        continue;
      }
      distance[nr][nc] = distance[r][c] + 1;
      order.emplace_back(nr, nc);
    }
  }
  std::vector<std::pair<int, int>> dots, pills;
  for (const auto& [r, c] : order) {
    if (g_.Maze[r][c].Content == model::kDot)
      dots.emplace_back(r, c);
    if (g_.Maze[r][c].Content == model::kPill)
      pills.emplace_back(r, c);
  }
  const std::size_t keep = static_cast<std::size_t>(options_.keep);
  std::vector<std::pair<int, int>> kept;
  if (!pills.empty() && g_.Player.Level % 3 == 0)
    kept.push_back(pills.front());
  const std::size_t nearest = std::min(dots.size(), 2 * keep);
  std::shuffle(dots.begin(), dots.begin() + static_cast<std::ptrdiff_t>(nearest), random_);
  for (std::size_t i = 0; i < nearest && kept.size() < keep; ++i)
    kept.push_back(dots[i]);
  for (int row = 0; row < model::kRows; ++row) {
    for (int column = 0; column < model::kColumns; ++column) {
      std::int16_t& content = g_.Maze[row][column].Content;
      if (content != model::kDot && content != model::kPill)
        continue;
      if (std::find(kept.begin(), kept.end(), std::pair{row, column}) != kept.end())
        continue;
      content = model::kEmpty;
      for (presentation::Surface* s : {&g_.WithDots(), &g_.Screen()}) {
        presentation::Blit(*s, 16 * column, 16 * row, 16, 16, g_.Picture(), 16 * column, 16 * row,
                           presentation::Raster::kCopy);
      }
    }
  }
  g_.Player.DotsLeft = static_cast<std::int16_t>(kept.size());
  ++summary_.thinnedBoards;
}

void Soak::OnPlayEntered() {
  if (starting_) {
    BeginGame();
  }
  model::PlayerState& p = g_.Player;
  if (p.FreshStart == model::kTrue && p.DotsLeft == 244 && p.Level >= options_.thinFrom &&
      p.Level <= options_.thinUntil) {
    ThinBoard();
  }
  summary_.highestLevel = std::max<int>(summary_.highestLevel, p.Level);
  CheckInvariants("play entry");
  CheckWaitingBoard();
  bot_.Steer(g_);
}

void Soak::OnPass(const play::PassKeys&, play::PassEnd end) {
  ++summary_.frames;
  ++passesInGame_;
  const model::PlayerState& p = g_.Player;
  if (p.Paused != 0)
    ++summary_.pausedFrames;
  CheckInvariants("pass");
  if (end == play::PassEnd::kCaught)
    ++summary_.livesLost;
  if (end == play::PassEnd::kCleared)
    ++summary_.levelsCleared;
  if (p.AteDot != 0 || end != play::PassEnd::kNone) {
    passesSinceProgress_ = 0;
  } else if (++passesSinceProgress_ == options_.stallPasses) {
    Fail("no dot eaten and no life lost in " + std::to_string(options_.stallPasses) + " passes");
    passesSinceProgress_ = 0;
  }
  if (summary_.frames >= options_.frames) {
    throw Stop{};
  }
  if (end == play::PassEnd::kNone) {
    Operate();
    bot_.Steer(g_);
  }
}

// The operator's hands during play: coins, the look and speed keys (which must not act in a
// game) and a pause now and then.
void Soak::Operate() {
  const std::int32_t now = os_.Now();
  if (passesInGame_ % 7919 == 0)
    os_.Tap(now, k5);
  if (passesInGame_ % 4999 == 0)
    os_.Tap(now, passesInGame_ % 2 == 0 ? kS : kE);
  if (passesInGame_ % 10007 == 0) {
    os_.Tap(now, kP);
    pausedUntilPass_ = static_cast<std::int32_t>(passesInGame_ + 37);
  } else if (passesInGame_ == pausedUntilPass_) {
    os_.Tap(now, kP);
    pausedUntilPass_ = -1;
  }
}

void Soak::CheckInvariants(const char* where) {
  const model::PlayerState& p = g_.Player;
  const model::GameSettings& s = g_.Settings;
  const int player = s.CurrentPlayer & 1;
  std::ostringstream bad;
  const int onBoard = CountBoard(g_, &model::MazeCell::Content);
  if (onBoard != p.DotsLeft)
    bad << " DotsLeft " << p.DotsLeft << " but " << onBoard << " on the board;";
  if (!InField(p.X, p.Y))
    bad << " muncher at (" << p.X << ", " << p.Y << ");";
  if (p.Step < 0 || p.Step > 15)
    bad << " muncher Step " << p.Step << ";";
  // A life in play is counted in Lives, so it is at least 1 here.
  if (p.Lives < 1)
    bad << " Lives " << p.Lives << ";";
  if (p.Level < lastLevel_[player])
    bad << " Level fell from " << lastLevel_[player] << " to " << p.Level << ";";
  if (p.Score < lastScore_[player])
    bad << " Score fell from " << lastScore_[player] << " to " << p.Score << ";";
  if (s.HighScore < p.Score)
    bad << " HighScore " << s.HighScore << " below Score " << p.Score << ";";
  if (s.Credits < 0 || s.Credits > 99)
    bad << " Credits " << s.Credits << ";";
  if (s.InGame != model::kTrue)
    bad << " InGame " << s.InGame << " in play;";
  if (s.Speed != plan_.speed || (s.Enhanced != 0) != plan_.enhanced) {
    bad << " speed " << s.Speed << " / look " << s.Enhanced << " changed within a game;";
  }
  const std::int16_t frightFloor = std::min<std::int16_t>(0, FrightValue(p.Level, s.Speed));
  bool negative = false;
  for (int i = 1; i <= 4; ++i) {
    const model::GhostState& ghost = g_.Ghosts[i];
    if (!InField(ghost.X, ghost.Y))
      bad << " ghost " << i << " at (" << ghost.X << ", " << ghost.Y << ");";
    if (ghost.Step < 0 || ghost.Step > 15)
      bad << " ghost " << i << " Step " << ghost.Step << ";";
    if (ghost.FrightTimer < frightFloor) {
      bad << " ghost " << i << " FrightTimer " << ghost.FrightTimer << " below " << frightFloor
          << ";";
    }
    negative = negative || ghost.FrightTimer < 0;
  }
  if (negative)
    ++summary_.negativeFrightPasses;
  lastScore_[player] = std::max(lastScore_[player], p.Score);
  lastLevel_[player] = std::max(lastLevel_[player], p.Level);
  summary_.highestScore = std::max(summary_.highestScore, p.Score);
  if (!bad.str().empty()) {
    std::ostringstream text;
    text << where << " " << summary_.frames << " (game " << summary_.gamesStarted << ", player "
         << player + 1 << ", level " << p.Level << ", speed " << s.Speed << ", enhanced "
         << s.Enhanced << "):" << bad.str();
    Fail(text.str());
  }
}

// The waiting player's dots wait in OtherContent and must match that player's saved DotsLeft.
void Soak::CheckWaitingBoard() {
  const model::GameSettings& s = g_.Settings;
  if (s.Players != 2)
    return;
  const model::PlayerState& other = g_.SavedPlayers[1 - (s.CurrentPlayer & 1)];
  if (other.Lives < 1 || other.FreshStart == model::kTrue)
    return;
  const int waiting = CountBoard(g_, &model::MazeCell::OtherContent);
  if (waiting != other.DotsLeft) {
    Fail("play entry " + std::to_string(summary_.frames) + ": the waiting player's DotsLeft " +
         std::to_string(other.DotsLeft) + " but " + std::to_string(waiting) + " on their board");
  }
}

void Soak::Fail(const std::string& what) {
  ++summary_.failures;
  if (static_cast<int>(summary_.failureText.size()) < options_.maxFailures) {
    summary_.failureText.push_back(what);
  }
}

}  // namespace glumpo::soak

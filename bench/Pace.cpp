// glumpo-pace: the real game on the SDL backend, played by the bot, with every present and sleep
// timed. Prints the frame period against the backend's 10 ms sleep measured in the same run, the
// cost of presents, and the time from process start to the painted attract screen.
//   glumpo-pace play [--seconds S]     frame pacing and presents over S seconds of play
//   glumpo-pace startup [--runs N]     start-up of the game against a bare SDL window
//   glumpo-pace fullscreen [--runs N]  how long the game stands still while F11 (and F11 again)
//                                      changes the window's mode; sends the keys with xdotool
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/driver/Bot.h"
#include "bench/TimedPlatform.h"
#include "frontend/Game.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using namespace glumpo;
using bench::CpuNs;
using bench::WallNs;

struct Stop {};  // ends a harness run from inside the game's loop

struct Stats {
  double median = 0, mean = 0, p95 = 0, p99 = 0, min = 0, max = 0;
  std::size_t count = 0;
};

Stats Summarise(std::vector<double> v) {
  Stats s;
  if (v.empty())
    return s;
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
  };
  s.count = v.size();
  s.median = at(0.5);
  s.p95 = at(0.95);
  s.p99 = at(0.99);
  s.min = v.front();
  s.max = v.back();
  double sum = 0;
  for (double x : v)
    sum += x;
  s.mean = sum / static_cast<double>(v.size());
  return s;
}

// One line per figure, in microseconds: "name: median .. (mean .., p95 .., p99 .., max .., n ..)".
void PrintUs(const char* name, const Stats& s) {
  std::printf("%-34s median %8.1f us  mean %8.1f  p95 %8.1f  p99 %8.1f  max %8.1f  n %zu\n", name,
              s.median / 1e3, s.mean / 1e3, s.p95 / 1e3, s.p99 / 1e3, s.max / 1e3, s.count);
}

std::unique_ptr<bench::TimedPlatform> OpenPlatform() {
  std::unique_ptr<platform::Backend> real = sdl::CreateSdlBackend({presentation::kWindowWidth, presentation::kWindowHeight});
  if (!real)
    return nullptr;
  return std::make_unique<bench::TimedPlatform>(std::move(real));
}

// ---- play: frame pacing ----------------------------------------------------------------------

std::vector<double> TimeSleeps(const platform::Platform& p, int count) {
  std::vector<double> ns;
  for (int i = 0; i < count; ++i) {
    const std::int64_t start = WallNs();
    p.clock.SleepMs(10);
    ns.push_back(static_cast<double>(WallNs() - start));
  }
  return ns;
}

std::vector<double> TimePresents(const platform::Platform& p, const platform::Image& frame,
                                 platform::Rect rect, int count) {
  std::vector<double> ns;
  const platform::Rect rects[] = {rect};
  for (int i = 0; i < count; ++i) {
    const std::int64_t start = WallNs();
    p.display.Present(frame, rects);
    ns.push_back(static_cast<double>(WallNs() - start));
  }
  return ns;
}

// VmHWM of this process, as /proc gives it.
std::string PeakResident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return line.substr(line.find_first_not_of(" \t", 6));
    }
  }
  return "unknown";
}

class PaceRun : public play::PlayObserver {
 public:
  PaceRun(bench::TimedPlatform& os, double playSeconds)
      : os_(os),
        keys_(sdl::SdlProgramFolder()),
        game_(os.Services()),
        bot_(keys_),
        playNs_(static_cast<std::int64_t>(playSeconds * 1e9)) {
    game_.Observer = this;
    os_.arrowDown = [this](int key) { return keys_.PollKey(key).downNow; };
    os_.onIdle = [this] { Idle(); };
    os_.onFirstWait = [this] { attractUp_ = true; };
  }

  void Run() {
    try {
      frontend::RunWindow(game_);
    } catch (const frontend::ProgramClosed&) {
    }
  }

  void Report() const;

  void OnPlayEntered() override {
    ++lives_;
    Steer();
    Restart();
  }

  void OnPass(const play::PassKeys&, play::PassEnd end) override {
    const std::int64_t now = WallNs();
    const std::int64_t cpu = CpuNs();
    if (end == play::PassEnd::kNone && lastPassNs_ != 0) {
      period_.push_back(static_cast<double>(now - lastPassNs_));
      cpu_.push_back(static_cast<double>(cpu - lastPassCpu_));
      work_.push_back(static_cast<double>(os_.LastSleepStartNs() - lastPassNs_));
      playedNs_ += now - lastPassNs_;
      highestLevel_ = std::max<int>(highestLevel_, game_.Player.Level);
      if (now - lastPassNs_ > 20000000) {
        // A slow pass: where did its time go?
        const bench::SleepRecord& sleep = os_.Sleeps().back();
        slow_.push_back({now - lastPassNs_, os_.LastSleepStartNs() - lastPassNs_, sleep.ns,
                         now - sleep.startNs - sleep.ns, game_.Player.Level, game_.Player.Score});
      }
    }
    if (end != play::PassEnd::kNone) {
      lastPassNs_ = 0;
      return;
    }
    if (playedNs_ >= playNs_ && !finished_) {
      Finish();
      return;
    }
    Steer();
    Restart();
  }

 private:
  // The next pass is timed from here: the bot's own thinking is not the game's.
  void Restart() {
    lastPassNs_ = WallNs();
    lastPassCpu_ = CpuNs();
    os_.BeginFrameWork();
  }

  void Steer() {
    bot_.Steer(game_);
    while (keys_.NextEvent()) {
    }
  }

  // Acts between games: the floor of the sleep first, then a coin and a start.
  void Idle() {
    if (!attractUp_ || finished_ || game_.Settings.InGame != 0)
      return;
    const std::int32_t now = os_.NowMs();
    if (floorBefore_.empty()) {
      floorBefore_ = TimeSleeps(os_.Real(), 300);
      coinAt_ = os_.NowMs() + 200;
      os_.wakeAtMs = coinAt_;
      return;
    }
    if (coinAt_ != 0 && now - coinAt_ >= 0) {
      os_.InjectKey(platform::vk::k5);
      os_.InjectKey(platform::vk::k1);
      ++games_;
      coinAt_ = 0;
      os_.wakeAtMs = 0;
    } else if (coinAt_ == 0) {
      // A game ended before enough play: another one.
      coinAt_ = now + 200;
      os_.wakeAtMs = coinAt_;
    }
  }

  // Enough play: the presents on their own, the floor again, then Esc.
  void Finish() {
    finished_ = true;
    const platform::Image& frame = game_.Win.Frame();
    field_ = TimePresents(os_.Real(), frame, {38, 60, 448, 495}, 300);
    window_ = TimePresents(os_.Real(), frame, {0, 0, 527, 600}, 300);
    floorAfter_ = TimeSleeps(os_.Real(), 300);
    os_.InjectKey(platform::vk::kEscape);
  }

  bench::TimedPlatform& os_;
  headless::HeadlessPlatform keys_;  // holds the bot's arrow keys
  frontend::Game game_;
  replay::Bot bot_;
  std::int64_t playNs_;
  std::int64_t playedNs_ = 0;
  std::int64_t lastPassNs_ = 0;
  std::int64_t lastPassCpu_ = 0;
  std::int32_t coinAt_ = 0;
  bool attractUp_ = false;
  bool finished_ = false;
  int games_ = 0;
  int highestLevel_ = 0;
  int lives_ = 0;
  std::vector<double> period_, cpu_, work_;
  struct Slow {
    std::int64_t ns, workNs, sleepNs, pumpNs;
    int level, score;
  };
  std::vector<Slow> slow_;
  std::vector<double> floorBefore_, floorAfter_, field_, window_;
};

void PaceRun::Report() const {
  std::vector<double> floor = floorBefore_;
  floor.insert(floor.end(), floorAfter_.begin(), floorAfter_.end());
  std::vector<double> gameSleeps, framePresents, frameRects, framePixels;
  for (const bench::SleepRecord& s : os_.Sleeps())
    if (s.requestedMs == 10)
      gameSleeps.push_back(static_cast<double>(s.ns));
  for (const bench::PresentRecord& p : os_.Presents()) {
    if (!p.inFrame)
      continue;
    framePresents.push_back(static_cast<double>(p.ns));
    frameRects.push_back(p.rects);
    framePixels.push_back(static_cast<double>(p.pixels));
  }
  const Stats period = Summarise(period_);
  const Stats floorStats = Summarise(floor);
  std::printf("games %d, lives played %d, highest level %d, frames timed %zu\n", games_, lives_,
              highestLevel_, period.count);
  std::printf("peak resident memory of the harness: %s\n", PeakResident().c_str());
  PrintUs("frame period (pass to pass)", period);
  PrintUs("SleepMs(10) alone, same run", floorStats);
  PrintUs("  of which before play", Summarise(floorBefore_));
  PrintUs("  of which after play", Summarise(floorAfter_));
  PrintUs("the game's own 10 ms sleeps", Summarise(gameSleeps));
  PrintUs("frame work, wall (no sleep)", Summarise(work_));
  PrintUs("frame CPU time (pass to pass)", Summarise(cpu_));
  PrintUs("present of a frame's dirty rects", Summarise(framePresents));
  const Stats rects = Summarise(frameRects);
  const Stats pixels = Summarise(framePixels);
  std::printf("%-34s median %.0f rects, %.0f pixels (max %.0f rects, %.0f pixels)\n",
              "  dirty area of a frame", rects.median, pixels.median, rects.max, pixels.max);
  PrintUs("present of the field 448 x 495", Summarise(field_));
  PrintUs("present of the window 527 x 600", Summarise(window_));
  std::printf("passes over 20 ms: %zu\n", slow_.size());
  for (std::size_t i = 0; i < slow_.size() && i < 5; ++i) {
    const Slow& s = slow_[i];
    std::printf("  %.1f ms: work %.1f, sleep %.1f, pump %.1f (level %d, score %d)\n", s.ns / 1e6,
                s.workNs / 1e6, s.sleepNs / 1e6, s.pumpNs / 1e6, s.level, s.score);
  }
  std::printf("frame period / floor: median %.4f, mean %.4f (target <= 1.03)\n",
              period.median / floorStats.median, period.mean / floorStats.mean);
  std::printf("frame CPU share of a 10 ms frame: mean %.2f %% (X round trip included)\n",
              Summarise(cpu_).mean / 1e7 * 100.0);
}

int Play(double seconds) {
  std::unique_ptr<bench::TimedPlatform> os = OpenPlatform();
  if (!os)
    return 1;
  PaceRun run(*os, seconds);
  run.Run();
  run.Report();
  return 0;
}

// ---- startup ---------------------------------------------------------------------------------

// A child started by `startup`: prints when its first present (and, for the game, the complete
// attract screen) had been sent, as monotonic nanoseconds.
int StartupChild(const std::string& kind) {
  std::unique_ptr<bench::TimedPlatform> os = OpenPlatform();
  if (!os)
    return 1;
  if (kind == "backend") {
    os->Real().desktop.ShowWindow();
    platform::Image black{527, 600, std::vector<std::uint32_t>(527 * 600, 0)};
    const platform::Rect all[] = {{0, 0, 527, 600}};
    os->Present(black, all);
    std::printf("first-present %lld\n", static_cast<long long>(os->FirstPresentEndNs()));
    return 0;
  }
  {
    frontend::Game game(os->Services());
    os->onFirstWait = [&] {
      std::printf("first-present %lld\nattract %lld\n",
                  static_cast<long long>(os->FirstPresentEndNs()),
                  static_cast<long long>(os->LastPresentEndNs()));
      throw Stop{};
    };
    try {
      frontend::RunWindow(game);
    } catch (const Stop&) {
    } catch (const frontend::ProgramClosed&) {
    }
  }
  std::fflush(stdout);
  return 0;
}

// Runs a program and reads "name ns" lines from it; the values become milliseconds after start.
std::map<std::string, double> TimeChild(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0)
    return {};
  const std::int64_t start = WallNs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::map<std::string, double> result;
  char name[64];
  long long ns = 0;
  for (const char* p = text.c_str(); std::sscanf(p, "%63s %lld", name, &ns) == 2;) {
    result[name] = static_cast<double>(ns - start) / 1e6;
    p = std::strchr(p, '\n');
    if (p == nullptr)
      break;
    ++p;
  }
  return result;
}

int Startup(int runs) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string bare = (self.parent_path() / "glumpo-bare-window").string();
  std::map<std::string, std::vector<double>> ms;
  for (int i = 0; i < runs; ++i) {
    // Interleaved, so a slow moment of the machine falls on all three alike.
    for (const auto& [name, argv] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"bare SDL window", {bare}},
             {"backend window", {self.string(), "--child", "backend"}},
             {"game", {self.string(), "--child", "game"}}}) {
      std::map<std::string, double> r = TimeChild(argv);
      for (const auto& [what, value] : r)
        ms[name + ", " + what].push_back(value);
    }
  }
  std::printf("start-up, ms from fork to the present having been sent (%d runs each):\n", runs);
  for (auto& [name, values] : ms) {
    const Stats s = Summarise(values);
    std::printf("  %-34s median %7.1f ms  min %7.1f  max %7.1f\n", name.c_str(), s.median, s.min,
                s.max);
  }
  return 0;
}

// ---- fullscreen --------------------------------------------------------------------------------

// The first line another program writes to its standard output.
std::string FirstLineOf(const std::string& command) {
  std::string line;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
      line = buffer;
    pclose(pipe);
  }
  return line.substr(0, line.find('\n'));
}

// The window takes a mode asked for by a display key at the rest after the key was seen, so the
// game stands still for that rest's length: sends F11 to the window as a player would and times
// the longest of the next 60 rests (0.6 s), less the 10 ms of the rest itself. Whether a window
// manager runs is the display's matter.
int Fullscreen(int runs) {
  std::unique_ptr<bench::TimedPlatform> os = OpenPlatform();
  if (!os)
    return 1;
  const platform::Platform& real = os->Real();
  real.desktop.SetWindowIdentity("Glumpo pace", {});
  real.desktop.ShowWindow();
  const platform::Image black{527, 600, std::vector<std::uint32_t>(527 * 600, 0)};
  const platform::Rect all[] = {{0, 0, 527, 600}};
  real.display.Present(black, all);
  const std::string window = FirstLineOf(
      "timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo pace$' 2>/dev/null");
  if (window.empty()) {
    std::cerr << "glumpo-pace: cannot find its window with xdotool\n";
    return 1;
  }
  const std::string key = "xdotool key --window " + window + " F11";
  std::map<std::string, std::vector<double>> ms;
  for (int i = 0; i < 2 * runs; ++i) {
    TimeSleeps(real, 20);  // settled
    if (std::system(key.c_str()) != 0) {
      std::cerr << "glumpo-pace: " << key << " failed\n";
      return 1;
    }
    double longest = 0;
    for (int rest = 0; rest < 60; ++rest) {
      real.events.EventPending();
      longest = std::max(longest, TimeSleeps(real, 1).front());
    }
    const char* what = i % 2 == 0 ? "F11, into full screen" : "F11, back to the window";
    ms[what].push_back(longest / 1e6 - 10);
  }
  std::printf("the game's longest rest beyond its 10 ms when F11 is pressed (%d runs each):\n",
              runs);
  for (auto& [name, values] : ms) {
    const Stats s = Summarise(values);
    std::printf("  %-26s median %7.1f ms  min %7.1f  max %7.1f\n", name.c_str(), s.median, s.min,
                s.max);
  }
  return 0;
}

int Usage() {
  std::cerr
      << "usage: glumpo-pace play [--seconds S] | startup [--runs N] | fullscreen [--runs N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return Usage();
  const std::string mode = argv[1];
  double value = 0;
  if (argc == 4)
    value = std::atof(argv[3]);
  if (mode == "--child" && argc == 3)
    return StartupChild(argv[2]);
  if (mode == "play")
    return Play(value > 0 ? value : 20.0);
  if (mode == "startup")
    return Startup(value > 0 ? static_cast<int>(value) : 7);
  if (mode == "fullscreen")
    return Fullscreen(value > 0 ? static_cast<int>(value) : 5);
  return Usage();
}

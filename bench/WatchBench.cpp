// What a watch's jumps cost: the bot plays and records 1, 10 and 30 minutes on the headless
// backend, and a watch of each (the game's fonts drawn, pictures decoded, as in the window; the
// display and the clock headless) jumps ahead to the minute and then back 10 s, which restarts
// the game and replays it unshown to the new time. Prints the wall time of each, best of three,
// and the start of the watch, which plays the whole recording unshown once to learn its length.
//   glumpo-watch-bench [MINUTES...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/WatchedWindow.h"
#include "platform/common/RecordingParts.h"
#include "platform/common/Watching.h"
#include "platform/sdl/SdlPlatform.h"
#include "tools/driver/Bot.h"

namespace {

using namespace glumpo;
using Bytes = std::vector<std::uint8_t>;
using Wall = std::chrono::steady_clock;
namespace vk = platform::vk;

class Steering : public play::PlayObserver {
 public:
  Steering(frontend::Game& g, replay::Bot& bot) : g_(g), bot_(bot) {}
  void OnPlayEntered() override { bot_.Steer(g_); }
  void OnPass(const play::PassKeys&, play::PassEnd end) override {
    if (end == play::PassEnd::kNone)
      bot_.Steer(g_);
  }

 private:
  frontend::Game& g_;
  replay::Bot& bot_;
};

// The bot game after game, a coin and a start every minute, closed at `ms`.
Bytes Record(std::int32_t ms) {
  Bytes bytes;
  headless::HeadlessPlatform os(GLUMPO_ASSET_DIR);
  common::Recorder recorder(
      os.Services(), {}, [&bytes](std::span<const std::uint8_t> b) -> std::optional<std::string> {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return std::nullopt;
      });
  frontend::Game game(recorder.Services());
  replay::Bot bot(os);
  Steering steering(game, bot);
  game.Observer = &steering;
  for (std::int32_t t = 100; t < ms; t += 60000) {
    os.Tap(t, vk::k5);
    os.Tap(t + 200, vk::k1);
  }
  os.Close(ms);
  try {
    frontend::RunWindow(game);
  } catch (const frontend::ProgramClosed&) {
  }
  recorder.Finish();
  return bytes;
}

struct Figures {
  double startMs = 0;  // from the watch's start to its first frame shown
  double backMs = 0;   // from the jump back to the frame it lands on
};

// Paused at once; Right to the minute, a jump at a time; then Left.
Figures Jumps(const Bytes& recording, std::int32_t minute, platform::Text& fonts) {
  headless::HeadlessPlatform os(GLUMPO_ASSET_DIR);
  os.UseText(&fonts);
  const std::int32_t rights = minute / common::kWatchJumpMs;
  const std::int32_t leftAt = 100 + rights + 10;
  os.Tap(50, vk::kSpace);
  for (std::int32_t i = 0; i < rights; ++i)
    os.Tap(100 + i, vk::kRight, 0);
  os.Tap(leftAt, vk::kLeft, 0);
  os.Tap(leftAt + 100, vk::kEscape, 0);
  Figures f;
  const Wall::time_point begun = Wall::now();
  Wall::time_point back{};
  common::PlayerOptions options;
  options.mark = [&](const common::WatchMark& m) {
    if (f.startMs == 0)
      f.startMs = std::chrono::duration<double, std::milli>(Wall::now() - begun).count();
    if (m.seeking && os.Now() >= leftAt && back == Wall::time_point{})
      back = Wall::now();
    if (!m.seeking && back != Wall::time_point{} && f.backMs == 0)
      f.backMs = std::chrono::duration<double, std::milli>(Wall::now() - back).count();
  };
  common::Watch watch(os.Services(), recording, options);
  watch.Run(app::WatchedWindow::Make, [](bool) {});
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> minutes;
  for (int i = 1; i < argc; ++i)
    minutes.push_back(std::atoi(argv[i]));
  if (minutes.empty())
    minutes = {1, 10, 30};
  const std::unique_ptr<platform::Text> fonts = sdl::CreateTextRenderer();
  for (const int m : minutes) {
    const std::int32_t ms = m * 60000;
    const Bytes recording = Record(ms + 30000);
    Figures best{1e9, 1e9};
    for (int run = 0; run < 3; ++run) {
      const Figures f = Jumps(recording, ms, *fonts);
      best.startMs = std::min(best.startMs, f.startMs);
      best.backMs = std::min(best.backMs, f.backMs);
    }
    std::printf(
        "a jump back at %2d min: %6.1f ms (a fresh game replayed unshown to %d:%02d); the watch's "
        "start, the whole %d:30 played unshown: %6.1f ms; recording %zu bytes\n",
        m, best.backMs, (ms - common::kWatchJumpMs) / 60000,
        (ms - common::kWatchJumpMs) / 1000 % 60, m, best.startMs, recording.size());
  }
  return 0;
}

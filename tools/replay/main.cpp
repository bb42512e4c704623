// glumpo-replay: runs the real game on the headless backend from a key script and writes the
// state of every pass of the play loop, and screenshots at chosen times.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/driver/Bot.h"
#if GLUMPO_REPLAY_SHOTS
#include "tools/replay/PngWriter.h"
#endif
#include "tools/driver/Script.h"
#include "tools/driver/StateJson.h"
#include "frontend/Game.h"
#if GLUMPO_REPLAY_FONTS
#include "platform/sdl/SdlPlatform.h"
#endif
#include "platform/common/ProgramFiles.h"

namespace {

using namespace glumpo;

struct Stop {};

class Recorder : public play::PlayObserver {
 public:
  Recorder(frontend::Game& g, headless::HeadlessPlatform& os, std::ostream& out, bool bot)
      : g_(g), os_(os), out_(out), bot_(os) , useBot_(bot) {}
  void OnPlayEntered() override {
    out_ << "{\"event\":\"play\",\"ms\":" << os_.Now() << ",\"board\":" << replay::BoardJson(g_)
         << ",\"state\":" << replay::StateJson(g_) << "}\n";
    if (useBot_) bot_.Steer(g_);
  }
  void OnPass(const play::PassKeys& keys, play::PassEnd end) override {
    const char* endText = end == play::PassEnd::kCaught    ? "\"caught\""
                          : end == play::PassEnd::kCleared ? "\"cleared\""
                                                           : "null";
    out_ << "{\"event\":\"pass\",\"ms\":" << os_.Now() << ",\"keys\":" << replay::KeysJson(keys)
         << ",\"end\":" << endText << ",\"state\":" << replay::StateJson(g_) << "}\n";
    if (useBot_ && end == play::PassEnd::kNone) bot_.Steer(g_);
  }

 private:
  frontend::Game& g_;
  headless::HeadlessPlatform& os_;
  std::ostream& out_;
  replay::Bot bot_;
  bool useBot_;
};

int Usage() {
  std::cerr << "usage: glumpo-replay SCRIPT [--out DIR] [--shot MS]... [--until MS] [--bot]"
               " [--folder DIR]\n";
  return 2;
}

std::optional<std::int32_t> Millis(const char* text) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 2000000000LL) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path script, out = ".", folder;
  std::vector<std::int32_t> shots;
  std::optional<std::int32_t> until;
  bool bot = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--folder" && hasValue) {
      folder = argv[++i];
    } else if ((arg == "--shot" || arg == "--until") && hasValue) {
      const std::optional<std::int32_t> ms = Millis(argv[++i]);
      if (!ms) return Usage();
      (arg == "--shot" ? shots.push_back(*ms) : void(until = *ms));
    } else if (arg == "--bot") {
      bot = true;
    } else if (script.empty() && !arg.starts_with("--")) {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (script.empty()) return Usage();
  if (folder.empty()) {
    folder = common::ExecutableFolder();
  }
  std::ifstream in(script);
  if (!in) {
    std::cerr << "glumpo-replay: cannot read " << script << "\n";
    return 1;
  }
  std::string error;
  const auto events = replay::ParseScript(in, error);
  if (!events) {
    std::cerr << "glumpo-replay: " << script << ": " << error << "\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::ofstream state(out / "state.jsonl", std::ios::binary);
  if (!state) {
    std::cerr << "glumpo-replay: cannot write " << (out / "state.jsonl") << "\n";
    return 1;
  }

  headless::HeadlessPlatform os(folder);
  // Screenshots show the labels in the game's fonts; the state never depends on them.
  std::unique_ptr<platform::Text> text;
#if GLUMPO_REPLAY_FONTS
  if (!shots.empty()) {
    text = sdl::CreateTextRenderer();
    os.UseText(text.get());
  }
#endif
  frontend::Game game(os.Services());
  Recorder recorder(game, os, state, bot);
  game.Observer = &recorder;
  std::int32_t last = 0;
  for (const headless::ScriptEvent& e : *events) {
    os.Add(e);
    last = std::max(last, e.ms);
  }
#if GLUMPO_REPLAY_SHOTS
  for (const std::int32_t ms : shots) {
    os.At(ms, [&game, &out, ms] {
      replay::WritePng(out / ("shot-" + std::to_string(ms) + ".png"), game.Win.Frame());
    });
  }
#else
  if (!shots.empty()) {
    std::cerr << "glumpo-replay: this build writes no screenshots\n";
    return 2;
  }
#endif
  // Without --until the run ends a minute of game time after the last scripted event.
  os.At(until.value_or(last + 60000), [] { throw Stop{}; });
  try {
    frontend::RunWindow(game);
  } catch (const frontend::ProgramClosed&) {
  } catch (const Stop&) {
  }
  state.flush();
  return state ? 0 : 1;
}

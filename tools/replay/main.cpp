// glumpo-replay: runs the real game on the headless backend from a key script or a recording and
// writes the state of every pass of the play loop, and screenshots at chosen times; it can
// record the run it plays.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <span>
#include <sstream>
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
#include "platform/common/Printable.h"
#include "platform/common/ProgramFiles.h"
#include "platform/common/RecordingFile.h"
#include "platform/common/RecordingParts.h"
#include "platform/common/Watching.h"

namespace {

using namespace glumpo;

struct Stop {};

// The game's clock as the trace shows it: the headless one, or the recording's.
using ClockView = std::function<std::int32_t()>;

// What the summary line tells of the last game of a run.
struct LastGame {
  int players = 0;
  std::array<std::int32_t, 2> scores{};
  std::array<int, 2> levels{};
  std::int32_t highScore = 0;
  long long frames = 0;

  void See(const frontend::Game& g, bool entered) {
    const model::PlayerState& p = g.Player;
    const int current = g.Settings.CurrentPlayer & 1;
    if (entered && current == 0 && p.Score == 0 && p.Level <= 1) *this = {0, {}, {}, 0, frames};
    players = g.Settings.Players;
    scores[current] = p.Score;
    levels[current] = std::max<int>(levels[current], p.Level);
    highScore = g.Settings.HighScore;
  }
  std::string Line() const {
    std::string line = "players " + std::to_string(players) + ", scores";
    for (int i = 0; i < std::max(players, 1); ++i) line += " " + std::to_string(scores[i]);
    line += ", levels reached";
    for (int i = 0; i < std::max(players, 1); ++i) line += " " + std::to_string(levels[i]);
    return line + ", high score " + std::to_string(highScore) + ", frames " + std::to_string(frames);
  }
};

class Tracer : public play::PlayObserver {
 public:
  Tracer(frontend::Game& g, ClockView now, headless::HeadlessPlatform& os, std::ostream& out,
         bool bot)
      : g_(g), now_(std::move(now)), out_(out), bot_(os), useBot_(bot) {}
  void OnPlayEntered() override {
    out_ << "{\"event\":\"play\",\"ms\":" << now_() << ",\"board\":" << replay::BoardJson(g_)
         << ",\"state\":" << replay::StateJson(g_) << "}\n";
    game_.See(g_, true);
    if (useBot_) bot_.Steer(g_);
  }
  void OnPass(const play::PassKeys& keys, play::PassEnd end) override {
    const char* endText = end == play::PassEnd::kCaught    ? "\"caught\""
                          : end == play::PassEnd::kCleared ? "\"cleared\""
                                                           : "null";
    out_ << "{\"event\":\"pass\",\"ms\":" << now_() << ",\"keys\":" << replay::KeysJson(keys)
         << ",\"end\":" << endText << ",\"state\":" << replay::StateJson(g_) << "}\n";
    ++game_.frames;
    game_.See(g_, false);
    if (useBot_ && end == play::PassEnd::kNone) bot_.Steer(g_);
  }
  const LastGame& Summary() const { return game_; }

 private:
  frontend::Game& g_;
  ClockView now_;
  std::ostream& out_;
  replay::Bot bot_;
  bool useBot_;
  LastGame game_;
};

int Usage() {
  std::cerr << "usage: glumpo-replay SCRIPT|RECORDING [--out DIR] [--shot MS]... [--until MS]"
               " [--bot] [--record FILE] [--asked FILE] [--folder DIR]\n";
  return 2;
}

// A recording starts with the replay magic and a key script is plain text; an empty file, one
// cut inside the magic or one that is not text is taken as a (broken) recording.
bool IsRecording(std::span<const std::uint8_t> bytes) {
  const std::span<const std::uint8_t> head = bytes.first(std::min<std::size_t>(bytes.size(), 64));
  const std::size_t m = std::min(head.size(), common::kMagic.size());
  if (head.empty() || std::equal(head.begin(), head.begin() + m, common::kMagic.begin()))
    return true;
  return std::any_of(head.begin(), head.end(), [](std::uint8_t b) {
    return b >= 0x80 || (b < 0x20 && b != '\t' && b != '\n' && b != '\r');
  });
}

// A file of the tool's own output that could not be written, and the system's reason.
int CannotWrite(const std::filesystem::path& file) {
  std::cerr << "glumpo-replay: cannot write " << common::Printable(file.string()) << ": "
            << std::strerror(errno) << "\n";
  return 1;
}

std::optional<std::int32_t> Millis(const char* text) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 2000000000LL) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

int main(int argc, char** argv) {
  common::IgnoreWriteSignals();
  std::filesystem::path input, out = ".", folder, record, asked;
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
    } else if (arg == "--record" && hasValue) {
      record = argv[++i];
    } else if (arg == "--asked" && hasValue) {
      asked = argv[++i];
    } else if ((arg == "--shot" || arg == "--until") && hasValue) {
      const std::optional<std::int32_t> ms = Millis(argv[++i]);
      if (!ms) return Usage();
      (arg == "--shot" ? shots.push_back(*ms) : void(until = *ms));
    } else if (arg == "--bot") {
      bot = true;
    } else if (input.empty() && !arg.starts_with("--")) {
      input = arg;
    } else {
      return Usage();
    }
  }
  if (input.empty()) return Usage();
  if (folder.empty()) {
    folder = common::ExecutableFolder();
  }
  const std::string inputName = common::Printable(input.string());
  // Read once, and only when it is a regular file: a FIFO or a device in its place cannot block.
  std::vector<std::uint8_t> bytes;
  try {
    bytes = common::ReadRecordingBytes(input.string());
  } catch (const common::RecordingError& e) {
    std::cerr << "glumpo-replay: " << inputName << ": " << e.what() << "\n";
    return 2;
  }
  const bool watching = IsRecording(bytes);
  if (watching && (bot || !record.empty() || !asked.empty())) {
    std::cerr << "glumpo-replay: a recording plays as recorded (no --bot, --record or --asked)\n";
    return 2;
  }
  std::vector<headless::ScriptEvent> events;
  std::optional<common::RecordingReader> reader;
  if (watching) {
    try {
      reader.emplace(std::move(bytes));
    } catch (const common::RecordingError& e) {
      std::cerr << "glumpo-replay: " << inputName << ": " << e.what() << "\n";
      return 2;
    }
  } else {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string error;
    auto parsed = replay::ParseScript(in, error);
    if (!parsed) {
      std::cerr << "glumpo-replay: " << inputName << ": " << error << "\n";
      return 1;
    }
    events = std::move(*parsed);
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::ofstream state(out / "state.jsonl", std::ios::binary);
  if (!state) return CannotWrite(out / "state.jsonl");
  std::unique_ptr<common::RecordingFile> recordFile;
  const std::string recordName = common::Printable(record.string());
  if (!record.empty()) {
    std::string error;
    recordFile = common::RecordingFile::Create(record.string(), error);
    if (!recordFile) {
      std::cerr << "glumpo-replay: " << recordName << ": " << error << "\n";
      return 2;
    }
  }

  // Every question the game asks, one line each: what the rules version is pinned to.
  std::ofstream askedLog;
  if (!asked.empty()) {
    askedLog.open(asked, std::ios::binary | std::ios::trunc);
    if (!askedLog) return CannotWrite(asked);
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
#if !GLUMPO_REPLAY_SHOTS
  if (!shots.empty()) {
    std::cerr << "glumpo-replay: this build writes no screenshots\n";
    return 2;
  }
#endif
  // The game runs on the headless services, on those with a recorder around them, or on a
  // player of the recording.
  std::optional<common::Recorder> recorder;
  std::optional<common::Player> player;
  ClockView now = [&os] { return os.Now(); };
  common::RecorderOptions recorderOptions;
  recorderOptions.stopped = [&recordName](const std::string& reason) {
    std::cerr << "glumpo-replay: " << recordName << ": the recording stopped: " << reason
              << " (the file holds the run up to here)\n";
  };
  if (askedLog.is_open()) {
    recorderOptions.asked = [&askedLog](const common::Question& q) {
      askedLog << common::Describe(q) << '\n';
    };
  }
  if (recordFile || askedLog.is_open()) {
    common::RecordingHeader header;
    header.build = "glumpo-replay " GLUMPO_VERSION;
    header.settings = {{"program", "glumpo-replay"}, {"bot", bot ? "1" : "0"}};
    // Asked only for the questions, the recorder writes nowhere.
    recorder.emplace(
        os.Services(), header,
        [&recordFile](std::span<const std::uint8_t> bytes) {
          return recordFile ? recordFile->Write(bytes) : std::nullopt;
        },
        recorderOptions);
  } else if (reader) {
    player.emplace(os.Services(), *reader, common::PlayerOptions{[](const std::string& warning) {
      std::cerr << "glumpo-replay: " << warning << "\n";
    }});
    now = [&player] { return player->Now(); };
  }
  std::int32_t last = 0;
  for (const headless::ScriptEvent& e : events) {
    os.Add(e);
    last = std::max(last, e.ms);
  }
  // Without --until a script's run ends a minute of game time after its last event, and a
  // recording's where its answers end.
  if (until || !reader) os.At(until.value_or(last + 60000), [] { throw Stop{}; });
  std::string ending;
  int status = 0;
  // The game asks its first questions as it is made, so a recording may end (or refuse) there.
  std::optional<frontend::Game> game;
  std::optional<Tracer> tracer;
  try {
    game.emplace(recorder ? recorder->Services() : player ? player->Services() : os.Services());
    tracer.emplace(*game, now, os, state, bot);
    game->Observer = &*tracer;
#if GLUMPO_REPLAY_SHOTS
    for (const std::int32_t ms : shots) {
      os.At(ms, [&game, &out, ms] {
        replay::WritePng(out / ("shot-" + std::to_string(ms) + ".png"), game->Win.Frame());
      });
    }
#endif
    frontend::RunWindow(*game);
  } catch (const frontend::ProgramClosed&) {
  } catch (const Stop&) {
  } catch (const common::RecordingEnd& end) {
    if (!end.complete) ending = ", ended early (the recording is cut short)";
  } catch (const common::RecordingError& e) {
    std::cerr << "glumpo-replay: " << inputName << ": " << e.what() << "\n";
    status = 2;
  }
  state.flush();
  if (!state) return CannotWrite(out / "state.jsonl");
  if (askedLog.is_open() && !askedLog.flush()) return CannotWrite(asked);
  if (recordFile) {
    recorder->Finish();
    const std::optional<std::string> closed = recordFile->Close();
    if (closed && !recorder->Stopped())
      std::cerr << "glumpo-replay: " << recordName
                << ": the recording's end could not be written: " << *closed << "\n";
    if (closed || recorder->Stopped())
      status = 1;
    ending += ", recorded " + std::to_string(recordFile->Written()) + " bytes";
  }
  // A run that failed has no summary: what it would tell is not the recorded game.
  if (status != 2 && (reader || recordFile))
    std::cout << (tracer ? tracer->Summary() : LastGame{}).Line() << ending << "\n";
  return status;
}

// Watching a recording: the player that answers a game from it, paced on the backend's clock under
// the watcher's controls (pause, speed, jumps), and the watch that runs a fresh game for every
// jump back, since the game's nested loops cannot be kept and resumed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/Recording.h"

namespace glumpo::common {

// The watcher asked to stop (Esc or a close request).
struct WatchEnded {};

// What the watcher's keys ask for: Esc or a close leaves, Space or P pauses and resumes, Up and
// Down step the speed, Right jumps ahead, Left back, Home starts again.
enum class WatchCommand { kNone, kLeave, kPause, kFaster, kSlower, kAhead, kBack, kFromStart };
WatchCommand WatchCommandOf(const platform::InputEvent& e);

// Whether the watcher's event asks to stop watching: Esc, or the desktop's close request.
inline bool EndsWatch(const platform::InputEvent& e) {
  return WatchCommandOf(e) == WatchCommand::kLeave;
}

inline constexpr std::array<int, 4> kWatchSpeeds = {1, 2, 4, 8};
inline constexpr std::int32_t kWatchJumpMs = 10000;

// What the mark beside a watched game says: that it is a replay, its speed, where it is (the
// recording's clock, in whole seconds) and where it ends.
struct WatchMark {
  std::int32_t atSeconds = 0;
  std::int32_t lengthSeconds = 0;
  int speed = 1;
  bool paused = false;
  bool seeking = false;  // a jump runs; atSeconds is where it goes
  bool ended = false;    // at the recording's end, held there
  friend bool operator==(const WatchMark&, const WatchMark&) = default;
};
// "REPLAY 2× 1:23 / 10:05"; "REPLAY 2× paused 1:23 / 10:05", likewise seeking (where to) and
// ended.
std::string MarkText(const WatchMark& mark);
// 1:23, 10:05, 1:02:03.
std::string ClockText(std::int32_t seconds);

struct PlayerOptions {
  // Told once when a file the game reads is not the one recorded (other artwork).
  std::function<void(const std::string&)> warn;
  // The listing name the window gets, in place of the game's.
  std::string caption = "Glumpo (replay)";
  // Told whenever what the mark says changes.
  std::function<void(const WatchMark&)> mark = nullptr;
};

// A jump back: the watch begins a fresh game that runs unshown up to `ms`.
struct WatchFrom {
  std::int32_t ms = 0;
};

// Answers the game from a recording; the run keeps the recording's pace on the backend's clock,
// at the watcher's speed, and holds while paused. While it rests the backend's events are the
// watcher's (WatchCommandOf): Esc or a close throw WatchEnded, a jump back or Home throws
// WatchFrom, anything else is dropped. RecordingEnd is thrown when the answers run out.
//
// A jump ahead runs the game on without pacing, presenting or sounding up to the new time, and
// shows the frame it had there; meanwhile the display keeps the last frame shown (a copy of the
// player's, so that the game may go) and the watcher's keys are looked at every few
// milliseconds. Sound plays only at 1x and not while paused.
class Player final : public platform::Backend,
                     public platform::Clock,
                     public platform::Keyboard,
                     public platform::EventQueue,
                     public platform::Cursor,
                     public platform::Files,
                     public platform::Pictures,
                     public platform::Text,
                     public platform::Audio,
                     public platform::Display,
                     public platform::Desktop {
 public:
  // One run from the reader's start (the replay tool's).
  Player(platform::Platform real, RecordingReader& reader, PlayerOptions options = {});
  // For a watch, whose runs each begin with Begin or Measure.
  Player(platform::Platform real, PlayerOptions options);

  platform::Platform Services() override {
    return {*this, *this, *this, *this, *this, *this, *this, *this, *this, *this};
  }
  // The game's clock as last answered, without asking the recording.
  std::int32_t Now() const { return reader_ != nullptr ? reader_->Clock() : 0; }

  // A fresh game's run from the reader's start, shown from `fromMs` of the recording's clock on;
  // what comes before runs as a jump does.
  void Begin(RecordingReader& reader, std::int32_t fromMs);
  // A run that only learns where the recording ends: nothing is shown, sounded or read, and the
  // pictures are black ones of the recorded sizes (what the game asks never depends on pixels).
  void Measure(RecordingReader& reader);
  // The run has ended: at the recording's end (or the game's), or for a jump back. The display
  // is left with a copy of the last frame shown, while the game that drew it still exists.
  void RunOver(bool atEnd);
  // After a run that reached the end: holds the last frame until the watcher asks for more;
  // returns where the next run is shown from, or nothing when the watcher leaves.
  std::optional<std::int32_t> HoldAtEnd();
  void SetLength(std::int32_t ms) { lengthMs_ = ms; }
  // Whether a game of the watch has shown the window.
  bool WindowShown() const { return windowShown_; }
  // A jump runs with the game's frame left uncomposed (Display::Shows) until shortly before its
  // end; this tells when the game presented nothing since, so its frame lags.
  bool Behind() const { return mode_ == Mode::kSeeking && frameBehind_; }
  // The next jump composes all the way.
  void ComposeAll() { composeAll_ = true; }

  std::int32_t NowMs() override;
  void SleepMs(int ms) override;
  platform::KeyState PollKey(int keyCode) override;
  bool EventPending() override;
  std::optional<platform::InputEvent> NextEvent() override;
  void WaitForEvent(std::int32_t deadlineMs) override;
  int ShowCursor(bool show) override;
  bool ProgramFileExists(std::string_view name) override;
  std::optional<std::vector<std::uint8_t>> ReadProgramFile(std::string_view name,
                                                           std::size_t maxBytes) override;
  std::string ProgramFileAddress(std::string_view name) override;
  // The backend's picture where it has the recorded size; where it has none (other artwork, or
  // no decoder, as in the browser build's tools), a black one of that size, so the game goes
  // exactly as recorded.
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override;
  platform::TextImage RenderText(platform::FontFace face, int pixelSize,
                                 std::string_view text) override;
  void PlayWave(std::span<const std::uint8_t> wave) override;
  void Silence() override;
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty) override;
  // No while a jump runs, up to shortly before its end.
  bool Shows() override;
  // The watch's own notes (its mark) go beside the frame; nothing while measuring.
  void ShowNote(std::string_view note) override;
  void OpenAddress(std::string_view) override {}  // a recorded click opens nothing
  void SetWindowIdentity(std::string_view caption,
                         std::span<const std::vector<std::uint8_t>> iconPngs) override;
  void ShowWindow() override;
  // A watched game keeps the screen on, and lets it sleep, as the game did; paused by the
  // watcher, it lets it sleep.
  void SetActivity(platform::Activity activity) override;

 private:
  enum class Mode { kPaced, kSeeking, kMeasuring };

  Answer Next(const Question& q) { return reader_->Next(q); }
  // A rest of the game that ends at `end` on the recording's clock.
  void Rest(std::int32_t end);
  void Pace(std::int32_t end);
  // Unpaced: the watcher's keys, every few milliseconds of the real clock.
  void Glance(std::int32_t end);
  void TakeCommands(std::int32_t end);
  void Command(WatchCommand c, std::int32_t end);
  // Where the watch is now, within the rest that ends at `end`.
  std::int32_t Position(std::int32_t now, std::int32_t end) const;
  // The recording's time `at_` is due now.
  void Rebase(std::int32_t now);
  void StartSeek(std::int32_t to);
  void FinishSeek();
  // The display shows the player's copy of the last frame, not the game's.
  void Hold();
  void ShowMark();
  void WarnOtherArtwork(std::string_view what);
  void ShowActivity();
  bool Shown() const { return mode_ == Mode::kPaced; }

  platform::Platform real_;
  RecordingReader* reader_ = nullptr;
  PlayerOptions options_;
  bool warned_ = false;

  Mode mode_ = Mode::kPaced;
  std::int32_t seekTo_ = 0;
  std::size_t speedStep_ = 0;
  bool paused_ = false;
  bool ended_ = false;
  // The recording's time baseRec_ was due at the real clock's baseReal_.
  std::int32_t baseRec_ = 0;
  std::int32_t baseReal_ = 0;
  // Where the watch is on the recording's clock.
  std::int32_t at_ = 0;
  std::int32_t lengthMs_ = 0;
  // The real clock when the watcher's keys were last looked at during an unpaced run.
  std::int32_t glancedAt_ = 0;

  // The game's frame as last presented to the player.
  const platform::Image* frame_ = nullptr;
  // The copy the display shows while `holding_`: during a jump and between two games.
  platform::Image still_;
  bool holding_ = false;
  // The game's frame lacks what it drew since it last asked Shows.
  bool frameBehind_ = false;
  bool composeAll_ = false;
  bool identityGiven_ = false;
  bool windowShown_ = false;
  // The run's show and hide requests passed on (+1 show, -1 hide), undone when it ends.
  int cursorShift_ = 0;
  std::optional<WatchMark> marked_;
  // What the game last said it does with the screen.
  platform::Activity activity_ = platform::Activity::kIdle;
};

// One game as a watch runs it: built on the services it is given, and run to its end by Run.
class WatchedGame {
 public:
  virtual ~WatchedGame() = default;
  virtual void Run() = 0;
};
using GameMaker = std::function<std::unique_ptr<WatchedGame>(const platform::Platform&)>;

// A recording watched under the watcher's controls: it is first played unshown to learn where it
// ends, then from its start; every jump back and Home run a fresh game from the start.
class Watch {
 public:
  // Throws RecordingError for a recording that cannot be read.
  Watch(platform::Platform real, std::vector<std::uint8_t> recording, PlayerOptions options = {});
  // Until the watcher leaves (true), or the recording ends before its game showed the window
  // (false: there is nothing to hold). `ended` is told whenever the recording's end is reached
  // (complete: at its end mark, not cut short). The mark shows beside the frame
  // (Display::ShowNote) while the watch runs. Throws RecordingError when the game asks otherwise
  // than recorded, which shows before anything is shown.
  bool Run(const GameMaker& make, const std::function<void(bool complete)>& ended);
  const RecordingCheck& Check() const { return check_; }
  // Where the recording ends on its clock (known once Run has measured it).
  std::int32_t LengthMs() const { return lengthMs_; }

 private:
  struct Outcome {
    enum { kEnd, kJump, kLeft } how = kEnd;
    bool complete = true;  // kEnd: at the end mark, or the game's own end
    std::int32_t ms = 0;   // kJump: where to
  };
  // One game made and run to its end. The watch's only catch: the browser build lets only the
  // functions it names catch (platform/web/WebBuild.cmake), so its name must stay the same.
  Outcome RunGame();

  std::vector<std::uint8_t> recording_;
  RecordingCheck check_;
  Player player_;
  std::int32_t lengthMs_ = 0;
  const GameMaker* make_ = nullptr;
  // The game of the run, kept after it ends until the player has taken its last frame.
  std::unique_ptr<WatchedGame> game_;
};

}  // namespace glumpo::common

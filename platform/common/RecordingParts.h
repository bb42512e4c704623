// The recorder and the player: parts that sit on any backend's services. The recorder passes
// every question on and writes down the answer; the player answers from a recording, while the
// backend's own display, text, audio and pictures show and sound the run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/Platform.h"
#include "platform/common/Recording.h"

namespace glumpo::common {

// Where the recorder's bytes go, in the order written, each piece whole entries. It answers
// nothing when every byte went where it belongs, else the reason why not (the system's).
using RecordingSink = std::function<std::optional<std::string>(std::span<const std::uint8_t>)>;

struct RecorderOptions {
  // Told at once, with the sink's reason, when a piece could not be written: the recording
  // stops there.
  std::function<void(const std::string& reason)> stopped;
  // Told every question the game asks, as it is answered.
  std::function<void(const Question&)> asked;
};

// The answering services of `inner`, each answer written to the sink; the other services are
// the inner ones. The bytes go out in blocks of about a second of the game's clock, so a run
// that is killed leaves a recording up to about then; the end mark goes out with Finish. At the
// first piece the sink could not take the recording stops: nothing more is written (what was
// written is a recording of the run up to there), the note beside the frame says so, the owner
// is told, and the game plays on.
class Recorder final : public platform::Backend,
                       public platform::Clock,
                       public platform::Keyboard,
                       public platform::EventQueue,
                       public platform::Cursor,
                       public platform::Files,
                       public platform::Pictures {
 public:
  Recorder(platform::Platform inner, const RecordingHeader& header, RecordingSink sink,
           RecorderOptions options = {});
  ~Recorder() override { Finish(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  platform::Platform Services() override {
    return {*this, *this, *this, *this, *this, *this, inner_.text, inner_.audio, inner_.display,
            inner_.desktop};
  }
  // Writes the end mark and the rest; later answers are not written.
  void Finish();
  // What ends the recording at the last answer, after the bytes the sink has had so far: the
  // run up to here, finished, while the recording goes on. Empty once finished.
  std::vector<std::uint8_t> EndMark() const;
  std::uint64_t Answers() const { return writer_.Answers(); }
  // Whether the sink failed and the recording stopped.
  bool Stopped() const { return stopped_; }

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
  // Whether a picture decodes, and its size, change what the game does (what it paints, what
  // it waits for), so they are answers too.
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override;

 private:
  void Write(const Answer& a, const Question& q);
  // At a sleep or a wait: ends the block under way once it holds a second of play, and sends it.
  void Rested();
  void Flush();
  void Stop(const std::string& reason);

  platform::Platform inner_;
  RecordingWriter writer_;
  RecordingSink sink_;
  RecorderOptions options_;
  bool finished_ = false;
  bool stopped_ = false;
};

// The watcher asked to stop (Esc or a close request).
struct WatchEnded {};

// Whether the watcher's event asks to stop watching: Esc, or the desktop's close request.
inline bool EndsWatch(const platform::InputEvent& e) {
  return e.kind == platform::InputEvent::Kind::kClose ||
         (e.kind == platform::InputEvent::Kind::kKeyDown && e.keyCode == platform::vk::kEscape);
}

struct PlayerOptions {
  // Told once when a file the game reads is not the one recorded (other artwork).
  std::function<void(const std::string&)> warn;
  // The listing name the window gets, in place of the game's.
  std::string caption = "Glumpo (replay)";
};

// Answers the game from `reader`; the run keeps the recording's pace on the backend's clock.
// While it rests, the backend's events are the watcher's: Esc or a close request throw
// WatchEnded, others are dropped. RecordingEnd is thrown when the answers run out.
class Player final : public platform::Backend,
                     public platform::Clock,
                     public platform::Keyboard,
                     public platform::EventQueue,
                     public platform::Cursor,
                     public platform::Files,
                     public platform::Pictures,
                     public platform::Desktop {
 public:
  Player(platform::Platform real, RecordingReader& reader, PlayerOptions options = {});

  platform::Platform Services() override {
    return {*this, *this, *this, *this, *this, *this, real_.text, real_.audio, real_.display,
            *this};
  }
  // The game's clock as last answered, without asking the recording.
  std::int32_t Now() const { return reader_.Clock(); }
  // Whether the game has shown its window: a recording that ends before has nothing to show.
  bool Shown() const { return shown_; }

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
  void OpenAddress(std::string_view) override {}  // a recorded click opens nothing
  void SetWindowIdentity(std::string_view caption,
                         std::span<const std::vector<std::uint8_t>> iconPngs) override;
  void ShowWindow() override {
    shown_ = true;
    real_.desktop.ShowWindow();
  }
  // A watched game keeps the screen on, and lets it sleep, as the game did.
  void SetActivity(platform::Activity activity) override { real_.desktop.SetActivity(activity); }

 private:
  void PaceTo(std::int32_t recordedMs);
  void WarnOtherArtwork(std::string_view what);

  platform::Platform real_;
  RecordingReader& reader_;
  PlayerOptions options_;
  std::int32_t offset_ = 0;
  bool warned_ = false;
  bool shown_ = false;
};

}  // namespace glumpo::common

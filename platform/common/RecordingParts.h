// The recorder: a part that sits on any backend's services, passes every question on and writes
// down the answer. Its counterpart, the player, is in Watching.h.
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

}  // namespace glumpo::common

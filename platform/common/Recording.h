// The replay file: its header, and the game's answers from the seam encoded against what each
// answer is expected to be, so that a run costs bytes only where something happened.
// The format is described in docs/replay.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace glumpo::common {

// Raised whenever a change of ours could change a game: a recording plays back only under the
// rules it was made with (tests/replay/rules-version.txt pins it to the golden trace).
inline constexpr std::uint32_t kRulesVersion = 1;
inline constexpr std::uint8_t kFormatVersion = 1;
inline constexpr std::array<std::uint8_t, 4> kMagic = {'G', 'L', 'M', 'R'};

// What a reader accepts before it decodes anything.
inline constexpr std::size_t kMaxRecordingBytes = 8u << 20;  // about 20 hours of play
inline constexpr std::size_t kMaxTextBytes = 64;
inline constexpr std::size_t kMaxSettings = 16;
inline constexpr std::uint32_t kMaxRun = 1u << 24;
inline constexpr std::uint64_t kMaxAnswers = 1ull << 28;

// 64-bit FNV-1a, the digest of a file the game read (a check of sameness, not of trust).
std::uint64_t Digest(std::span<const std::uint8_t> bytes);

struct RecordingHeader {
  std::uint32_t rules = kRulesVersion;
  std::string build;  // the program and version that made it
  std::vector<std::pair<std::string, std::string>> settings;
};

// The kinds of answer, in the order of the tag values the file uses.
enum class Ask : std::uint8_t {
  kNow = 0,      // Clock::NowMs
  kSleep = 1,    // the clock when Clock::SleepMs returned
  kWait = 2,     // the clock when EventQueue::WaitForEvent returned
  kKey = 3,      // Keyboard::PollKey
  kPending = 4,  // EventQueue::EventPending
  kEvent = 5,    // EventQueue::NextEvent
  kCursor = 6,   // Cursor::ShowCursor
  kExists = 7,   // Files::ProgramFileExists
  kRead = 8,     // Files::ReadProgramFile: its length (0: nothing) and digest
  kPicture = 9,  // Pictures::DecodePicture: the picture's size (0 x 0: nothing decoded)
};

struct FileRead {
  std::uint64_t length = 0;
  std::uint64_t digest = 0;
  friend bool operator==(const FileRead&, const FileRead&) = default;
};

// One answer as the game received it.
struct Answer {
  Ask ask = Ask::kNow;
  std::int32_t clock = 0;  // kNow, kSleep, kWait
  platform::KeyState key;  // kKey
  bool yes = false;        // kPending, kExists
  std::optional<platform::InputEvent> event;  // kEvent
  int cursor = 0;                             // kCursor
  FileRead read;                              // kRead
  int width = 0;                              // kPicture
  int height = 0;
};

// What the writer and the reader both expect the next answer to be, from the answers so far.
class Expectation {
 public:
  // The expected answer to a question; `arg` is the sleep's length, the wait's deadline, the
  // polled key or the cursor request (1 show, 0 hide).
  Answer Expected(Ask ask, std::int32_t arg) const;
  void Take(const Answer& a, std::int32_t arg);
  std::int32_t Clock() const { return clock_; }

 private:
  std::int32_t clock_ = 0;
  std::int32_t sleepExcess_ = 0;
  std::array<bool, 256> down_{};
  int cursor_ = 0;
};

bool SameAnswer(const Answer& a, const Answer& b);

// Encodes a header and then answers; the bytes gather in a buffer that the owner takes.
class RecordingWriter {
 public:
  explicit RecordingWriter(const RecordingHeader& header);
  void Add(const Answer& a, std::int32_t arg);
  // Writes out the answers held back as expected ones and the end mark; nothing may follow.
  void Finish();
  // The bytes not yet taken, up to the last whole entry; the expected answers that follow it
  // are written with the next entry.
  std::vector<std::uint8_t> Take();
  // The bytes that end the recording after the last answer, following what Take gave so far;
  // the writer goes on as before (a finished copy of the run while it is still recorded).
  std::vector<std::uint8_t> EndMark() const;
  std::int32_t Clock() const { return expect_.Clock(); }
  std::uint64_t Answers() const { return answers_; }

 private:
  void Emit(const Answer& a, std::int32_t clockDiff);
  Expectation expect_;
  std::vector<std::uint8_t> out_;
  std::uint32_t run_ = 0;
  std::uint64_t answers_ = 0;
  bool finished_ = false;
};

// A recording that cannot be read: the one-line reason.
struct RecordingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The answers ran out: at the end mark, or early where the file was cut.
struct RecordingEnd {
  bool complete = false;
};

// What a whole check of a recording found.
struct RecordingCheck {
  RecordingHeader header;
  std::uint64_t answers = 0;
  bool complete = false;  // ends at its end mark, not cut
};

// Reads the header and checks every entry of the answers (not yet against a game). Throws
// RecordingError for a file cut in its header, of another format or rules version, corrupt, or
// with absurd counts; a file cut inside its answers is a recording that ends early.
RecordingCheck CheckRecording(std::span<const std::uint8_t> bytes);

// Answers a game's questions, in order, from a checked recording's bytes (which it keeps).
class RecordingReader {
 public:
  explicit RecordingReader(std::vector<std::uint8_t> bytes);
  const RecordingCheck& Check() const { return check_; }
  // The answer to the next question; throws RecordingEnd when there is none, and RecordingError
  // when the recording answered another kind of question (a game that plays otherwise).
  Answer Next(Ask ask, std::int32_t arg);
  std::int32_t Clock() const { return expect_.Clock(); }
  std::uint64_t Taken() const { return taken_; }

 private:
  void Load();
  std::vector<std::uint8_t> bytes_;
  RecordingCheck check_;
  Expectation expect_;
  std::size_t pos_ = 0;
  std::uint32_t run_ = 0;
  std::optional<Answer> entry_;
  std::uint64_t taken_ = 0;
};

}  // namespace glumpo::common

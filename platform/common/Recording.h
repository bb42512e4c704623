// The replay file: its header, and the game's answers from the seam encoded against what each
// answer is expected to be, so that a run costs bytes only where something happened; written in
// checked blocks of about a second of play. The format is described in docs/replay.md.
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
// rules it was made with. tests/replay/rules-version.txt pins it to the golden run's states and
// to the questions the game asks in it.
inline constexpr std::uint32_t kRulesVersion = 1;
// Format 2 writes the answers in checked blocks; format 1 (no blocks) is still read.
inline constexpr std::uint8_t kFormatVersion = 2;
inline constexpr std::uint8_t kOldestFormat = 1;
inline constexpr std::array<std::uint8_t, 4> kMagic = {'G', 'L', 'M', 'R'};

// What a reader accepts before it decodes anything.
inline constexpr std::size_t kMaxRecordingBytes = 8u << 20;  // about 20 hours of play
inline constexpr std::size_t kMaxTextBytes = 64;
inline constexpr std::size_t kMaxSettings = 16;
inline constexpr std::uint32_t kMaxRun = 1u << 24;
inline constexpr std::uint64_t kMaxAnswers = 1ull << 28;

// A block: its payload's length (16 bits), a check of that length (its two bytes and 0xA5
// XORed), the digest of the questions its answers answered, and the CRC-32C of those seven bytes
// and the payload, all little-endian; then the payload. A block ends after about a second of the
// game's clock, or once its payload reaches kBlockBytes.
inline constexpr std::size_t kBlockFraming = 11;
inline constexpr std::size_t kBlockBytes = 4096;
inline constexpr std::size_t kMaxBlockPayload = 8192;
inline constexpr std::int32_t kBlockMs = 1000;
// The most bytes an end mark (RecordingWriter::EndMark, past what was taken) can take.
inline constexpr std::size_t kMaxEndMarkBytes = kBlockFraming + kMaxBlockPayload;

// 64-bit FNV-1a, the digest of a file the game read (a check of sameness, not of trust).
std::uint64_t Digest(std::span<const std::uint8_t> bytes);
// CRC-32C (Castagnoli, as iSCSI and ext4 use it), continuing from `crc`: a check of damage.
std::uint32_t Crc32c(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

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

// A question the game asks of the seam: its kind and its arguments. The argument is the sleep's
// length, the wait's deadline, the polled key or the cursor request (1 show, 0 hide); a file's
// questions name the file, and a read gives its size limit. (A picture's bytes are no argument:
// other artwork only changes the game's look.)
struct Question {
  Question(Ask kind, std::int32_t argument = 0) : ask(kind), arg(argument) {}
  Question(Ask kind, std::string_view file, std::uint64_t sizeLimit = 0)
      : ask(kind), name(file), limit(sizeLimit) {}
  Ask ask;
  std::int32_t arg = 0;
  std::string_view name;
  std::uint64_t limit = 0;
};
// The digest of the questions so far, `digest`, followed by `q`.
std::uint32_t AskedDigest(std::uint32_t digest, const Question& q);
// The question as one line of text, e.g. "sleep 10", "read glumpopics.jpg 4194304".
std::string Describe(const Question& q);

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
  // The expected answer to a question; `arg` is the question's argument.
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

// Encodes a header and then answers, in blocks; the bytes of finished blocks gather in a buffer
// that the owner takes.
class RecordingWriter {
 public:
  explicit RecordingWriter(const RecordingHeader& header);
  // The answer `a` to the question `q`.
  void Add(const Answer& a, const Question& q);
  // Ends the block under way (if it has answers), so that Take gives it.
  void EndBlock();
  // Writes the end mark into the last block and ends it; nothing may follow.
  void Finish();
  // The bytes of the blocks ended and not yet taken.
  std::vector<std::uint8_t> Take();
  // The bytes that end the recording after the last answer, following what Take gave so far:
  // the blocks not taken and a last block holding the answers under way and the end mark. The
  // writer goes on as before (a finished copy of the run while it is still recorded).
  std::vector<std::uint8_t> EndMark() const;
  std::int32_t Clock() const { return expect_.Clock(); }
  std::uint64_t Answers() const { return answers_; }
  // The game's clock when the block under way began.
  std::int32_t BlockStart() const { return blockStart_; }

 private:
  void Emit(const Answer& a, std::int32_t clockDiff);
  Expectation expect_;
  std::vector<std::uint8_t> out_;
  std::vector<std::uint8_t> block_;  // the payload of the block under way
  std::uint32_t blockAsked_ = 0;
  std::uint64_t blockAnswers_ = 0;
  std::int32_t blockStart_ = 0;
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
  std::uint8_t format = kFormatVersion;
  RecordingHeader header;
  std::uint64_t answers = 0;
  std::uint64_t blocks = 0;  // whole blocks of answers (format 2)
  bool complete = false;     // ends at its end mark, not cut
};

// Reads the header and checks every block and entry of the answers (not yet against a game).
// Throws RecordingError for a file cut in its header, of another format or rules version, with a
// block that does not match its check (naming the block), with absurd counts or otherwise
// corrupt; a file cut inside its answers is a recording that ends early (in format 2, after its
// last whole block).
RecordingCheck CheckRecording(std::span<const std::uint8_t> bytes);

// Answers a game's questions, in order, from a checked recording's bytes (which it keeps).
class RecordingReader {
 public:
  explicit RecordingReader(std::vector<std::uint8_t> bytes);
  const RecordingCheck& Check() const { return check_; }
  // The answer to the question `q`; throws RecordingEnd when there is none, and RecordingError
  // when the game plays otherwise than recorded: it asked another kind of question than the
  // recording answers, or (format 2) a block's questions were not the ones recorded.
  Answer Next(const Question& q);
  std::int32_t Clock() const { return expect_.Clock(); }
  std::uint64_t Taken() const { return taken_; }

  // Where the answers of one block lie in the bytes, and the digest of their questions.
  struct Block {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint32_t asked = 0;
  };

 private:
  // Reads the next item (a run, an entry, the end mark), moving on to the next block where the
  // one under way is used up and checking the questions of the block it leaves.
  void Load();
  void CheckAsked();
  std::vector<std::uint8_t> bytes_;
  RecordingCheck check_;
  std::vector<Block> blocks_;
  std::size_t block_ = 0;
  Expectation expect_;
  std::size_t pos_ = 0;
  std::uint32_t run_ = 0;
  std::optional<Answer> entry_;
  bool last_ = false;  // the item under way is the last: the answers end after its run
  bool ended_ = false;
  std::uint32_t asked_ = 0;
  std::uint64_t taken_ = 0;
  std::uint64_t blockFirst_ = 1;  // the number of the block's first answer
};

}  // namespace glumpo::common

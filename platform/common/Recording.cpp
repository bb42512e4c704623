// The replay file's encoding and its guarded reading.
#include "platform/common/Recording.h"

#include <algorithm>

#include "platform/common/DeadlineQueue.h"
#include "platform/common/Printable.h"

namespace glumpo::common {
namespace {

using platform::InputEvent;

// Small clock differences travel in the tag's low four bits: 0..14 stand for -7..7, 15 says a
// zigzag varint follows.
constexpr int kInlineBias = 7;
constexpr int kInlineEscape = 15;
constexpr std::int64_t kMaxCoordinate = 1 << 16;
constexpr std::uint64_t kMaxKeyCode = 255;
// No picture the decoders accept is larger a side.
constexpr int kMaxPictureSide = 4096;
constexpr int kNoEvent = 5;

std::uint32_t Zig(std::int32_t v) {
  return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}
std::int32_t Unzig(std::uint32_t v) {
  return static_cast<std::int32_t>((v >> 1) ^ (~(v & 1) + 1));
}
std::int32_t Plus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutText(std::vector<std::uint8_t>& out, std::string_view s) {
  s = s.substr(0, kMaxTextBytes);
  PutVarint(out, s.size());
  for (const char c : s) out.push_back(static_cast<std::uint8_t>(c));
}

// A cursor over bytes that says where they ran out: past the end it reads zeros (which every
// field takes as a plain value) and Cut() says so, so a reader checks once per entry. No
// exception is caught for it: the browser build catches only in main.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> b, std::size_t pos = 0) : b_(b), pos_(pos) {}
  std::size_t Pos() const { return pos_; }
  bool AtEnd() const { return pos_ >= b_.size(); }
  bool Cut() const { return cut_; }
  std::uint8_t Byte() {
    if (pos_ >= b_.size()) {
      cut_ = true;
      return 0;
    }
    return b_[pos_++];
  }
  // At most ten bytes; a value above `max` is the file's fault.
  std::uint64_t Varint(std::uint64_t max, const char* what) {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t byte = Byte();
      if (cut_) return 0;  // a number cut off is no number, absurd or not
      v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) {
        if (v > max) Bad(std::string("absurd ") + what);
        return v;
      }
    }
    Bad("a number runs on");
  }
  std::string Text(const char* what) {
    const std::size_t n = Varint(kMaxTextBytes, what);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(Byte()));
    return s;
  }
  [[noreturn]] void Bad(const std::string& why) const {
    throw RecordingError("corrupt at byte " + std::to_string(pos_) + ": " + why);
  }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t pos_;
  bool cut_ = false;
};

std::int32_t ClockPayload(Bytes& in, int low) {
  if (low != kInlineEscape) return low - kInlineBias;
  return Unzig(static_cast<std::uint32_t>(in.Varint(0xffffffffu, "clock step")));
}

// Decodes the tag and payload of one entry that is not the expected answer. The clock of a
// clock answer is returned as its difference from the expected one.
Answer DecodeEntry(Bytes& in) {
  const std::uint8_t tag = in.Byte();
  const int low = tag & 15;
  Answer a;
  switch (tag >> 4) {
    case 0:
    case 1:
    case 2:
      a.ask = static_cast<Ask>(tag >> 4);
      a.clock = ClockPayload(in, low);
      break;
    case 3:
      if (low > 3) in.Bad("bad key answer");
      a.ask = Ask::kKey;
      a.key = {(low & 1) != 0, (low & 2) != 0};
      break;
    case 4:
      if (low > 1) in.Bad("bad pending answer");
      a.ask = Ask::kPending;
      a.yes = low == 1;
      break;
    case 5: {
      a.ask = Ask::kEvent;
      InputEvent e;
      switch (low) {
        case 0:
          e.kind = InputEvent::Kind::kKeyDown;
          e.keyCode = static_cast<int>(in.Varint(kMaxKeyCode, "key code"));
          break;
        case 1:
        case 4:
          e.kind = low == 1 ? InputEvent::Kind::kClick : InputEvent::Kind::kPointer;
          e.x = Unzig(static_cast<std::uint32_t>(in.Varint(2 * kMaxCoordinate, "coordinate")));
          e.y = Unzig(static_cast<std::uint32_t>(in.Varint(2 * kMaxCoordinate, "coordinate")));
          break;
        case 2:
          e.kind = InputEvent::Kind::kClose;
          break;
        case 3:
          e.kind = InputEvent::Kind::kExpose;
          break;
        case kNoEvent:
          return a;
        default:
          in.Bad("bad event kind");
      }
      a.event = e;
      break;
    }
    case 6:
      if (low != 0) in.Bad("bad cursor answer");
      a.ask = Ask::kCursor;
      a.cursor = Unzig(static_cast<std::uint32_t>(in.Varint(2 * kMaxCoordinate, "cursor count")));
      break;
    case 7:
      if (low > 1) in.Bad("bad file answer");
      a.ask = Ask::kExists;
      a.yes = low == 1;
      break;
    case 8:
      if (low != 0) in.Bad("bad file answer");
      a.ask = Ask::kRead;
      a.read.length = in.Varint(1ull << 40, "file length");
      for (int i = 0; i < 8; ++i) a.read.digest |= static_cast<std::uint64_t>(in.Byte()) << (8 * i);
      break;
    case 9:
      if (low != 0) in.Bad("bad picture answer");
      a.ask = Ask::kPicture;
      a.width = static_cast<int>(in.Varint(kMaxPictureSide, "picture width"));
      a.height = static_cast<int>(in.Varint(kMaxPictureSide, "picture height"));
      if (!in.Cut() && (a.width == 0) != (a.height == 0)) in.Bad("bad picture size");
      break;
    default:
      in.Bad("unknown answer tag");
  }
  return a;
}

RecordingHeader DecodeHeader(Bytes& in) {
  if (in.AtEnd()) throw RecordingError("empty file");
  const auto cutShort = [] { return RecordingError("cut short in its header"); };
  for (const std::uint8_t m : kMagic) {
    const std::uint8_t b = in.Byte();
    if (in.Cut()) throw cutShort();
    if (b != m) throw RecordingError("not a Glumpo replay");
  }
  {
    const std::uint8_t format = in.Byte();
    if (in.Cut()) throw cutShort();
    if (format != kFormatVersion) {
      throw RecordingError("replay format " + std::to_string(format) + " (this build reads " +
                           std::to_string(kFormatVersion) + ")");
    }
    RecordingHeader h;
    h.rules = static_cast<std::uint32_t>(in.Varint(0xffffffffu, "rules version"));
    h.build = in.Text("build name");
    const std::size_t n = in.Varint(kMaxSettings, "count of settings");
    for (std::size_t i = 0; i < n; ++i) {
      std::string key = in.Text("setting");
      h.settings.emplace_back(std::move(key), in.Text("setting"));
    }
    if (in.Cut()) throw cutShort();
    if (h.rules != kRulesVersion) {
      throw RecordingError("recorded under rules version " + std::to_string(h.rules) +
                           (h.build.empty() ? "" : " (" + Printable(h.build) + ")") +
                           "; this build plays version " + std::to_string(kRulesVersion));
    }
    return h;
  }
}

}  // namespace

std::uint64_t Digest(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const std::uint8_t b : bytes) {
    h = (h ^ b) * 0x100000001b3ull;
  }
  return h;
}

Answer Expectation::Expected(Ask ask, std::int32_t arg) const {
  Answer a;
  a.ask = ask;
  switch (ask) {
    case Ask::kNow:
      a.clock = clock_;
      break;
    case Ask::kSleep:
      a.clock = Plus(Plus(clock_, std::max(arg, 0)), sleepExcess_);
      break;
    case Ask::kWait:
      a.clock = MsUntil(arg, clock_) > 0 ? arg : clock_;
      break;
    case Ask::kKey:
      a.key = {down_[static_cast<std::uint8_t>(arg)], false};
      break;
    case Ask::kPending:
      a.yes = false;
      break;
    case Ask::kEvent:
      break;
    case Ask::kCursor:
      a.cursor = cursor_ + (arg != 0 ? 1 : -1);
      break;
    case Ask::kExists:
      a.yes = true;
      break;
    case Ask::kRead:
    case Ask::kPicture:
      break;
  }
  return a;
}

void Expectation::Take(const Answer& a, std::int32_t arg) {
  switch (a.ask) {
    case Ask::kSleep:
      sleepExcess_ = MsUntil(MsUntil(a.clock, clock_), std::max(arg, 0));
      clock_ = a.clock;
      break;
    case Ask::kNow:
    case Ask::kWait:
      clock_ = a.clock;
      break;
    case Ask::kKey:
      down_[static_cast<std::uint8_t>(arg)] = a.key.downNow;
      break;
    case Ask::kCursor:
      cursor_ = a.cursor;
      break;
    default:
      break;
  }
}

bool SameAnswer(const Answer& a, const Answer& b) {
  if (a.ask != b.ask) return false;
  switch (a.ask) {
    case Ask::kNow:
    case Ask::kSleep:
    case Ask::kWait:
      return a.clock == b.clock;
    case Ask::kKey:
      return a.key.downNow == b.key.downNow &&
             a.key.pressedSincePreviousQuery == b.key.pressedSincePreviousQuery;
    case Ask::kPending:
    case Ask::kExists:
      return a.yes == b.yes;
    case Ask::kEvent:
      return a.event.has_value() == b.event.has_value() &&
             (!a.event || (a.event->kind == b.event->kind && a.event->keyCode == b.event->keyCode &&
                           a.event->x == b.event->x && a.event->y == b.event->y));
    case Ask::kCursor:
      return a.cursor == b.cursor;
    case Ask::kRead:
      return a.read == b.read;
    case Ask::kPicture:
      return a.width == b.width && a.height == b.height;
  }
  return false;
}

RecordingWriter::RecordingWriter(const RecordingHeader& header) {
  for (const std::uint8_t m : kMagic) out_.push_back(m);
  out_.push_back(kFormatVersion);
  PutVarint(out_, header.rules);
  PutText(out_, header.build);
  const std::size_t n = std::min(header.settings.size(), kMaxSettings);
  PutVarint(out_, n);
  for (std::size_t i = 0; i < n; ++i) {
    PutText(out_, header.settings[i].first);
    PutText(out_, header.settings[i].second);
  }
}

void RecordingWriter::Add(const Answer& a, std::int32_t arg) {
  if (finished_) return;
  const Answer expected = expect_.Expected(a.ask, arg);
  ++answers_;
  if (SameAnswer(a, expected) && run_ < kMaxRun) {
    ++run_;
  } else {
    // A run at its limit ends with its next answer written out in full, expected or not.
    PutVarint(out_, static_cast<std::uint64_t>(run_) << 1);
    run_ = 0;
    Emit(a, MsUntil(a.clock, expected.clock));
  }
  expect_.Take(a, arg);
}

void RecordingWriter::Finish() {
  if (finished_) return;
  PutVarint(out_, (static_cast<std::uint64_t>(run_) << 1) | 1);
  run_ = 0;
  finished_ = true;
}

std::vector<std::uint8_t> RecordingWriter::Take() {
  std::vector<std::uint8_t> taken;
  taken.swap(out_);
  return taken;
}

std::vector<std::uint8_t> RecordingWriter::EndMark() const {
  std::vector<std::uint8_t> mark = out_;
  if (!finished_) PutVarint(mark, (static_cast<std::uint64_t>(run_) << 1) | 1);
  return mark;
}

void RecordingWriter::Emit(const Answer& a, std::int32_t clockDiff) {
  const auto tag = [&](int kind, int low) {
    out_.push_back(static_cast<std::uint8_t>((kind << 4) | low));
  };
  switch (a.ask) {
    case Ask::kNow:
    case Ask::kSleep:
    case Ask::kWait: {
      // The clock is written as its difference from the expected one.
      const std::int32_t d = clockDiff;
      if (d >= -kInlineBias && d <= kInlineBias) {
        tag(static_cast<int>(a.ask), d + kInlineBias);
      } else {
        tag(static_cast<int>(a.ask), kInlineEscape);
        PutVarint(out_, Zig(d));
      }
      break;
    }
    case Ask::kKey:
      tag(3, (a.key.downNow ? 1 : 0) | (a.key.pressedSincePreviousQuery ? 2 : 0));
      break;
    case Ask::kPending:
      tag(4, a.yes ? 1 : 0);
      break;
    case Ask::kEvent: {
      if (!a.event) {
        tag(5, kNoEvent);
        break;
      }
      const InputEvent& e = *a.event;
      switch (e.kind) {
        case InputEvent::Kind::kKeyDown:
          tag(5, 0);
          PutVarint(out_, static_cast<std::uint64_t>(e.keyCode) & kMaxKeyCode);
          break;
        case InputEvent::Kind::kClick:
        case InputEvent::Kind::kPointer:
          tag(5, e.kind == InputEvent::Kind::kClick ? 1 : 4);
          PutVarint(out_, Zig(std::clamp<std::int32_t>(e.x, -kMaxCoordinate, kMaxCoordinate)));
          PutVarint(out_, Zig(std::clamp<std::int32_t>(e.y, -kMaxCoordinate, kMaxCoordinate)));
          break;
        case InputEvent::Kind::kClose:
          tag(5, 2);
          break;
        case InputEvent::Kind::kExpose:
          tag(5, 3);
          break;
      }
      break;
    }
    case Ask::kCursor:
      tag(6, 0);
      PutVarint(out_, Zig(std::clamp<std::int32_t>(a.cursor, -kMaxCoordinate, kMaxCoordinate)));
      break;
    case Ask::kExists:
      tag(7, a.yes ? 1 : 0);
      break;
    case Ask::kRead:
      tag(8, 0);
      PutVarint(out_, a.read.length);
      for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(a.read.digest >> (8 * i)));
      break;
    case Ask::kPicture:
      tag(9, 0);
      PutVarint(out_, static_cast<std::uint64_t>(std::clamp(a.width, 0, kMaxPictureSide)));
      PutVarint(out_, static_cast<std::uint64_t>(std::clamp(a.height, 0, kMaxPictureSide)));
      break;
  }
}

namespace {

constexpr std::uint64_t kMaxRunField = (static_cast<std::uint64_t>(kMaxRun) << 1) | 1;

bool IsClock(Ask ask) { return ask == Ask::kNow || ask == Ask::kSleep || ask == Ask::kWait; }

}  // namespace

RecordingCheck CheckRecording(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxRecordingBytes) {
    throw RecordingError("too large (" + std::to_string(bytes.size()) + " bytes; at most " +
                         std::to_string(kMaxRecordingBytes) + ")");
  }
  Bytes in(bytes);
  RecordingCheck check;
  check.header = DecodeHeader(in);
  while (!in.AtEnd()) {
    const std::uint64_t field = in.Varint(kMaxRunField, "run of answers");
    if (in.Cut()) break;
    check.answers += field >> 1;
    if ((field & 1) != 0) {
      if (!in.AtEnd()) in.Bad("data after the end mark");
      check.complete = true;
      break;
    }
    DecodeEntry(in);
    if (in.Cut()) break;
    ++check.answers;
    if (check.answers > kMaxAnswers) in.Bad("absurd count of answers");
  }
  return check;
}

RecordingReader::RecordingReader(std::vector<std::uint8_t> bytes)
    : bytes_(std::move(bytes)), check_(CheckRecording(bytes_)) {
  Bytes in(bytes_);
  DecodeHeader(in);
  pos_ = in.Pos();
  Load();
}

void RecordingReader::Load() {
  Bytes in(bytes_, pos_);
  entry_.reset();
  run_ = 0;
  const std::uint64_t field = in.AtEnd() ? 1 : in.Varint(kMaxRunField, "run of answers");
  // At the end mark or at a cut, no entry follows: the answers end after the run.
  if (!in.Cut()) {
    run_ = static_cast<std::uint32_t>(field >> 1);
    if ((field & 1) == 0) {
      entry_ = DecodeEntry(in);
      if (in.Cut()) entry_.reset();
    }
  }
  pos_ = in.Pos();
}

Answer RecordingReader::Next(Ask ask, std::int32_t arg) {
  const Answer expected = expect_.Expected(ask, arg);
  Answer a = expected;
  if (run_ > 0) {
    --run_;
  } else if (entry_) {
    if (entry_->ask != ask) {
      throw RecordingError("the game asked otherwise than recorded at answer " +
                           std::to_string(taken_ + 1) + ": it plays differently");
    }
    a = *entry_;
    if (IsClock(ask)) a.clock = Plus(expected.clock, entry_->clock);
    Load();
  } else {
    throw RecordingEnd{check_.complete};
  }
  expect_.Take(a, arg);
  ++taken_;
  return a;
}

}  // namespace glumpo::common

// The replay file's encoding: its blocks, their checks, and the reading of both formats.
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

void PutLittle(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint64_t Little(std::span<const std::uint8_t> b) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < b.size(); ++i)
    v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  return v;
}

constexpr std::uint8_t kLengthCheck = 0xA5;

// Appends a block: its framing (see kBlockFraming), then the payload.
void PutBlock(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload,
              std::uint32_t asked) {
  const std::size_t start = out.size();
  const auto length = static_cast<std::uint16_t>(payload.size());
  PutLittle(out, length, 2);
  out.push_back(static_cast<std::uint8_t>((length & 0xFF) ^ (length >> 8) ^ kLengthCheck));
  PutLittle(out, asked, 4);
  const std::uint32_t check =
      Crc32c(payload, Crc32c(std::span(out).subspan(start, kBlockFraming - 4)));
  PutLittle(out, check, 4);
  out.insert(out.end(), payload.begin(), payload.end());
}

void PutHeader(std::vector<std::uint8_t>& out, const RecordingHeader& header) {
  PutVarint(out, header.rules);
  PutText(out, header.build);
  const std::size_t n = std::min(header.settings.size(), kMaxSettings);
  PutVarint(out, n);
  for (std::size_t i = 0; i < n; ++i) {
    PutText(out, header.settings[i].first);
    PutText(out, header.settings[i].second);
  }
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

[[noreturn]] void CutShort() {
  throw RecordingError("cut short in its header");
}

// The header's fields, after the magic and the format.
RecordingHeader DecodeHeaderFields(Bytes& in) {
  RecordingHeader h;
  h.rules = static_cast<std::uint32_t>(in.Varint(0xffffffffu, "rules version"));
  h.build = in.Text("build name");
  const std::size_t n = in.Varint(kMaxSettings, "count of settings");
  for (std::size_t i = 0; i < n; ++i) {
    std::string key = in.Text("setting");
    h.settings.emplace_back(std::move(key), in.Text("setting"));
  }
  return h;
}

void CheckRules(const RecordingHeader& h) {
  if (h.rules == kRulesVersion)
    return;
  throw RecordingError("recorded under rules version " + std::to_string(h.rules) +
                       (h.build.empty() ? "" : " by " + Printable(h.build)) +
                       "; this build plays version " + std::to_string(kRulesVersion));
}

constexpr std::uint64_t kMaxRunField = (static_cast<std::uint64_t>(kMaxRun) << 1) | 1;

bool IsClock(Ask ask) {
  return ask == Ask::kNow || ask == Ask::kSleep || ask == Ask::kWait;
}

// A whole block found in the bytes, or why there is none at `pos`.
struct Framed {
  enum class Is { kBlock, kEnd, kCut } is = Is::kEnd;
  std::size_t begin = 0;  // its payload
  std::size_t end = 0;
  std::uint32_t asked = 0;
};

std::string BlockName(std::uint64_t index) {
  return index == 0 ? std::string("block 0 (the header)") : "block " + std::to_string(index);
}

// The block at `pos`, checked. A block whose framing or payload runs past the end of the bytes
// is where a file was cut; one whose length or check does not match is damaged.
Framed FrameAt(std::span<const std::uint8_t> bytes, std::size_t pos, std::uint64_t index) {
  Framed f;
  if (pos >= bytes.size())
    return f;
  f.is = Framed::Is::kCut;
  if (bytes.size() - pos < kBlockFraming)
    return f;
  const std::span<const std::uint8_t> framing = bytes.subspan(pos, kBlockFraming);
  const auto length = static_cast<std::size_t>(Little(framing.first(2)));
  const auto damaged = [&](const char* what) {
    return RecordingError("damaged at byte " + std::to_string(pos) + ": " + BlockName(index) + " " +
                          what);
  };
  if (framing[2] != ((length & 0xFF) ^ (length >> 8) ^ kLengthCheck))
    throw damaged("has a broken length");
  if (length == 0 || length > kMaxBlockPayload)
    throw damaged("has an absurd length");
  if (bytes.size() - pos - kBlockFraming < length)
    return f;
  const std::span<const std::uint8_t> payload = bytes.subspan(pos + kBlockFraming, length);
  const std::uint32_t check = Crc32c(payload, Crc32c(framing.first(kBlockFraming - 4)));
  if (check != Little(framing.subspan(kBlockFraming - 4)))
    throw damaged("does not match its check");
  f.is = Framed::Is::kBlock;
  f.begin = pos + kBlockFraming;
  f.end = f.begin + length;
  f.asked = static_cast<std::uint32_t>(Little(framing.subspan(3, 4)));
  return f;
}

// One item of the answers: a run of expected answers, then an entry in full, the end mark, or
// (format 2, at the end of a block) nothing.
struct Item {
  std::uint32_t run = 0;
  bool end = false;
  std::optional<Answer> entry;
  bool cut = false;  // the bytes ran out inside it: a run read whole still counts
};

// Reads the item at `in`; in a block the bytes end with the block, and an item never crosses it.
Item ReadItem(Bytes& in, bool blocked) {
  Item item;
  const std::uint64_t field = in.Varint(kMaxRunField, "run of answers");
  if (in.Cut()) {
    item.cut = true;
    return item;
  }
  item.run = static_cast<std::uint32_t>(field >> 1);
  item.end = (field & 1) != 0;
  if (!item.end && !(blocked && in.AtEnd())) {
    item.entry = DecodeEntry(in);
    if (in.Cut()) {
      item.entry.reset();
      item.cut = true;
    }
  }
  return item;
}

// Everything a check of the whole file found, and where the answers lie.
struct Parsed {
  RecordingCheck check;
  std::vector<RecordingReader::Block> blocks;
};

// Format 1: the header, then the answers up to the end mark, or to a cut anywhere.
void ParseFormat1(std::span<const std::uint8_t> bytes, Parsed& p) {
  Bytes in(bytes, kMagic.size() + 1);
  p.check.header = DecodeHeaderFields(in);
  if (in.Cut())
    CutShort();
  CheckRules(p.check.header);
  p.blocks.push_back({in.Pos(), bytes.size(), 0});
  while (!in.AtEnd()) {
    const Item item = ReadItem(in, false);
    p.check.answers += item.run + (item.entry ? 1 : 0);
    if (item.cut)
      break;
    if (p.check.answers > kMaxAnswers)
      in.Bad("absurd count of answers");
    if (item.end) {
      if (!in.AtEnd())
        in.Bad("data after the end mark");
      p.check.complete = true;
      break;
    }
  }
}

// Format 2: block 0, the header; then blocks of answers up to the end mark, or to the last whole
// block before a cut.
void ParseFormat2(std::span<const std::uint8_t> bytes, Parsed& p) {
  const Framed head = FrameAt(bytes, kMagic.size() + 1, 0);
  if (head.is != Framed::Is::kBlock)
    CutShort();
  Bytes header(bytes.first(head.end), head.begin);
  p.check.header = DecodeHeaderFields(header);
  if (header.Cut() || !header.AtEnd() || head.asked != 0)
    header.Bad("block 0 (the header) holds other than a header");
  CheckRules(p.check.header);
  std::size_t pos = head.end;
  for (std::uint64_t index = 1;; ++index) {
    const Framed f = FrameAt(bytes, pos, index);
    if (f.is != Framed::Is::kBlock)
      break;
    if (p.check.complete)
      Bytes(bytes, pos).Bad("data after the end mark");
    Bytes in(bytes.first(f.end), f.begin);
    while (!in.AtEnd()) {
      const Item item = ReadItem(in, true);
      if (item.cut)
        in.Bad(BlockName(index) + " ends inside an answer");
      p.check.answers += item.run + (item.entry ? 1 : 0);
      if (p.check.answers > kMaxAnswers)
        in.Bad("absurd count of answers");
      if (item.end) {
        if (!in.AtEnd())
          in.Bad("data after the end mark");
        p.check.complete = true;
      }
    }
    p.blocks.push_back({f.begin, f.end, f.asked});
    p.check.blocks = index;
    pos = f.end;
  }
  if (p.check.complete && pos != bytes.size())
    Bytes(bytes, pos).Bad("data after the end mark");
}

Parsed Parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxRecordingBytes) {
    throw RecordingError("too large (" + std::to_string(bytes.size()) + " bytes; at most " +
                         std::to_string(kMaxRecordingBytes) + ")");
  }
  if (bytes.empty())
    throw RecordingError("empty file");
  for (std::size_t i = 0; i < kMagic.size(); ++i) {
    if (i == bytes.size())
      CutShort();
    if (bytes[i] != kMagic[i])
      throw RecordingError("not a Glumpo replay");
  }
  if (bytes.size() == kMagic.size())
    CutShort();
  Parsed p;
  p.check.format = bytes[kMagic.size()];
  if (p.check.format == 1) {
    ParseFormat1(bytes, p);
  } else if (p.check.format == 2) {
    ParseFormat2(bytes, p);
  } else {
    throw RecordingError("replay format " + std::to_string(p.check.format) + " (this build reads " +
                         std::to_string(kOldestFormat) + " to " + std::to_string(kFormatVersion) +
                         ")");
  }
  return p;
}

// The CRC-32C table, reflected polynomial 0x82F63B78.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) != 0 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
    t[i] = c;
  }
  return t;
}();

const char* AskName(Ask ask) {
  switch (ask) {
    case Ask::kNow:
      return "now";
    case Ask::kSleep:
      return "sleep";
    case Ask::kWait:
      return "wait";
    case Ask::kKey:
      return "key";
    case Ask::kPending:
      return "pending";
    case Ask::kEvent:
      return "event";
    case Ask::kCursor:
      return "cursor";
    case Ask::kExists:
      return "exists";
    case Ask::kRead:
      return "read";
    case Ask::kPicture:
      return "picture";
  }
  return "?";
}

}  // namespace

std::uint64_t Digest(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const std::uint8_t b : bytes) {
    h = (h ^ b) * 0x100000001b3ull;
  }
  return h;
}

std::uint32_t Crc32c(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  crc = ~crc;
  for (const std::uint8_t b : bytes)
    crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t AskedDigest(std::uint32_t digest, const Question& q) {
  std::array<std::uint8_t, 17> fixed{};
  fixed[0] = static_cast<std::uint8_t>(q.ask);
  for (int i = 0; i < 4; ++i)
    fixed[1 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(q.arg) >> (8 * i));
  for (int i = 0; i < 8; ++i)
    fixed[5 + i] = static_cast<std::uint8_t>(q.limit >> (8 * i));
  for (int i = 0; i < 4; ++i)
    fixed[13 + i] = static_cast<std::uint8_t>(q.name.size() >> (8 * i));
  digest = Crc32c(fixed, digest);
  return Crc32c(std::span(reinterpret_cast<const std::uint8_t*>(q.name.data()), q.name.size()),
                digest);
}

std::string Describe(const Question& q) {
  std::string line = AskName(q.ask);
  switch (q.ask) {
    case Ask::kSleep:
    case Ask::kWait:
    case Ask::kKey:
    case Ask::kCursor:
      line += " " + std::to_string(q.arg);
      break;
    case Ask::kExists:
      line += " " + Printable(q.name);
      break;
    case Ask::kRead:
      line += " " + Printable(q.name) + " " + std::to_string(q.limit);
      break;
    default:
      break;
  }
  return line;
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
  std::vector<std::uint8_t> fields;
  PutHeader(fields, header);
  PutBlock(out_, fields, 0);
}

void RecordingWriter::Add(const Answer& a, const Question& q) {
  if (finished_) return;
  const Answer expected = expect_.Expected(a.ask, q.arg);
  if (blockAnswers_ == 0)
    blockStart_ = expect_.Clock();
  ++answers_;
  ++blockAnswers_;
  blockAsked_ = AskedDigest(blockAsked_, q);
  if (SameAnswer(a, expected) && run_ < kMaxRun) {
    ++run_;
  } else {
    // A run at its limit ends with its next answer written out in full, expected or not.
    PutVarint(block_, static_cast<std::uint64_t>(run_) << 1);
    run_ = 0;
    Emit(a, MsUntil(a.clock, expected.clock));
  }
  expect_.Take(a, q.arg);
  if (block_.size() >= kBlockBytes)
    EndBlock();
}

void RecordingWriter::EndBlock() {
  if (finished_ || blockAnswers_ == 0)
    return;
  // A run at the end of a block needs no entry after it.
  if (run_ > 0)
    PutVarint(block_, static_cast<std::uint64_t>(run_) << 1);
  PutBlock(out_, block_, blockAsked_);
  block_.clear();
  blockAsked_ = 0;
  blockAnswers_ = 0;
  run_ = 0;
}

void RecordingWriter::Finish() {
  if (finished_) return;
  PutVarint(block_, (static_cast<std::uint64_t>(run_) << 1) | 1);
  PutBlock(out_, block_, blockAsked_);
  block_.clear();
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
  if (finished_)
    return mark;
  std::vector<std::uint8_t> last = block_;
  PutVarint(last, (static_cast<std::uint64_t>(run_) << 1) | 1);
  PutBlock(mark, last, blockAsked_);
  return mark;
}

void RecordingWriter::Emit(const Answer& a, std::int32_t clockDiff) {
  const auto tag = [&](int kind, int low) {
    block_.push_back(static_cast<std::uint8_t>((kind << 4) | low));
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
        PutVarint(block_, Zig(d));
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
          PutVarint(block_, static_cast<std::uint64_t>(e.keyCode) & kMaxKeyCode);
          break;
        case InputEvent::Kind::kClick:
        case InputEvent::Kind::kPointer:
          tag(5, e.kind == InputEvent::Kind::kClick ? 1 : 4);
          PutVarint(block_, Zig(std::clamp<std::int32_t>(e.x, -kMaxCoordinate, kMaxCoordinate)));
          PutVarint(block_, Zig(std::clamp<std::int32_t>(e.y, -kMaxCoordinate, kMaxCoordinate)));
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
      PutVarint(block_, Zig(std::clamp<std::int32_t>(a.cursor, -kMaxCoordinate, kMaxCoordinate)));
      break;
    case Ask::kExists:
      tag(7, a.yes ? 1 : 0);
      break;
    case Ask::kRead:
      tag(8, 0);
      PutVarint(block_, a.read.length);
      for (int i = 0; i < 8; ++i)
        block_.push_back(static_cast<std::uint8_t>(a.read.digest >> (8 * i)));
      break;
    case Ask::kPicture:
      tag(9, 0);
      PutVarint(block_, static_cast<std::uint64_t>(std::clamp(a.width, 0, kMaxPictureSide)));
      PutVarint(block_, static_cast<std::uint64_t>(std::clamp(a.height, 0, kMaxPictureSide)));
      break;
  }
}

RecordingCheck CheckRecording(std::span<const std::uint8_t> bytes) {
  return Parse(bytes).check;
}

RecordingReader::RecordingReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  Parsed p = Parse(bytes_);
  check_ = std::move(p.check);
  blocks_ = std::move(p.blocks);
  pos_ = blocks_.empty() ? bytes_.size() : blocks_.front().begin;
  ended_ = blocks_.empty();
}

void RecordingReader::CheckAsked() {
  // Format 1 has no digests of its questions.
  if (check_.format < 2)
    return;
  if (asked_ != blocks_[block_].asked) {
    throw RecordingError("the game asked otherwise than recorded in block " +
                         std::to_string(block_ + 1) + " (answers " + std::to_string(blockFirst_) +
                         " to " + std::to_string(taken_) + "): it plays differently");
  }
  asked_ = 0;
  blockFirst_ = taken_ + 1;
}

void RecordingReader::Load() {
  while (pos_ >= blocks_[block_].end) {
    // The block is used up: its questions were all asked, and must be the recorded ones.
    CheckAsked();
    if (block_ + 1 == blocks_.size()) {
      ended_ = true;
      return;
    }
    pos_ = blocks_[++block_].begin;
  }
  const std::span<const std::uint8_t> bytes(bytes_);
  Bytes in(bytes.first(blocks_[block_].end), pos_);
  const Item item = ReadItem(in, check_.format >= 2);
  run_ = item.run;
  entry_ = item.entry;
  // After the end mark's run, or (format 1) a cut's, the answers end.
  last_ = item.end || item.cut;
  pos_ = last_ ? blocks_[block_].end : in.Pos();
}

Answer RecordingReader::Next(const Question& q) {
  while (run_ == 0 && !entry_) {
    if (ended_)
      throw RecordingEnd{check_.complete};
    if (last_) {
      CheckAsked();
      ended_ = true;
    } else {
      Load();
    }
  }
  const Answer expected = expect_.Expected(q.ask, q.arg);
  Answer a = expected;
  if (run_ > 0) {
    --run_;
  } else {
    if (entry_->ask != q.ask) {
      throw RecordingError("the game asked otherwise than recorded at answer " +
                           std::to_string(taken_ + 1) + ": it plays differently");
    }
    a = *entry_;
    if (IsClock(q.ask))
      a.clock = Plus(expected.clock, entry_->clock);
    entry_.reset();
  }
  expect_.Take(a, q.arg);
  ++taken_;
  asked_ = AskedDigest(asked_, q);
  return a;
}

}  // namespace glumpo::common

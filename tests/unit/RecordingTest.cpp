// Replay files: answers survive the encoding, bad files give their one reason, and the player
// answers a game as recorded while the watcher's keys stay out of it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestGame.h"
#include "platform/common/Recording.h"
#include "platform/common/RecordingFile.h"
#include "platform/common/RecordingParts.h"
#include "platform/common/Watching.h"

namespace glumpo {
namespace {

using common::Answer;
using common::Ask;
using platform::InputEvent;
using Bytes = std::vector<std::uint8_t>;

struct Asked {
  Answer answer;
  std::int32_t arg = 0;
};

Asked Clock(Ask ask, std::int32_t ms, std::int32_t arg = 0) {
  Answer a;
  a.ask = ask;
  a.clock = ms;
  return {a, arg};
}
Asked Key(int code, bool down, bool pressed) {
  Answer a;
  a.ask = Ask::kKey;
  a.key = {down, pressed};
  return {a, code};
}
Asked Event(std::optional<InputEvent> e) {
  Answer a;
  a.ask = Ask::kEvent;
  a.event = e;
  return {a, 0};
}
Asked Yes(Ask ask, bool yes) {
  Answer a;
  a.ask = ask;
  a.yes = yes;
  return {a, 0};
}
Asked Cursor(bool show, int count) {
  Answer a;
  a.ask = Ask::kCursor;
  a.cursor = count;
  return {a, show ? 1 : 0};
}
Asked Read(std::uint64_t length, std::uint64_t digest) {
  Answer a;
  a.ask = Ask::kRead;
  a.read = {length, digest};
  return {a, 0};
}
Asked Picture(int width, int height) {
  Answer a;
  a.ask = Ask::kPicture;
  a.width = width;
  a.height = height;
  return {a, 0};
}

// The answers written, a block ended after every `perBlock` of them (0: one block for all).
Bytes Encode(const std::vector<Asked>& answers, bool finish = true,
             std::uint32_t rules = common::kRulesVersion, std::size_t perBlock = 0) {
  common::RecordingHeader header;
  header.rules = rules;
  header.build = "test";
  header.settings = {{"program", "test"}};
  common::RecordingWriter writer(header);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    writer.Add(answers[i].answer, {answers[i].answer.ask, answers[i].arg});
    if (perBlock != 0 && (i + 1) % perBlock == 0)
      writer.EndBlock();
  }
  if (finish) writer.Finish();
  return writer.Take();
}

// A run of every kind of answer: clock steps inside and beyond the tag's inline range, a wrap
// of the 32-bit clock, key changes, every event kind, cursor counts, file and picture answers.
std::vector<Asked> EveryKind() {
  return {Clock(Ask::kNow, 0),
          Clock(Ask::kNow, 153),
          Clock(Ask::kSleep, 163, 10),
          Clock(Ask::kSleep, 174, 10),
          Clock(Ask::kSleep, 185, 10),
          Clock(Ask::kSleep, 193, 10),
          Clock(Ask::kWait, 300, 300),
          Clock(Ask::kWait, 280, 400),
          Clock(Ask::kNow, 2147483647),
          Clock(Ask::kSleep, -2147483639, 10),
          Key(37, true, true),
          Key(37, true, false),
          Key(37, false, false),
          Key(80, true, true),
          Key(80, true, true),
          Yes(Ask::kPending, true),
          Yes(Ask::kPending, false),
          Event(InputEvent{InputEvent::Kind::kKeyDown, 53}),
          Event(InputEvent{InputEvent::Kind::kClick, 0, 263, -4}),
          Event(InputEvent{InputEvent::Kind::kPointer, 0, 0, 599}),
          Event(InputEvent{InputEvent::Kind::kClose}),
          Event(InputEvent{InputEvent::Kind::kExpose}),
          Event(std::nullopt),
          Cursor(false, -1),
          Cursor(true, 0),
          Cursor(true, 5),
          Yes(Ask::kExists, true),
          Yes(Ask::kExists, false),
          Read(0, 0),
          Read(123456, 0x0123456789abcdefull),
          Picture(0, 0),
          Picture(448, 496),
          Picture(4096, 1)};
}

void ExpectSame(const Answer& got, const Answer& want, std::size_t i) {
  EXPECT_TRUE(common::SameAnswer(got, want)) << "answer " << i;
}

TEST(RecordingFormat, EveryAnswerComesBackAsItWasWritten) {
  const std::vector<Asked> answers = EveryKind();
  const Bytes bytes = Encode(answers);
  common::RecordingReader reader(bytes);
  EXPECT_TRUE(reader.Check().complete);
  EXPECT_EQ(reader.Check().answers, answers.size());
  EXPECT_EQ(reader.Check().header.build, "test");
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ExpectSame(reader.Next({answers[i].answer.ask, answers[i].arg}), answers[i].answer, i);
  }
  try {
    reader.Next({Ask::kNow});
    ADD_FAILURE() << "an answer past the end";
  } catch (const common::RecordingEnd& end) {
    EXPECT_TRUE(end.complete);
  }
}

// Expected answers cost nothing until a run reaches its limit, where it is cut by an entry.
TEST(RecordingFormat, LongRunsOfExpectedAnswersStaySmallAndExact) {
  std::vector<Asked> answers;
  std::int32_t ms = 0;
  for (std::uint32_t i = 0; i < common::kMaxRun + 100; ++i) {
    answers.push_back(i % 2 == 0 ? Clock(Ask::kSleep, ms += 10, 10) : Key(38, true, i == 1));
  }
  const Bytes bytes = Encode(answers);
  EXPECT_LT(bytes.size(), 40u + 2 * common::kBlockFraming);
  common::RecordingReader reader(bytes);
  ASSERT_EQ(reader.Check().answers, answers.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Answer got = reader.Next({answers[i].answer.ask, answers[i].arg});
    if (!common::SameAnswer(got, answers[i].answer)) {
      ADD_FAILURE() << "answer " << i << " differs";
      break;
    }
  }
}

TEST(RecordingFormat, AGameThatAsksOtherwiseIsToldSo) {
  common::RecordingReader reader(Encode({Key(37, true, true)}));
  EXPECT_THROW(reader.Next({Ask::kPending}), common::RecordingError);
}

// The bad files: each one reason, and a file cut inside its answers is a shorter recording.
struct BadFile {
  const char* name;
  std::function<Bytes()> bytes;
  const char* error;  // nullptr: readable, ending early after `answers`
  std::uint64_t answers = 0;
};

// A header of format 1, which has no blocks.
Bytes Header1(std::uint32_t rules = common::kRulesVersion) {
  Bytes b(common::kMagic.begin(), common::kMagic.end());
  b.push_back(1);
  b.push_back(static_cast<std::uint8_t>(rules));
  b.push_back(0);  // no build name
  b.push_back(0);  // no settings
  return b;
}
// The header without its last `n` bytes.
Bytes Header1Cut(std::size_t n) {
  Bytes b = Header1();
  b.resize(b.size() - n);
  return b;
}
Bytes With(Bytes b, std::initializer_list<std::uint8_t> more) {
  b.insert(b.end(), more);
  return b;
}

// A block of format 2 around `payload`, its framing made as the writer makes it.
Bytes Framed(const Bytes& payload, std::uint32_t asked = 0) {
  const auto n = static_cast<std::uint16_t>(payload.size());
  Bytes b{static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>((n & 0xFF) ^ (n >> 8) ^ 0xA5)};
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>(asked >> (8 * i)));
  const std::uint32_t check = common::Crc32c(payload, common::Crc32c(b));
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}
// Magic, format 2 and a header block of no build name and no settings, then `blocks`.
Bytes File2(std::initializer_list<Bytes> blocks, std::uint32_t rules = common::kRulesVersion) {
  Bytes b(common::kMagic.begin(), common::kMagic.end());
  b.push_back(2);
  const Bytes header = Framed({static_cast<std::uint8_t>(rules), 0, 0});
  b.insert(b.end(), header.begin(), header.end());
  for (const Bytes& block : blocks)
    b.insert(b.end(), block.begin(), block.end());
  return b;
}
// Every kind of answer in blocks of ten (10, 10, 10 and the last 3 with the end mark), and
// where each block after the header starts.
Bytes Blocked() {
  return Encode(EveryKind(), true, common::kRulesVersion, 10);
}
std::vector<std::size_t> BlockStarts(const Bytes& b) {
  std::vector<std::size_t> starts;
  for (std::size_t at = common::kMagic.size() + 1; at < b.size();
       at += common::kBlockFraming + (b[at] | b[at + 1] << 8))
    starts.push_back(at);
  return starts;
}
Bytes Cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}
Bytes Then(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Flipped(Bytes b, std::size_t at, std::uint8_t bits) {
  b.at(at) ^= bits;
  return b;
}

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, GivesItsReason) {
  const BadFile& c = GetParam();
  const Bytes bytes = c.bytes();
  if (c.error == nullptr) {
    common::RecordingReader reader(bytes);
    EXPECT_FALSE(reader.Check().complete);
    EXPECT_EQ(reader.Check().answers, c.answers);
    return;
  }
  try {
    common::CheckRecording(bytes);
    ADD_FAILURE() << "accepted";
  } catch (const common::RecordingError& e) {
    EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
  }
}

const BadFile kBadFiles[] = {
    {"Empty", [] { return Bytes{}; }, "empty file"},
    {"CutInMagic",
     [] {
       return Bytes{'G', 'L'};
     },
     "cut short in its header"},
    {"WrongMagic", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}; }, "not a Glumpo replay"},
    {"OtherFormat", [] { return Bytes{'G', 'L', 'M', 'R', 9, 1, 0, 0}; }, "replay format 9"},
    {"Huge", [] { return Bytes(common::kMaxRecordingBytes + 1, 0); }, "too large"},
    // Format 1, still read.
    {"Format1CutInBuildName",
     [] {
       return With(Header1Cut(2), {5, 'a'});
     },
     "cut short in its header"},
    {"Format1OtherRules", [] { return Header1(99); }, "rules version 99"},
    {"Format1AbsurdSettings",
     [] {
       return With(Header1Cut(1), {0x90, 0x4e});
     },
     "absurd count of settings"},
    {"Format1AbsurdName",
     [] {
       return With(Header1Cut(2), {0xff, 0x7f});
     },
     "absurd build name"},
    {"Format1AbsurdRun",
     [] {
       return With(Header1(), {0x80, 0x80, 0x80, 0x80, 0x08});
     },
     "absurd run of answers"},
    {"Format1EndlessNumber",
     [] {
       return With(Header1(), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01});
     },
     "a number runs on"},
    {"Format1UnknownTag",
     [] {
       return With(Header1(), {0, 0xf0});
     },
     "unknown answer tag"},
    {"Format1BadKeyAnswer",
     [] {
       return With(Header1(), {0, 0x3c});
     },
     "bad key answer"},
    {"Format1AbsurdKeyCode",
     [] {
       return With(Header1(), {0, 0x50, 0x80, 0x10});
     },
     "absurd key code"},
    {"Format1DataAfterEnd",
     [] {
       return With(Header1(), {1, 0});
     },
     "data after the end mark"},
    // A run read whole counts, the entry cut after it does not.
    {"Format1CutInsideAnEntry",
     [] {
       return With(Header1(), {6, 0x31, 2, 0x0f, 0x80});
     },
     nullptr, 5},
    {"Format1CutBeforeAnyAnswer", [] { return Header1(); }, nullptr, 0},
    // Format 2: blocks, each whole and checked, or where the file was cut.
    {"OtherRules", [] { return Encode(EveryKind(), true, 99); }, "rules version 99 by test"},
    {"CutInTheHeaderBlock", [] { return Cut(Blocked(), BlockStarts(Blocked())[1] - 1); },
     "cut short in its header"},
    {"HeaderOnly", [] { return Cut(Blocked(), BlockStarts(Blocked())[1]); }, nullptr, 0},
    {"CutInsideAFraming", [] { return Cut(Blocked(), BlockStarts(Blocked())[3] + 5); }, nullptr,
     20},
    {"CutInsideABlock", [] { return Cut(Blocked(), BlockStarts(Blocked())[3] + 14); }, nullptr, 20},
    {"CutAfterABlock", [] { return Cut(Blocked(), BlockStarts(Blocked())[4]); }, nullptr, 30},
    {"LastByteMissing", [] { return Cut(Blocked(), Blocked().size() - 1); }, nullptr, 30},
    {"DamagedHeader", [] { return Flipped(Blocked(), BlockStarts(Blocked())[0] + 12, 0x10); },
     "block 0 (the header) does not match its check"},
    {"DamagedAnswer", [] { return Flipped(Blocked(), BlockStarts(Blocked())[2] + 15, 0x01); },
     "block 2 does not match its check"},
    {"DamagedQuestions", [] { return Flipped(Blocked(), BlockStarts(Blocked())[2] + 4, 0x80); },
     "block 2 does not match its check"},
    {"DamagedCheck", [] { return Flipped(Blocked(), BlockStarts(Blocked())[4] + 9, 0x02); },
     "block 4 does not match its check"},
    // A longer length in the last block would look like a cut, but for the length's own check.
    {"DamagedLastLength", [] { return Flipped(Blocked(), BlockStarts(Blocked())[4] + 1, 0x01); },
     "block 4 has a broken length"},
    {"DamagedLengthCheck", [] { return Flipped(Blocked(), BlockStarts(Blocked())[1] + 2, 0x40); },
     "block 1 has a broken length"},
    {"AbsurdLength",
     [] {
       Bytes b = File2({Framed({1})});
       b[b.size() - 11] = 0x40;  // 16385 bytes, and a length check that fits them
       b[b.size() - 10] = 0x01 ^ 0x40 ^ 0xA5;
       return b;
     },
     "block 1 has an absurd length"},
    {"HeaderHoldsMore",
     [] {
       return Then(Cut(File2({}), 5), Framed({1, 0, 0, 7}));
     },
     "block 0 (the header) holds other than a header"},
    {"AbsurdSettings",
     [] {
       return Then(Cut(File2({}), 5), Framed({1, 0, 0x90, 0x4e}));
     },
     "absurd count of settings"},
    {"AbsurdRun",
     [] {
       return File2({Framed({0x80, 0x80, 0x80, 0x80, 0x08})});
     },
     "absurd run of answers"},
    {"UnknownTag",
     [] {
       return File2({Framed({0, 0xf0})});
     },
     "unknown answer tag"},
    {"EndsInsideAnAnswer",
     [] {
       return File2({Framed({0, 0x50})});
     },
     "block 1 ends inside an answer"},
    {"EndMarkInsideABlock",
     [] {
       return File2({Framed({1, 2})});
     },
     "data after the end mark"},
    {"BlockAfterTheEnd",
     [] {
       return File2({Framed({1}), Framed({2})});
     },
     "data after the end mark"},
    {"BytesAfterTheEnd",
     [] {
       return File2({Framed({1}), Bytes{0, 0, 0}});
     },
     "data after the end mark"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingFile, RefusesWhatIsNoRegularFileOrTooLarge) {
  testing::TempFolder folder;
  const auto reason = [](const std::filesystem::path& p) {
    try {
      common::LoadRecordingFile(p.string());
    } catch (const common::RecordingError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(reason(folder.Path() / "missing"), "cannot read it: No such file or directory");
  // None of these may block the read: each is refused for what it is.
  ASSERT_EQ(::mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(reason(folder.Path() / "fifo"), "a FIFO, not a file");
  EXPECT_EQ(reason("/dev/zero"), "a device, not a file");
  EXPECT_EQ(reason(folder.Path()), "a folder, not a file");
  {
    std::ofstream huge(folder.Path() / "huge", std::ios::binary);
    huge.write(reinterpret_cast<const char*>(Header1().data()), 8);
  }
  std::filesystem::resize_file(folder.Path() / "huge", 1ull << 32);  // sparse: nothing written
  EXPECT_NE(reason(folder.Path() / "huge").find("too large"), std::string::npos);
  const Bytes good = Encode(EveryKind());
  std::ofstream(folder.Path() / "good", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  EXPECT_EQ(reason(folder.Path() / "good"), "accepted");
}

// A sink that keeps every piece in `bytes`.
common::RecordingSink Into(Bytes& bytes) {
  return [&bytes](std::span<const std::uint8_t> b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return std::optional<std::string>();
  };
}

// A short game on the headless backend, recorded: a coin, a start, a turn, Esc.
Bytes RecordGame(const std::filesystem::path& folder) {
  Bytes recording;
  headless::HeadlessPlatform os(folder);
  {
    common::Recorder recorder(os.Services(), {}, Into(recording));
    frontend::Game game(recorder.Services());
    os.Tap(100, platform::vk::k5);
    os.Tap(300, platform::vk::k1);
    os.KeyDown(6000, platform::vk::kLeft);
    os.Tap(12000, platform::vk::kEscape);
    testing::RunUntilClosed(game);
  }
  return recording;
}

// Every single changed bit of a real recording, in its header or in any block, is refused: none
// is read as another game.
TEST(RecordingFormat, EveryChangedBitIsRefused) {
  const Bytes recording = RecordGame(testing::BuildFolder());
  ASSERT_GT(common::CheckRecording(recording).blocks, 8u);
  int accepted = 0;
  for (std::size_t i = 0; i < recording.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      try {
        common::CheckRecording(Flipped(recording, i, static_cast<std::uint8_t>(1 << bit)));
        if (++accepted <= 5)
          ADD_FAILURE() << "bit " << bit << " of byte " << i << " accepted";
      } catch (const common::RecordingError&) {
      }
    }
  }
  EXPECT_EQ(accepted, 0) << "of " << recording.size() * 8;
}

// A recording cut at any length (a killed game) is refused in its header, or plays through the
// player to its last whole block and ends early; never otherwise than recorded, never an abort.
TEST(Player, PlaysEveryCutOfARealRecordingToItsLastWholeBlock) {
  const Bytes recording = RecordGame(testing::BuildFolder());
  std::uint64_t before = 0;
  int refused = 0;
  for (std::size_t length = 0; length <= recording.size(); ++length) {
    const Bytes cut(recording.begin(), recording.begin() + static_cast<std::ptrdiff_t>(length));
    std::optional<common::RecordingReader> reader;
    try {
      reader.emplace(cut);
    } catch (const common::RecordingError& e) {
      ++refused;
      const std::string why = e.what();
      EXPECT_TRUE(why == "empty file" || why == "cut short in its header") << length << ": " << why;
      EXPECT_EQ(before, 0u) << length << ": refused after a longer cut was read";
      continue;
    }
    headless::HeadlessPlatform os(testing::BuildFolder());
    common::Player player(os.Services(), *reader);
    try {
      frontend::Game game(player.Services());
      frontend::RunWindow(game);
      ADD_FAILURE() << length << ": the game closed before its recording ended";
    } catch (const common::RecordingEnd& end) {
      EXPECT_EQ(end.complete, length == recording.size()) << length;
    } catch (const frontend::ProgramClosed&) {
      // The recorded Esc is the recording's last answer but the end mark's run.
      EXPECT_EQ(length, recording.size());
    } catch (const common::RecordingError& e) {
      ADD_FAILURE() << length << ": " << e.what();
    }
    EXPECT_GE(reader->Check().answers, before) << length;
    if (reader->Check().answers < before)
      break;
    before = reader->Check().answers;
  }
  EXPECT_GT(refused, 10);
  EXPECT_EQ(before, common::CheckRecording(recording).answers);
}

// Each question's arguments are checked as well as its kind: a game that asks for another key,
// file, size limit or sleep is told so where its block ends, even where the answer would be the
// same.
struct OtherQuestion {
  const char* name;
  common::Question recorded;
  common::Question asked;
};

class OtherQuestions : public ::testing::TestWithParam<OtherQuestion> {};

TEST_P(OtherQuestions, AreRefusedAtTheirBlock) {
  const OtherQuestion& c = GetParam();
  common::RecordingWriter writer({});
  for (int block = 0; block < 3; ++block) {
    for (int i = 0; i < 4; ++i) {
      const common::Question q =
          block == 1 && i == 2 ? c.recorded : common::Question(Ask::kPending);
      writer.Add(common::Expectation().Expected(q.ask, q.arg), q);  // each as expected
    }
    writer.EndBlock();
  }
  writer.Finish();
  const Bytes bytes = writer.Take();
  const auto play = [&bytes](const common::Question& second) {
    common::RecordingReader reader(bytes);
    for (int block = 0; block < 3; ++block) {
      for (int i = 0; i < 4; ++i)
        reader.Next(block == 1 && i == 2 ? second : common::Question(Ask::kPending));
    }
    EXPECT_THROW(reader.Next({Ask::kPending}), common::RecordingEnd);
  };
  play(c.recorded);
  try {
    play(c.asked);
    ADD_FAILURE() << "played on";
  } catch (const common::RecordingError& e) {
    EXPECT_NE(
        std::string(e.what()).find("asked otherwise than recorded in block 2 (answers 5 to 8)"),
        std::string::npos)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OtherQuestions,
    ::testing::Values(
        OtherQuestion{
            "PolledKey", {Ask::kKey, platform::vk::kLeft}, {Ask::kKey, platform::vk::kRight}},
        OtherQuestion{"FileName", {Ask::kExists, "level1.jpg"}, {Ask::kExists, "level2.jpg"}},
        OtherQuestion{"ReadLimit",
                      {Ask::kRead, "glumpopics.jpg", 4096},
                      {Ask::kRead, "glumpopics.jpg", 8192}},
        OtherQuestion{"CursorRequest", {Ask::kCursor, 1}, {Ask::kCursor, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A finished copy taken while the game goes on (what the sink had, then EndMark) is the run up
// to that answer: complete, and the game it plays stops there at its end mark; the recording
// itself goes on past it.
TEST(Recorder, EndMarkFinishesACopyOfTheRunSoFar) {
  testing::TempFolder folder;
  Bytes recording;
  Bytes cut;
  std::size_t kept = 0;  // the bytes the sink had at the cut
  std::uint64_t answersAtCut = 0;
  std::int32_t clockAtCut = 0;
  headless::HeadlessPlatform os(folder.Path());
  {
    common::Recorder* self = nullptr;
    common::Recorder recorder(os.Services(), {}, [&](std::span<const std::uint8_t> b) {
      recording.insert(recording.end(), b.begin(), b.end());
      if (self != nullptr && cut.empty() && os.Now() >= 7000) {
        const Bytes mark = self->EndMark();
        cut = recording;
        kept = recording.size();
        cut.insert(cut.end(), mark.begin(), mark.end());
        answersAtCut = self->Answers();
        clockAtCut = os.Now();
      }
      return std::optional<std::string>();
    });
    self = &recorder;
    frontend::Game game(recorder.Services());
    os.Tap(100, platform::vk::k5);
    os.Tap(300, platform::vk::k1);
    os.KeyDown(6000, platform::vk::kLeft);
    os.Tap(12000, platform::vk::kEscape);
    testing::RunUntilClosed(game);
  }
  ASSERT_FALSE(cut.empty());
  const common::RecordingCheck whole = common::CheckRecording(recording);
  const common::RecordingCheck part = common::CheckRecording(cut);
  EXPECT_TRUE(part.complete);
  EXPECT_EQ(part.answers, answersAtCut);
  EXPECT_GT(whole.answers, part.answers);
  EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(kept),
                         recording.begin()))
      << "the copy is the recording's bytes so far, then the end mark";

  common::RecordingReader reader(cut);
  headless::HeadlessPlatform watcher(folder.Path());
  common::Player player(watcher.Services(), reader);
  frontend::Game game(player.Services());
  try {
    frontend::RunWindow(game);
    FAIL() << "the game closed before the copy's end";
  } catch (const common::RecordingEnd& end) {
    EXPECT_TRUE(end.complete);
  }
  EXPECT_EQ(reader.Taken(), answersAtCut);
  EXPECT_EQ(player.Now(), clockAtCut);
  EXPECT_EQ(game.Settings.InGame, model::kTrue) << "the copy ends inside the game, as cut";
}

// A sink on a disk that fills up: it takes `room` bytes, the last piece only in part, then
// fails; were it to take more later (space freed), that would show in `later`.
struct FillingSink {
  Bytes written;
  std::size_t room = 0;
  int later = 0;
  bool full = false;
  std::optional<std::string> Take(std::span<const std::uint8_t> b) {
    if (full) {
      ++later;
      return std::nullopt;
    }
    const std::size_t n = std::min(b.size(), room - written.size());
    written.insert(written.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    if (n == b.size())
      return std::nullopt;
    full = true;
    return "No space left on device";
  }
};

// Options that note each stop's reason and the time it came.
common::RecorderOptions Telling(std::vector<std::pair<std::int32_t, std::string>>& told,
                                headless::HeadlessPlatform& os) {
  common::RecorderOptions options;
  options.stopped = [&told, &os](const std::string& why) { told.emplace_back(os.Now(), why); };
  return options;
}

// Keys of a short game: a coin, a start, turns, and Esc at 20 s.
void PlayShortGame(headless::HeadlessPlatform& os) {
  os.Tap(100, platform::vk::k5);
  os.Tap(300, platform::vk::k1);
  os.KeyDown(6000, platform::vk::kLeft);
  os.KeyDown(9000, platform::vk::kUp);
  os.Tap(20000, platform::vk::kEscape);
}

// The first failed write stops the recording there: the player is told at once, in the note
// beside the frame and through the owner, nothing is written after it, and the game plays on.
// What was written, cut inside a piece, is a shorter recording of the same game.
TEST(Recorder, AFailedWriteStopsItThereAndTheGamePlaysOn) {
  testing::TempFolder folder;
  FillingSink disk;
  disk.room = 150;
  std::vector<std::pair<std::int32_t, std::string>> told;
  std::int32_t failedAt = -1;
  headless::HeadlessPlatform os(folder.Path());
  int passes = 0;
  struct Count : play::PlayObserver {
    int& n;
    explicit Count(int& passes) : n(passes) {}
    void OnPlayEntered() override {}
    void OnPass(const play::PassKeys&, play::PassEnd) override { ++n; }
  } count(passes);
  {
    common::Recorder recorder(
        os.Services(), {},
        [&](std::span<const std::uint8_t> b) {
          std::optional<std::string> failed = disk.Take(b);
          if (failed)
            failedAt = os.Now();
          return failed;
        },
        Telling(told, os));
    frontend::Game game(recorder.Services());
    game.Observer = &count;
    PlayShortGame(os);
    testing::RunUntilClosed(game);
    EXPECT_TRUE(recorder.Stopped());
    EXPECT_TRUE(recorder.EndMark().empty()) << "no copy of a run that is no longer recorded";
  }
  ASSERT_TRUE(disk.full) << "the disk never filled: " << disk.written.size();
  EXPECT_EQ(disk.written.size(), disk.room);
  EXPECT_EQ(disk.later, 0) << "written after the failure";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].second, "No space left on device");
  EXPECT_EQ(told[0].first, failedAt) << "told when it failed, not later";
  EXPECT_LT(failedAt, 15000);
  ASSERT_FALSE(os.Notes().empty());
  EXPECT_EQ(os.Notes().back(), "Recording stopped: No space left on device");
  EXPECT_GE(os.Now(), 20000) << "the game went on to its Esc";
  EXPECT_GT(passes, 500);

  // The same game, recorded whole, for comparison.
  Bytes whole;
  {
    headless::HeadlessPlatform again(folder.Path());
    common::Recorder recorder(again.Services(), {}, Into(whole));
    frontend::Game game(recorder.Services());
    PlayShortGame(again);
    testing::RunUntilClosed(game);
  }
  ASSERT_TRUE(std::equal(disk.written.begin(), disk.written.end(), whole.begin()));
  common::RecordingReader reader(disk.written);
  EXPECT_FALSE(reader.Check().complete);
  headless::HeadlessPlatform watcher(folder.Path());
  common::Player player(watcher.Services(), reader);
  try {
    frontend::Game game(player.Services());
    frontend::RunWindow(game);
    FAIL() << "a shorter recording played to an end";
  } catch (const common::RecordingEnd& end) {
    EXPECT_FALSE(end.complete);
  }
  EXPECT_EQ(reader.Taken(), reader.Check().answers);
  EXPECT_GT(player.Now(), 1000);
}

// What a recording is written into: a file made for it, never one that is there already.
TEST(RecordingFile, NeverReplacesWhatIsThere) {
  testing::TempFolder folder;
  const std::filesystem::path kept = folder.Path() / "best.replay";
  folder.Write("best.replay", "the best game");
  ASSERT_EQ(::mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path() / "folder");
  std::filesystem::create_symlink(folder.Path() / "elsewhere", folder.Path() / "link");
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  for (const Case& c : {Case{kept, "already exists"}, Case{folder.Path() / "fifo", "a FIFO"},
                        Case{folder.Path() / "folder", "a folder"}, Case{"/dev/full", "a device"},
                        Case{folder.Path() / "link", "already exists"},
                        Case{folder.Path() / "none" / "x.replay", "No such file or directory"}}) {
    std::string error;
    EXPECT_EQ(common::RecordingFile::Create(c.path.string(), error), nullptr) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
  std::ifstream in(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the best game");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "elsewhere")) << "the link was followed";

  std::string error;
  const std::filesystem::path fresh = folder.Path() / "new.replay";
  auto file = common::RecordingFile::Create(fresh.string(), error);
  ASSERT_NE(file, nullptr) << error;
  const Bytes bytes = Encode(EveryKind());
  EXPECT_EQ(file->Write(bytes), std::nullopt);
  EXPECT_EQ(file->Sync(), std::nullopt);
  EXPECT_EQ(file->Close(), std::nullopt);
  EXPECT_EQ(common::LoadRecordingFile(fresh.string()), bytes);
  auto unused = common::RecordingFile::Create((folder.Path() / "unused.replay").string(), error);
  ASSERT_NE(unused, nullptr);
  unused->Remove();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "unused.replay"));
}

// A failed write's signals no longer end the program that records, and the programs it starts
// keep their default: a child still dies of SIGPIPE.
TEST(RecordingFile, WriteSignalsEndNothingHereAndStayDefaultInChildren) {
  common::IgnoreWriteSignals();
  ASSERT_EQ(std::raise(SIGPIPE), 0);
  ASSERT_EQ(std::raise(SIGXFSZ), 0);
  const int status = std::system("kill -PIPE $$; exit 0");
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
}

// The file size limit stands for a full disk: a write past it fails with the system's reason
// (SIGXFSZ ignored, so the program lives on), and nothing is written after.
TEST(RecordingFile, AFailedWriteSaysWhyAndWritesNothingMore) {
  testing::TempFolder folder;
  common::IgnoreWriteSignals();
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  std::string error;
  auto file = common::RecordingFile::Create((folder.Path() / "r.replay").string(), error);
  ASSERT_NE(file, nullptr) << error;
  rlimit small = before;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Bytes piece(600, 0x55);
  const std::optional<std::string> first = file->Write(piece);
  const std::optional<std::string> second = file->Write(piece);
  const std::optional<std::string> third = file->Write(piece);
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(first, std::nullopt);
  EXPECT_EQ(second, std::string("File too large"));
  EXPECT_EQ(third, second);
  EXPECT_EQ(file->Written(), 1000u);
  EXPECT_EQ(file->Close(), std::string("File too large"));
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "r.replay"), 1000u);
}

TEST(Player, AnswersAsRecordedAndKeepsTheWatcherOut) {
  testing::TempFolder recorded;
  recorded.Write("glumpo-32.png", "one icon");
  const Bytes recording = RecordGame(recorded.Path());
  common::RecordingReader reader(recording);
  ASSERT_TRUE(reader.Check().complete);

  testing::TempFolder other;
  other.Write("glumpo-32.png", "another icon");
  headless::HeadlessPlatform os(other.Path());
  std::vector<std::string> warnings;
  common::Player player(os.Services(), reader,
                        {[&warnings](const std::string& w) { warnings.push_back(w); }});
  frontend::Game game(player.Services());
  os.Tap(50, platform::vk::k5);  // the watcher's coin does not count
  os.Click(60, 300, 590);        // nor does a click reach the game
  int plays = 0;
  struct Count : play::PlayObserver {
    int& n;
    explicit Count(int& plays) : n(plays) {}
    void OnPlayEntered() override { ++n; }
    void OnPass(const play::PassKeys&, play::PassEnd) override {}
  } count(plays);
  game.Observer = &count;
  testing::RunUntilClosed(game);  // the recorded Esc closes it
  EXPECT_EQ(game.Settings.Players, 1);
  EXPECT_EQ(game.Settings.Credits, 0);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(reader.Taken(), reader.Check().answers);
  EXPECT_EQ(os.Caption(), "Glumpo (replay)");
  EXPECT_EQ(os.Now(), player.Now());  // kept the recorded pace
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("glumpo-32.png"), std::string::npos);
}

// A backend whose pictures never decode, as in the browser build's tools, which carry no decoder.
class NoPictures : public headless::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t>) override {
    return std::nullopt;
  }
};

// Whether a picture decoded changes what the game paints, and so whether it waits: the player
// answers it as recorded, so a game recorded in a real window (with its real clock) plays the
// same without a decoder.
TEST(Player, PlaysTheSameGameWhereThePicturesDoNotDecode) {
  common::RecordingReader reader(
      common::LoadRecordingFile(GLUMPO_RECORDINGS_DIR "/ok-window.replay"));
  NoPictures os(testing::BuildFolder());
  common::Player player(os.Services(), reader, {[](const std::string&) {}});
  frontend::Game game(player.Services());
  testing::RunUntilClosed(game);
  EXPECT_EQ(reader.Taken(), reader.Check().answers);
  EXPECT_EQ(game.Settings.InGame, 0) << "the recorded game was over before its Esc";
}

TEST(Player, EscFromTheWatcherEndsTheWatch) {
  testing::TempFolder folder;
  const Bytes recording = RecordGame(folder.Path());
  common::RecordingReader reader(recording);
  headless::HeadlessPlatform os(folder.Path());
  common::Player player(os.Services(), reader);
  frontend::Game game(player.Services());
  os.Tap(2000, platform::vk::kEscape);
  EXPECT_THROW(frontend::RunWindow(game), common::WatchEnded);
  EXPECT_EQ(os.Now(), 2000);
}

}  // namespace
}  // namespace glumpo

// Replay files: answers survive the encoding, bad files give their one reason, and the player
// answers a game as recorded while the watcher's keys stay out of it.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/common/Recording.h"
#include "platform/common/RecordingFile.h"
#include "platform/common/RecordingParts.h"
#include "platform/common/Watching.h"
#include "TestGame.h"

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

Bytes Encode(const std::vector<Asked>& answers, bool finish = true,
             std::uint32_t rules = common::kRulesVersion) {
  common::RecordingHeader header;
  header.rules = rules;
  header.build = "test";
  header.settings = {{"program", "test"}};
  common::RecordingWriter writer(header);
  for (const Asked& a : answers) writer.Add(a.answer, a.arg);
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
    ExpectSame(reader.Next(answers[i].answer.ask, answers[i].arg), answers[i].answer, i);
  }
  try {
    reader.Next(Ask::kNow, 0);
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
  EXPECT_LT(bytes.size(), 40u);
  common::RecordingReader reader(bytes);
  ASSERT_EQ(reader.Check().answers, answers.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Answer got = reader.Next(answers[i].answer.ask, answers[i].arg);
    if (!common::SameAnswer(got, answers[i].answer)) {
      ADD_FAILURE() << "answer " << i << " differs";
      break;
    }
  }
}

TEST(RecordingFormat, AGameThatAsksOtherwiseIsToldSo) {
  common::RecordingReader reader(Encode({Key(37, true, true)}));
  EXPECT_THROW(reader.Next(Ask::kPending, 0), common::RecordingError);
}

// The bad files: each one reason, and a file cut inside its answers is a shorter recording.
struct BadFile {
  const char* name;
  std::function<Bytes()> bytes;
  const char* error;  // nullptr: readable, ending early after `answers`
  std::uint64_t answers = 0;
};

Bytes Header(std::uint8_t format = common::kFormatVersion, std::uint32_t rules = common::kRulesVersion) {
  Bytes b(common::kMagic.begin(), common::kMagic.end());
  b.push_back(format);
  b.push_back(static_cast<std::uint8_t>(rules));
  b.push_back(0);  // no build name
  b.push_back(0);  // no settings
  return b;
}
// The header without its last `n` bytes.
Bytes HeaderCut(std::size_t n) {
  Bytes b = Header();
  b.resize(b.size() - n);
  return b;
}
Bytes With(Bytes b, std::initializer_list<std::uint8_t> more) {
  b.insert(b.end(), more);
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
    {"CutInMagic", [] { return Bytes{'G', 'L'}; }, "cut short in its header"},
    {"CutInBuildName", [] { return With(HeaderCut(2), {5, 'a'}); },
     "cut short in its header"},
    {"WrongMagic", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}; }, "not a Glumpo replay"},
    {"OtherFormat", [] { return Header(9); }, "replay format 9"},
    {"OtherRules", [] { return Header(common::kFormatVersion, 99); }, "rules version 99"},
    {"AbsurdSettings", [] { return With(HeaderCut(1), {0x90, 0x4e}); },
     "absurd count of settings"},
    {"AbsurdName", [] { return With(HeaderCut(2), {0xff, 0x7f}); },
     "absurd build name"},
    {"AbsurdRun", [] { return With(Header(), {0x80, 0x80, 0x80, 0x80, 0x08}); }, "absurd run of answers"},
    {"EndlessNumber",
     [] { return With(Header(), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}); },
     "a number runs on"},
    {"UnknownTag", [] { return With(Header(), {0, 0xf0}); }, "unknown answer tag"},
    {"BadKeyAnswer", [] { return With(Header(), {0, 0x3c}); }, "bad key answer"},
    {"AbsurdKeyCode", [] { return With(Header(), {0, 0x50, 0x80, 0x10}); }, "absurd key code"},
    {"DataAfterEnd", [] { return With(Header(), {1, 0}); }, "data after the end mark"},
    {"Huge", [] { return Bytes(common::kMaxRecordingBytes + 1, 0); }, "too large"},
    {"CutInsideAnswers",
     [] {
       Bytes b = Encode(EveryKind());
       b.resize(b.size() - 13);
       return b;
     },
     nullptr, 29},  // cut inside the last file read's digest: all answers before it
    {"CutInsidePictureSize",
     [] {
       Bytes b = Encode(EveryKind());
       b.resize(b.size() - 2);
       return b;
     },
     nullptr, 32},  // between the last picture's width and height: all but that picture
    {"CutBeforeAnyAnswer", [] { return Header(); }, nullptr, 0},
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
    huge.write(reinterpret_cast<const char*>(Header().data()), 8);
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
    if (n == b.size()) return std::nullopt;
    full = true;
    return "No space left on device";
  }
};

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
  disk.room = 30;
  std::vector<std::pair<std::int32_t, std::string>> told;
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
        os.Services(), {}, [&disk](std::span<const std::uint8_t> b) { return disk.Take(b); },
        {[&](const std::string& why) { told.emplace_back(os.Now(), why); }});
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
  EXPECT_LT(told[0].first, 10000) << "told when it failed, not at the end";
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

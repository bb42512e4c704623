// Watching a recording under the watcher's controls, on the headless backend as the watcher's
// screen: a pause holds the frame, each speed reaches the end in its share of the time, jumps
// land on the frame the plain replay had at that time, and the watcher's keys act during a jump.
#include <gtest/gtest.h>

#include <map>

#include "TestGame.h"
#include "app/WatchedWindow.h"
#include "platform/common/RecordingParts.h"
#include "platform/common/Watching.h"

namespace glumpo {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace vk = platform::vk;

// A one-player game recorded with the build's artwork: turns every 1.5 s, paused with P from 23 s
// to 31 s (where the game presents only when a turn is pressed), over at 36 s, closed at 40 s on
// the attract screen.
constexpr std::int32_t kRecordedMs = 40000;
constexpr std::int32_t kWatchJump = common::kWatchJumpMs;

const Bytes& Recording() {
  static const Bytes recording = [] {
    Bytes bytes;
    headless::HeadlessPlatform os(testing::BuildFolder());
    common::Recorder recorder(
        os.Services(), {}, [&bytes](std::span<const std::uint8_t> b) -> std::optional<std::string> {
          bytes.insert(bytes.end(), b.begin(), b.end());
          return std::nullopt;
        });
    frontend::Game game(recorder.Services());
    os.Tap(100, vk::k5);
    os.Tap(300, vk::k1);
    const int turns[] = {vk::kLeft, vk::kUp, vk::kRight, vk::kDown};
    for (int i = 0; i < 22; ++i)
      os.Tap(6000 + 1500 * i, turns[i % 4], 700);
    os.Tap(23000, vk::kP);
    os.Tap(31000, vk::kP);
    os.Close(kRecordedMs);
    testing::RunUntilClosed(game);
    recorder.Finish();
    return bytes;
  }();
  return recording;
}

// The plain replay's frames and cursor at chosen times, as `glumpo-replay --shot` takes them.
struct Reference {
  std::map<std::int32_t, std::vector<std::uint32_t>> frames;
  std::map<std::int32_t, int> cursor;
  std::int32_t endMs = 0;
  std::size_t sounds = 0;
};

Reference Replayed(const std::vector<std::int32_t>& times) {
  Reference ref;
  common::RecordingReader reader(Recording());
  headless::HeadlessPlatform os(testing::BuildFolder());
  common::Player player(os.Services(), reader);
  frontend::Game game(player.Services());
  for (const std::int32_t ms : times) {
    os.At(ms, [&, ms] {
      ref.frames[ms] = game.Win.Frame().pixels;
      ref.cursor[ms] = os.CursorCount();
    });
  }
  testing::RunUntilClosed(game);
  ref.frames[-1] = game.Win.Frame().pixels;  // the last frame
  ref.endMs = player.Now();
  ref.sounds = os.Sounds().size();
  return ref;
}

// A watcher's screen: what the presents built up, and every mark the watch showed.
struct Watcher {
  explicit Watcher(headless::HeadlessPlatform& screen) : os(screen) { os.KeepScreen(); }
  headless::HeadlessPlatform& os;
  std::vector<common::WatchMark> marks;
  std::map<std::int32_t, std::vector<std::uint32_t>> shots;
  std::map<std::int32_t, common::WatchMark> marked;
  int ends = 0;
  std::int32_t leftAt = -1;

  void ShotAt(std::int32_t ms) {
    os.At(ms, [this, ms] {
      shots[ms] = os.Screen().pixels;
      marked[ms] = marks.empty() ? common::WatchMark{} : marks.back();
    });
  }
  void Run() {
    common::PlayerOptions options;
    options.mark = [this](const common::WatchMark& m) { marks.push_back(m); };
    common::Watch watch(os.Services(), Recording(), options);
    watch.Run(app::WatchedWindow::Make, [this](bool complete) {
      EXPECT_TRUE(complete);
      ++ends;
    });
    leftAt = os.Now();
  }
};

// Real time moves on while the game computes, a millisecond at every look at the clock, so that
// the watcher's keys can come while a jump runs.
class BusyScreen : public headless::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::int32_t NowMs() override {
    AdvanceTo(Now() + 1);
    return Now();
  }
};

TEST(WatchMark, SaysReplaySpeedAndTime) {
  struct Case {
    common::WatchMark mark;
    const char* text;
  };
  const Case cases[] = {
      {{83, 605, 2, false, false, false}, "REPLAY 2\u00d7 1:23 / 10:05"},
      {{0, 59, 1, false, false, false}, "REPLAY 1\u00d7 0:00 / 0:59"},
      {{83, 605, 8, true, false, false}, "REPLAY 8\u00d7 paused 1:23 / 10:05"},
      {{93, 605, 1, true, true, false}, "REPLAY 1\u00d7 seeking 1:33 / 10:05"},
      {{605, 605, 4, false, false, true}, "REPLAY 4\u00d7 ended 10:05 / 10:05"},
      {{3723, 7200, 1, false, false, false}, "REPLAY 1\u00d7 1:02:03 / 2:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(common::MarkText(c.mark), c.text);
}

TEST(Watch, PauseHoldsTheFrameAndTheClock) {
  const Reference ref = Replayed({});
  headless::HeadlessPlatform os(testing::BuildFolder());
  Watcher w(os);
  os.Tap(12000, vk::kSpace);
  w.ShotAt(12500);
  w.ShotAt(21500);
  os.Tap(22000, vk::kP);  // P resumes as Space does
  os.Tap(ref.endMs + 10000 + 2000, vk::kEscape);
  w.Run();
  EXPECT_EQ(w.shots[12500], w.shots[21500]);
  EXPECT_TRUE(w.marked[21500].paused);
  EXPECT_EQ(w.marked[21500].atSeconds, 12);
  EXPECT_EQ(w.ends, 1);
  // The end came ten seconds late, as long as the pause held.
  ASSERT_FALSE(w.marks.empty());
  EXPECT_TRUE(w.marks.back().ended);
  EXPECT_EQ(w.os.Screen().pixels, ref.frames.at(-1));
}

class WatchSpeedTest : public ::testing::TestWithParam<int> {};

TEST_P(WatchSpeedTest, ReachesTheEndInItsShareOfTheTime) {
  const int speed = GetParam();
  const Reference ref = Replayed({});
  headless::HeadlessPlatform os(testing::BuildFolder());
  Watcher w(os);
  for (int s = 1, i = 0; s < speed; s *= 2, ++i)
    os.Tap(1 + i, vk::kUp);
  std::int32_t endAt = -1;
  std::size_t soundsAtEnd = 0;
  // The end is told once, when it comes.
  const std::int32_t share = ref.endMs / speed;
  for (std::int32_t t = share - 200; t <= share + 200; t += 10) {
    os.At(t, [&, t] {
      if (endAt < 0 && !w.marks.empty() && w.marks.back().ended) {
        endAt = t;
        soundsAtEnd = os.Sounds().size();
      }
    });
  }
  os.Tap(share + 1000, vk::kEscape);
  w.Run();
  EXPECT_EQ(w.ends, 1);
  EXPECT_GE(endAt, share - 20) << "speed " << speed;
  EXPECT_LE(endAt, share + 50) << "speed " << speed;
  EXPECT_EQ(w.os.Screen().pixels, ref.frames.at(-1));
  EXPECT_EQ(w.marks.back().speed, speed);
  // Sound only at 1x.
  if (speed == 1)
    EXPECT_EQ(soundsAtEnd, ref.sounds);
  else
    EXPECT_EQ(soundsAtEnd, 0u);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WatchSpeedTest, ::testing::Values(1, 2, 4, 8));

TEST(Watch, JumpsLandOnTheFrameOfTheirTime) {
  const Reference ref = Replayed({0, 10000, 20000, 30000});
  headless::HeadlessPlatform os(testing::BuildFolder());
  Watcher w(os);
  // Paused at the start after a while: Home starts again and the pause holds, so every jump
  // lands on a known time.
  os.Tap(7000, vk::kSpace);
  os.Tap(7100, vk::kHome);
  w.ShotAt(7200);
  os.Tap(7300, vk::kRight);  // ahead: the game runs on unshown
  w.ShotAt(7400);
  os.Tap(7500, vk::kRight);
  os.Tap(7600, vk::kRight);
  w.ShotAt(7700);
  os.Tap(7800, vk::kLeft);  // back: a fresh game, run unshown to 20 s
  w.ShotAt(7900);
  os.Tap(8000, vk::kLeft);
  os.Tap(8100, vk::kLeft);
  w.ShotAt(8200);
  os.Tap(8300, vk::kEscape);
  w.Run();
  const std::pair<std::int32_t, std::int32_t> landed[] = {
      {7200, 0}, {7400, 10000}, {7700, 30000}, {7900, 20000}, {8200, 0}};
  for (const auto& [shot, at] : landed) {
    EXPECT_TRUE(w.shots[shot] == ref.frames.at(at)) << "the frame at " << at << " ms";
    EXPECT_EQ(w.marked[shot].atSeconds, at / 1000);
    EXPECT_TRUE(w.marked[shot].paused);
  }
  EXPECT_NE(ref.frames.at(10000), ref.frames.at(20000));

  EXPECT_NE(ref.cursor.at(0), ref.cursor.at(20000)) << "the pointer hides in play";
  EXPECT_EQ(os.CursorCount(), ref.cursor.at(0)) << "a fresh game's pointer, whatever the last did";
  EXPECT_EQ(w.leftAt, 8300);
}

TEST(Watch, TheEndHoldsAndLeftGoesBackFromIt) {
  const std::int32_t back = Replayed({}).endMs - kWatchJump;
  const Reference ref = Replayed({back});
  headless::HeadlessPlatform os(testing::BuildFolder());
  Watcher w(os);
  os.Tap(1000, vk::kUp);
  os.Tap(1001, vk::kUp);
  os.Tap(1002, vk::kUp);     // 8x: the end soon after 5 s
  os.Tap(7000, vk::kSpace);  // at the end Space plays from the start again
  os.Tap(7100, vk::kSpace);  // and pauses at once
  os.Tap(7200, vk::kRight);
  os.Tap(7300, vk::kRight);
  os.Tap(7400, vk::kRight);
  os.Tap(7500, vk::kRight);
  os.Tap(7600, vk::kRight);  // past the end: a jump that runs into it
  w.ShotAt(7700);
  os.Tap(7800, vk::kLeft);
  w.ShotAt(7900);
  os.Tap(8000, vk::kEscape);
  w.Run();
  EXPECT_EQ(w.ends, 2);
  EXPECT_TRUE(w.marked[7700].ended);
  EXPECT_TRUE(w.shots[7700] == ref.frames.at(-1));
  EXPECT_TRUE(w.shots[7900] == ref.frames.at(back));
  EXPECT_EQ(w.marked[7900].atSeconds, back / 1000);
  EXPECT_FALSE(w.marked[7900].ended);
}

TEST(Watch, HomeAndEscActWhileAJumpRuns) {
  // Right at 3 s starts a jump that takes some 900 real milliseconds here; the keys come in it.
  {
    BusyScreen os(testing::BuildFolder());
    Watcher w(os);
    os.Tap(3000, vk::kRight);
    os.Tap(3100, vk::kRight);  // another 10 s on, while the first runs
    os.Tap(3200, vk::kHome);
    os.Tap(9000, vk::kEscape);
    w.Run();
    // The marks: the jump to T, moved on to T + 10 s, then the start again; never a landing.
    const auto seeking = std::find_if(w.marks.begin(), w.marks.end(),
                                      [](const common::WatchMark& m) { return m.seeking; });
    ASSERT_NE(seeking, w.marks.end());
    const std::int32_t to = seeking->atSeconds;
    ASSERT_NE(seeking + 1, w.marks.end());
    EXPECT_TRUE(seeking[1].seeking);
    EXPECT_EQ(seeking[1].atSeconds, to + 10) << "the second Right moved the jump on";
    ASSERT_NE(seeking + 2, w.marks.end());
    EXPECT_FALSE(seeking[2].seeking);
    EXPECT_EQ(seeking[2].atSeconds, 0) << "Home started again before the jump ended";
    for (const common::WatchMark& m : w.marks)
      EXPECT_FALSE(!m.seeking && m.atSeconds >= to);
  }
  {
    BusyScreen os(testing::BuildFolder());
    Watcher w(os);
    os.Tap(3000, vk::kRight);
    os.Tap(3100, vk::kRight);
    os.Tap(3200, vk::kEscape);
    w.Run();
    EXPECT_GE(w.leftAt, 3200);
    EXPECT_LE(w.leftAt, 3260) << "Esc ended the watch within a glance of it";
    EXPECT_TRUE(w.marks.back().seeking);
  }
}

}  // namespace
}  // namespace glumpo

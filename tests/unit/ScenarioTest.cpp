// Whole games driven by key scripts: lives, turns, levels, game over and the attract screen.
#include <gtest/gtest.h>

#include <functional>

#include "assets/EmbeddedClips.h"
#include "TestGame.h"

namespace glumpo {
namespace {

using namespace platform::vk;
using platform::Activity;

// Records each entry into the play loop and each end of a life or level.
struct Recorder : play::PlayObserver {
  explicit Recorder(frontend::Game& game, headless::HeadlessPlatform& os) : g(game), os(os) {}
  struct Entry {
    std::int32_t ms;
    int player, level, lives, dotsLeft;
    bool fresh;
  };
  void OnPlayEntered() override {
    entries.push_back({os.Now(), g.Settings.CurrentPlayer, g.Player.Level, g.Player.Lives,
                       g.Player.DotsLeft, false});
    if (onEntry) onEntry(static_cast<int>(entries.size()));
  }
  void OnPass(const play::PassKeys&, play::PassEnd end) override {
    ++passes;
    if (end == play::PassEnd::kCaught) {
      catches.push_back(os.Now());
      if (onCatch) onCatch();
    }
    if (end == play::PassEnd::kCleared) clears.push_back(os.Now());
  }
  frontend::Game& g;
  headless::HeadlessPlatform& os;
  std::vector<Entry> entries;
  std::vector<std::int32_t> catches, clears;
  long passes = 0;
  std::function<void(int)> onEntry;
  std::function<void()> onCatch;
};

class ScenarioTest : public ::testing::Test {
 protected:
  ScenarioTest() : rec(*t, t.os) { t->Observer = &rec; }
  frontend::Game& g() { return *t; }
  // One dot is left, just left of the start: the first moves left eat it.
  void LeaveOneDotLeftOfTheStart() {
    for (auto& row : g().Maze)
      for (auto& cell : row)
        if (cell.Content > 0) cell.Content = model::kEmpty;
    g().Maze[23][12].Content = model::kDot;
    g().Player.DotsLeft = 1;
  }
  void Run(std::int32_t closeAtMs) {
    t.os.Close(closeAtMs);
    testing::RunUntilClosed(g());
  }
  testing::TestGame t;
  Recorder rec;
};

TEST_F(ScenarioTest, OnePlayerGameFromThreeLivesBackToTheAttractScreen) {
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  std::int32_t overAt = 0;
  rec.onCatch = [&] {
    if (g().Player.Lives == 1) overAt = t.os.Now();
  };
  // The screen stays on through every life of the game, and may sleep on the attract screen.
  std::vector<bool> awakeInPlay;
  rec.onEntry = [&](int) {
    awakeInPlay.push_back(!t.os.Activities().empty() &&
                          t.os.Activities().back() == Activity::kPlaying);
  };
  Run(10 * 60 * 1000);
  EXPECT_EQ(awakeInPlay, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(t.os.Activities(), (std::vector<Activity>{Activity::kPlaying, Activity::kIdle}));
  ASSERT_EQ(rec.entries.size(), 3u);
  ASSERT_EQ(rec.catches.size(), 3u);
  // The first "READY!" runs 14 ticks (classic look), the others 6.
  EXPECT_NEAR(rec.entries[0].ms - 300, 14 * 500, 20);
  EXPECT_EQ(rec.entries[1].ms - rec.catches[0], 6 * 500);
  EXPECT_EQ(rec.entries[2].ms - rec.catches[1], 6 * 500);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rec.entries[i].lives, 3 - i);
  // Game over: back on the attract screen with the cursor shown and the maker label cycling.
  EXPECT_GT(overAt, 0);
  EXPECT_EQ(g().Settings.InGame, 0);
  EXPECT_FALSE(g().Win.pctScreen.visible);
  EXPECT_FALSE(g().Win.pctStats.visible);
  EXPECT_TRUE(g().Win.lblKeys.visible);
  EXPECT_TRUE(g().tmrWibbet.enabled);
  EXPECT_EQ(t.os.CursorRequests(), (std::vector<int>{-1, 1, 1}));  // game, its end, unload
  EXPECT_EQ(g().Player.Lives, 0);
  EXPECT_EQ(g().Win.lblReady.caption, "");
}

TEST_F(ScenarioTest, GameOverBlinksForThreeSecondsAndEscEndsItAtOnce) {
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  std::vector<std::string> messages;
  rec.onCatch = [&] {
    if (g().Player.Lives == 1) {
      const std::int32_t now = t.os.Now();
      // During the wait: "GAME OVER!" shows from 0.5 to 1.0 s; Esc at 1.2 s ends the program.
      t.os.KeyDown(now + 700, kEscape);
    }
  };
  t.os.Close(10 * 60 * 1000);
  testing::RunUntilClosed(g());
  EXPECT_EQ(g().MessageText, "GAME OVER!");
  EXPECT_EQ(g().Settings.InGame, model::kTrue);  // abandoned in the wait
  EXPECT_EQ(g().Win.lblReady.caption, "GAME OVER!");
  EXPECT_EQ(t.os.CursorCount(), 0);
  EXPECT_EQ(t.os.Now(), rec.catches.back() + 700);
}

TEST(GameOverScreenTest, ShowsTheLevelPictureWithTheRemainingDots) {
  if (!std::filesystem::exists(testing::BuildFolder() / "glumpopics.jpg")) {
    GTEST_SKIP() << "needs the build's artwork";
  }
  testing::TestGame t(testing::BuildFolder());
  Recorder rec(*t, t.os);
  t->Observer = &rec;
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  rec.onCatch = [&] {
    if (t->Player.Lives == 1) t.os.KeyDown(t.os.Now() + 700, kEscape);
  };
  t.os.Close(10 * 60 * 1000);
  testing::RunUntilClosed(*t);
  // What the window shows of the field is the picture drawn afresh, not the death image.
  const platform::Image* shown = t.os.LastFrame();
  ASSERT_NE(shown, nullptr);
  const presentation::Surface& field = t->Screen();
  const platform::Rect at = t->Win.pctScreen.rect;
  int differing = 0;
  for (int y = 0; y < field.Height(); y += 3) {
    for (int x = 0; x < field.Width(); x += 3) {
      const platform::Rect ready = t->Win.lblReady.rect;
      if (x >= ready.x && x < ready.x + ready.w && y >= ready.y && y < ready.y + ready.h) continue;
      differing += shown->pixels[(at.y + y) * shown->width + at.x + x] != field.At(x, y);
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(field.At(t->Player.X, t->Player.Y), t->WithDots().At(t->Player.X, t->Player.Y));
}

TEST_F(ScenarioTest, TwoPlayersTakeTurnsOnTheirOwnBoards) {
  t.os.Tap(100, k5);
  t.os.Tap(200, k5);
  t.os.Tap(300, k2);
  int secondStartSound = -1;
  std::string secondLabel;
  std::vector<int> dotsAtCatch;
  rec.onCatch = [&] { dotsAtCatch.push_back(g().Player.DotsLeft); };
  rec.onEntry = [&](int n) {
    if (n == 1) {
      // The first player eats a column of dots before being caught: their board differs.
      for (int row = 1; row <= 8; ++row) g().Maze[row][1].Content = model::kEmpty;
      g().Player.DotsLeft = static_cast<std::int16_t>(g().Player.DotsLeft - 7);
      g().Player.Score = 4560;
    }
    if (n == 2) {
      secondStartSound = g().Sound.LastSound;
      secondLabel = g().Win.lblScore[1].caption;
    }
    if (n == 3) {
      EXPECT_EQ(g().Maze[2][1].Content, model::kEmpty);  // the first player's own dots
      EXPECT_EQ(g().Maze[2][1].OtherContent, model::kDot);
    }
  };
  Run(20 * 60 * 1000);
  ASSERT_EQ(rec.entries.size(), 6u);
  std::vector<int> players;
  for (const auto& e : rec.entries) players.push_back(e.player);
  EXPECT_EQ(players, (std::vector<int>{0, 1, 0, 1, 0, 1}));
  // The second player starts fresh: level 1, full board, the start music and "00".
  EXPECT_EQ(rec.entries[1].level, 1);
  EXPECT_EQ(rec.entries[1].lives, 3);
  EXPECT_EQ(rec.entries[1].dotsLeft, 244);
  EXPECT_EQ(secondStartSound, 6);
  EXPECT_EQ(secondLabel, "00");
  EXPECT_EQ(rec.entries[1].ms - rec.catches[0], 14 * 500);
  // The first player comes back with their own score, lives and dots.
  EXPECT_EQ(rec.entries[2].lives, 2);
  EXPECT_EQ(rec.entries[2].dotsLeft, dotsAtCatch[0]);
  EXPECT_LE(dotsAtCatch[0], 244 - 7);
  EXPECT_EQ(rec.entries[3].dotsLeft, dotsAtCatch[1]);
  EXPECT_EQ(rec.entries[2].ms - rec.catches[1], 6 * 500);
  EXPECT_GE(g().SavedPlayers[0].Score, 4560);
  EXPECT_EQ(g().Settings.InGame, 0);
  EXPECT_TRUE(g().Win.lbl2up.visible);
  EXPECT_EQ(t.os.CursorRequests(), (std::vector<int>{-1, 1, 1}));
}

TEST_F(ScenarioTest, OnePlayerOutTheOtherPlaysOnAlone) {
  t.os.Tap(100, k5);
  t.os.Tap(200, k5);
  t.os.Tap(300, k2);
  std::vector<std::string> playerLines;
  rec.onEntry = [&](int n) {
    if (n == 1) g().Player.Lives = 1;  // the first player is out after one life
  };
  rec.onCatch = [&] { playerLines.push_back(""); };
  Run(20 * 60 * 1000);
  std::vector<int> players;
  for (const auto& e : rec.entries) players.push_back(e.player);
  EXPECT_EQ(players, (std::vector<int>{0, 1, 1, 1}));
  // After the first player's game over (three seconds), the second begins with the long blink.
  EXPECT_EQ(rec.entries[1].ms - rec.catches[0], 3000 + 14 * 500);
  EXPECT_EQ(rec.entries[2].ms - rec.catches[1], 6 * 500);
}

TEST_F(ScenarioTest, AClearedLevelGivesTheLongBlinkAndTheNextLevel) {
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  rec.onEntry = [&](int n) {
    if (n != 1) return;
    LeaveOneDotLeftOfTheStart();
  };
  Run(10 * 60 * 1000);
  ASSERT_EQ(rec.clears.size(), 1u);
  ASSERT_GE(rec.entries.size(), 2u);
  EXPECT_EQ(rec.entries[1].level, 2);
  EXPECT_EQ(rec.entries[1].dotsLeft, 244);
  EXPECT_EQ(rec.entries[1].ms - rec.clears[0], 14 * 500);
  EXPECT_EQ(g().SavedPlayers[0].Score, g().Player.Score);
}

TEST_F(ScenarioTest, TheLastDotInTheFrameOfACatchClearsAfterTheNextReady) {
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  rec.onEntry = [&](int n) {
    if (n != 1) return;
    LeaveOneDotLeftOfTheStart();
    // A ghost stands still 15 pixels beyond where the muncher eats the dot (at X = 216, then
    // moving on to 215 in the same pass): the catch comes in that very pass.
    g().Ghosts[1].X = 200;
    g().Ghosts[1].Y = 376;
    g().Ghosts[1].Outside = model::kTrue;
    g().Ghosts[1].Step = 0;
    g().Ghosts[1].Direction = model::kUp;
    g().Ghosts[1].Stride = 0;
  };
  Run(10 * 60 * 1000);
  ASSERT_GE(rec.catches.size(), 1u);
  ASSERT_GE(rec.entries.size(), 2u);
  EXPECT_EQ(rec.entries[1].dotsLeft, 0);
  EXPECT_EQ(rec.entries[1].lives, 2);
  ASSERT_GE(rec.clears.size(), 1u);
  EXPECT_LT(rec.clears[0], rec.entries[1].ms + 20);  // in the first pass of the next life
}

TEST_F(ScenarioTest, PausedGameRestsAndCanBeClosed) {
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  rec.onEntry = [&](int n) {
    if (n != 1) return;
    const std::int32_t now = t.os.Now();
    t.os.Tap(now + 50, kP);
    t.os.Close(now + 5000);
  };
  Run(10 * 60 * 1000);
  EXPECT_EQ(g().Player.Paused, model::kTrue);
  EXPECT_EQ(g().Win.lblReady.caption, "PAUSED!");
  // Paused, the screen may sleep as on the attract screen.
  EXPECT_EQ(t.os.Activities(), (std::vector<Activity>{Activity::kPlaying, Activity::kPaused}));
  // Every paused pass sleeps 10 ms: about 495 passes in the five seconds, not millions.
  EXPECT_LT(rec.passes, 520);
  EXPECT_GT(rec.passes, 480);
  EXPECT_EQ(t.os.Now(), rec.entries[0].ms + 5000);
}

TEST_F(ScenarioTest, ResumingAPausedGameKeepsTheScreenOnAgain) {
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  rec.onEntry = [&](int n) {
    if (n != 1)
      return;
    const std::int32_t now = t.os.Now();
    t.os.Tap(now + 50, kP);
    t.os.Tap(now + 1000, kP);
    t.os.Close(now + 2000);
  };
  Run(10 * 60 * 1000);
  EXPECT_EQ(g().Player.Paused, model::kFalse);
  EXPECT_EQ(t.os.Activities(),
            (std::vector<Activity>{Activity::kPlaying, Activity::kPaused, Activity::kPlaying}));
}

TEST_F(ScenarioTest, TheSameScriptGivesTheSameGame) {
  auto play = [](std::vector<std::int32_t>& catches) {
    testing::TestGame game;
    Recorder r(*game, game.os);
    game->Observer = &r;
    game.os.Tap(100, k5);
    game.os.Tap(300, k1);
    game.os.KeyDown(9000, kUp);
    game.os.KeyUp(9500, kUp);
    game.os.Close(5 * 60 * 1000);
    testing::RunUntilClosed(*game);
    catches = r.catches;
    return game->Player.Score;
  };
  std::vector<std::int32_t> a, b;
  EXPECT_EQ(play(a), play(b));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a.empty());
}

TEST(MuteTest, MutedPlayIsTheSameGameWithoutItsSounds) {
  // The same game thrice: with sound, muted by M from before the start, and muted from 20 s to
  // 60 s, in a phase of play.
  struct Run {
    std::vector<std::int32_t> catches;
    std::int32_t score = 0;
    std::vector<std::int32_t> soundTimes;
  };
  auto play = [](std::initializer_list<std::int32_t> mPresses) {
    testing::TestGame game;
    Recorder r(*game, game.os);
    game->Observer = &r;
    for (const std::int32_t ms : mPresses) game.os.Tap(ms, kM);
    game.os.Tap(100, k5);
    game.os.Tap(300, k1);
    game.os.KeyDown(9000, kUp);
    game.os.KeyUp(9500, kUp);
    game.os.Close(3 * 60 * 1000);
    testing::RunUntilClosed(*game);
    Run run{r.catches, game->Player.Score, {}};
    for (const auto& sound : game.os.Sounds()) run.soundTimes.push_back(sound.ms);
    return run;
  };
  const Run heard = play({});
  const Run silent = play({50});
  const Run partly = play({20000, 60000});
  ASSERT_FALSE(heard.catches.empty());
  ASSERT_FALSE(heard.soundTimes.empty());
  EXPECT_EQ(silent.catches, heard.catches);
  EXPECT_EQ(silent.score, heard.score);
  EXPECT_TRUE(silent.soundTimes.empty());
  EXPECT_EQ(partly.catches, heard.catches);
  EXPECT_EQ(partly.score, heard.score);
  // Exactly the clips outside the muted span start, at the same times.
  std::vector<std::int32_t> outside;
  for (const std::int32_t ms : heard.soundTimes)
    if (ms < 20000 || ms >= 60000) outside.push_back(ms);
  EXPECT_EQ(partly.soundTimes, outside);
  EXPECT_LT(outside.size(), heard.soundTimes.size());
}

TEST(MuteTest, MDuringTheStartTuneCutsItOffAndTheBusyRuleCountsOn) {
  const std::size_t tuneBytes = clips::EmbeddedClip(6).size();  // the classic look's tune
  struct Run {
    std::vector<headless::SoundStart> sounds;
    std::vector<std::int32_t> silences;
    std::pair<std::int32_t, std::int32_t> busy;  // LastSound, SoundBusyUntil after the M presses
  };
  auto play = [](std::initializer_list<std::int32_t> mPresses, std::int32_t lookAt) {
    testing::TestGame game;
    Run run;
    for (const std::int32_t ms : mPresses)
      game.os.Tap(ms, kM);
    game.os.Tap(100, k5);
    game.os.Tap(300, k1);
    game.os.At(lookAt, [&] { run.busy = {game->Sound.LastSound, game->Sound.SoundBusyUntil}; });
    game.os.Close(lookAt + 100);
    testing::RunUntilClosed(*game);
    run.sounds = game.os.Sounds();
    run.silences = game.os.Silences();
    return run;
  };
  // Where the tune starts, from a run without M.
  const Run probe = play({}, 5000);
  std::int32_t tune = -1;
  for (const auto& s : probe.sounds)
    if (s.bytes == tuneBytes)
      tune = s.ms;
  ASSERT_GE(tune, 300);
  const std::int32_t m = tune + 700;
  const std::int32_t look = tune + 1500;  // the tune counts as playing until tune + 3328
  const Run heard = play({}, look);
  const Run muted = play({m}, look);
  const Run toggled = play({m, m + 200}, look);

  ASSERT_EQ(muted.silences.size(), 1u);
  EXPECT_GE(muted.silences[0], m);
  EXPECT_LT(muted.silences[0], tune + 3328);
  EXPECT_TRUE(heard.silences.empty());
  EXPECT_EQ(toggled.silences, muted.silences);  // M again unmutes and cuts nothing
  // The tune is the clip that was playing: the last one started before the silence.
  std::vector<headless::SoundStart> before;
  for (const auto& s : muted.sounds)
    if (s.ms <= muted.silences[0])
      before.push_back(s);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back().bytes, tuneBytes);
  EXPECT_EQ(before.back().ms, tune);
  // The busy rule counts the tune on as if M had not been pressed.
  EXPECT_EQ(muted.busy, heard.busy);
  EXPECT_EQ(muted.busy.first, 6);
}

}  // namespace
}  // namespace glumpo

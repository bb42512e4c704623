// The window's start-up, the operator keys and their labels, the timers and the event pump.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "model/Arithmetic.h"

namespace glumpo {
namespace {

using namespace platform::vk;

class FrontendTest : public ::testing::Test {
 protected:
  frontend::Game& g() { return *t; }
  presentation::Window& w() { return g().Win; }
  void Load() { frontend::Form_Load(g()); }
  // The window's event loop, until the clock reaches `ms`.
  void LoopUntil(std::int32_t ms) {
    while (t.os.Now() < ms) {
      frontend::WaitForPending(g(), ms);
      frontend::DispatchEvents(g());
    }
  }
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) frontend::Form_KeyDown(g(), k);
  }
  testing::TestGame t;
};

TEST_F(FrontendTest, StartsClassicWithoutTheEnhancedPicture) {
  Load();
  EXPECT_EQ(g().Settings.Enhanced, 0);
  EXPECT_EQ(w().lblTitle.caption, "GLUMPO CLASSIC");
  EXPECT_EQ(w().lblKeys.caption,
            "(5) Insert Coin   (1) 1 Play   (2) 2 Play   (S) Speed   (Esc) Exit");
  EXPECT_EQ(w().lblCoins.caption, "CREDIT   0");
  EXPECT_EQ(w().lblHiscore.caption, "0");
  EXPECT_EQ(g().Settings.HighScore, 1000);
  EXPECT_FALSE(w().pctStats.visible);
  EXPECT_FALSE(w().pctScreen.visible);
  EXPECT_TRUE(t.os.WindowShown());
  EXPECT_EQ(t.os.Caption(), "Glumpo");
  Keys({kE});
  EXPECT_EQ(w().lblTitle.caption, "GLUMPO CLASSIC");
}

TEST_F(FrontendTest, StartsEnhancedWithTheEnhancedPictureAndEToggles) {
  t.folder->Write("level1.jpg", "not empty");  // found whatever the letter case
  Load();
  EXPECT_EQ(g().Settings.Enhanced, model::kTrue);
  EXPECT_EQ(w().lblTitle.caption, "ENHANCED GLUMPO");
  const std::string keys = w().lblKeys.caption;
  EXPECT_NE(keys.find("(E) Enhanced/Original"), std::string::npos);
  Keys({kE});
  EXPECT_EQ(g().Settings.Enhanced, 0);
  EXPECT_EQ(w().lblTitle.caption, "GLUMPO CLASSIC");
  Keys({kE});
  EXPECT_EQ(w().lblTitle.caption, "ENHANCED GLUMPO");
  EXPECT_EQ(w().lblKeys.caption, keys);
}

TEST_F(FrontendTest, SpeedCycles) {
  Load();
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Keys({kS});
    seen.push_back(w().lblSpeed.caption);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TURBO SPEED!", "INSANE SPEED!!", "NORMAL SPEED",
                                            "TURBO SPEED!"}));
  EXPECT_EQ(g().Settings.Speed, 2);
}

struct CreditCase {
  int coins;
  std::string coinsLabel;
  std::string playersLabel;
};
class CreditTest : public FrontendTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(CreditTest, CreditLabels) {
  Load();
  for (int i = 0; i < GetParam().coins; ++i) Keys({k5});
  EXPECT_EQ(w().lblCoins.caption, GetParam().coinsLabel);
  EXPECT_EQ(w().lblPlayers.caption, GetParam().playersLabel);
  EXPECT_EQ(w().lblCoins.caption.size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(Counts, CreditTest,
                         ::testing::Values(CreditCase{1, "CREDIT  1", "1 PLAY ONLY"},
                                           CreditCase{2, "CREDIT  2", "1 OR 2 PLAY"},
                                           CreditCase{9, "CREDIT  9", "1 OR 2 PLAY"},
                                           CreditCase{10, "CREDIT 10", "1 OR 2 PLAY"},
                                           CreditCase{99, "CREDIT 99", "1 OR 2 PLAY"},
                                           CreditCase{150, "CREDIT 99", "1 OR 2 PLAY"}));

TEST_F(FrontendTest, CoinsSoundAndStopAtNinetyNine) {
  Load();
  for (int i = 0; i < 120; ++i) Keys({k5});
  EXPECT_EQ(g().Settings.Credits, 99);
  EXPECT_EQ(g().Sound.LastSound, 2);
}

TEST_F(FrontendTest, StartKeysNeedCreditsAndActOnlyBetweenGames) {
  Load();
  Keys({k1, k2});
  EXPECT_EQ(g().Settings.InGame, 0);
  Keys({k5, k2});
  EXPECT_EQ(g().Settings.InGame, 0);
  EXPECT_EQ(w().lblPlayers.caption, "1 PLAY ONLY");
  Keys({k1});
  EXPECT_EQ(g().Settings.InGame, model::kTrue);
  EXPECT_EQ(g().Settings.Players, 1);
  EXPECT_EQ(w().lblCoins.caption, "CREDIT  0");
  EXPECT_EQ(w().lblPlayers.caption, "");
  EXPECT_TRUE(w().pctScreen.visible);
  EXPECT_FALSE(w().lblKeys.visible);
  EXPECT_EQ(w().lblHiscore.caption, "1000");
  EXPECT_EQ(t.os.CursorCount(), -1);
  EXPECT_EQ(g().MessageText, "READY!");
  EXPECT_TRUE(g().tmrReady.enabled);
  EXPECT_FALSE(g().tmrWibbet.enabled);
  // In a game E, S, 1 and 2 do nothing; a coin still counts.
  Keys({kS, kE, k5, k5, k5, k1, k2});
  EXPECT_EQ(g().Settings.Speed, 1);
  EXPECT_EQ(g().Settings.Credits, 3);
  EXPECT_EQ(w().lblCoins.caption, "CREDIT  3");
  EXPECT_EQ(w().lblSpeed.caption, "NORMAL SPEED");
}

TEST_F(FrontendTest, TwoPlayerStartPreparesTheSecondPlayer) {
  Load();
  w().SetCaption(w().lblScore[1], "4560");
  Keys({k5, k5, k5, k2});
  EXPECT_EQ(g().Settings.Players, 2);
  EXPECT_EQ(g().Settings.Credits, 1);
  EXPECT_TRUE(w().lblScore[1].visible);
  EXPECT_TRUE(w().lbl2up.visible);
  EXPECT_EQ(w().lblScore[1].caption, "4560");  // until the second player's first turn
  EXPECT_EQ(g().SavedPlayers[1].Lives, 3);
  EXPECT_EQ(g().SavedPlayers[1].FreshStart, model::kTrue);
}

TEST_F(FrontendTest, EscapeClosesWithTheCursorShown) {
  Load();
  EXPECT_THROW(Keys({kEscape}), frontend::ProgramClosed);
  EXPECT_EQ(t.os.CursorCount(), 1);
}

TEST_F(FrontendTest, ATimerIsPendingOnlyWhenDueAndTicksNeverPileUp) {
  Load();
  frontend::Timer& wibbet = g().tmrWibbet;
  const std::int32_t due = wibbet.due;
  t.os.AdvanceTo(due - 1);
  EXPECT_EQ(frontend::PendingEvents(g()) & frontend::kPendingTimer, 0u);
  t.os.AdvanceTo(due + 1000);  // ten intervals late
  EXPECT_NE(frontend::PendingEvents(g()) & frontend::kPendingTimer, 0u);
  const model::Random before = g().Rng;
  frontend::DispatchEvents(g());
  model::Random expected = before;
  for (int i = 0; i < 3; ++i) expected.Next();
  EXPECT_EQ(g().Rng.State(), expected.State());  // one tick, three numbers
  EXPECT_EQ(wibbet.due, t.os.Now() + 100);
  EXPECT_EQ(frontend::PendingEvents(g()) & frontend::kPendingTimer, 0u);
}

TEST_F(FrontendTest, PumpDispatchesKeysClicksAndCloses) {
  Load();
  t.os.Tap(t.os.Now(), k5);
  EXPECT_NE(frontend::PendingEvents(g()) & frontend::kPendingKey, 0u);
  g().PumpEventsIfPending();
  EXPECT_EQ(g().Settings.Credits, 1);
  t.os.Click(t.os.Now(), 130, 300);  // on the credits line
  t.os.Click(t.os.Now(), 10, 10);    // elsewhere
  g().PumpEventsIfPending();
  ASSERT_EQ(t.os.OpenedAddresses().size(), 1u);
  EXPECT_EQ(t.os.OpenedAddresses()[0].rfind("file://", 0), 0u);
  EXPECT_NE(t.os.OpenedAddresses()[0].find("how-to-play.html"), std::string::npos);
  t.os.Close(t.os.Now());
  EXPECT_THROW(g().PumpEventsIfPending(), frontend::ProgramClosed);
}

TEST_F(FrontendTest, TheCreditsLineShowsItsAddressWhenThePointerRests) {
  Load();
  frontend::DispatchEvents(g());
  const std::int32_t now = t.os.Now();
  t.os.Pointer(now + 10, 200, 300);  // on the credits line
  t.os.Pointer(now + 300, 210, 300);  // still moving
  LoopUntil(now + 790);
  EXPECT_FALSE(w().tip.visible);  // rested only 490 ms
  LoopUntil(now + 810);
  ASSERT_TRUE(w().tip.visible);
  EXPECT_EQ(w().tip.text, frontend::CreditsTip(g()));
  EXPECT_EQ(w().tip.text.rfind('/', 0), 0u);  // a path, not an address
  t.os.Pointer(now + 900, 20, 20);
  LoopUntil(now + 950);
  EXPECT_FALSE(w().tip.visible);
  // During a game the play field covers the line: no tip, and a click there opens nothing.
  Keys({k5, k1});
  t.os.Pointer(now + 1000, 200, 300);
  t.os.Click(now + 1000, 200, 300);
  LoopUntil(now + 2000);
  EXPECT_FALSE(w().tip.visible);
  EXPECT_TRUE(t.os.OpenedAddresses().empty());
}

TEST_F(FrontendTest, WaitingRestsUntilTheNextTimer) {
  Load();
  frontend::DispatchEvents(g());  // the first paint
  const std::int32_t due = g().tmrWibbet.due;
  frontend::WaitForPending(g());
  EXPECT_EQ(t.os.Now(), due);
}

TEST_F(FrontendTest, MakerLabelColoursComeFromTheSharedGenerator) {
  Load();
  model::Random copy = g().Rng;
  for (int tick = 0; tick < 200; ++tick) {
    frontend::tmrWibbet_Timer(g());
    const double r = copy.Next(), gr = copy.Next(), b = copy.Next();
    const auto c = [](double x) { return static_cast<std::uint32_t>(model::RoundHalfEven(x * 255)); };
    ASSERT_EQ(w().lblWibbet.colour, (c(r) << 16) | (c(gr) << 8) | c(b));
    ASSERT_LE(w().lblWibbet.colour, 0xFFFFFFu);
  }
  // Every run starts from the same state.
  testing::TestGame other;
  frontend::Form_Load(*other);
  EXPECT_EQ(other->Rng.State(), model::Random().State());
}

}  // namespace
}  // namespace glumpo

// The play field keeps no stale sprite pixels: after every frame the screen shows the
// background everywhere except under the sprites and popups drawn in that frame, also in the
// frames where the ghosts move twice.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace glumpo {
namespace {

using namespace platform::vk;

bool InBlock(int x, int y, int left, int top) {
  return x >= left && y >= top && x < left + 32 && y < top + 32;
}

// Pixels of pctScreen that differ from pctWithDots outside the blocks of the five sprite slots
// and of the popups still live. The muncher's start image is left out: the first frame of a
// life erases slot 0 where the muncher was last drawn, not where the life put it.
int StalePixels(frontend::Game& g, int startX, int startY) {
  const presentation::Surface& screen = g.Screen();
  const presentation::Surface& background = g.WithDots();
  int stale = 0;
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      if (screen.At(x, y) == background.At(x, y))
        continue;
      bool covered = InBlock(x, y, startX - 16, startY - 16);
      for (const model::SpriteSlot& s : g.Sprites)
        covered = covered || InBlock(x, y, s.DrawnX, s.DrawnY);
      for (const model::ScorePopup& p : g.Popups)
        covered = covered || (p.Frames > 0 && InBlock(x, y, p.X, p.Y));
      stale += !covered;
    }
  }
  return stale;
}

// Plays one life at a level with extra ghost moves, checking the screen after every frame.
struct StaleWatch : play::PlayObserver {
  StaleWatch(frontend::Game& game, headless::HeadlessPlatform& os, int level)
      : g(game), os(os), level(level) {}
  void OnPlayEntered() override {
    g.Player.Level = static_cast<std::int16_t>(level);
    startX = g.Player.X;
    startY = g.Player.Y;
    // Nothing to eat but one dot out of the way, so no eaten dot lingers beside the muncher.
    for (auto& row : g.Maze)
      for (auto& cell : row)
        if (cell.Content > 0)
          cell.Content = model::kEmpty;
    g.Maze[1][1].Content = model::kDot;
    g.Player.DotsLeft = 1;
  }
  void OnPass(const play::PassKeys&, play::PassEnd end) override {
    if (end != play::PassEnd::kNone) {
      os.Close(os.Now());
      return;
    }
    ++frames;
    const int stale = StalePixels(g, startX, startY);
    if (stale > 0 && firstStaleFrame < 0)
      firstStaleFrame = frames;
    worst = std::max(worst, stale);
  }
  frontend::Game& g;
  headless::HeadlessPlatform& os;
  int level;
  int startX = 0, startY = 0;
  int frames = 0;
  int worst = 0;
  int firstStaleFrame = -1;
};

class StaleScreenTest : public ::testing::TestWithParam<int> {};

TEST_P(StaleScreenTest, OnlyTheDrawnBlocksDifferFromTheBackground) {
  if (!std::filesystem::exists(testing::BuildFolder() / "glumpopics.jpg")) {
    GTEST_SKIP() << "needs the build's artwork";
  }
  testing::TestGame t(testing::BuildFolder());
  StaleWatch watch(*t, t.os, GetParam());
  t->Observer = &watch;
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  // Up and down the left side of the maze, crossing the ghosts' rows and columns.
  t.os.KeyDown(9000, kUp);
  t.os.KeyUp(12000, kUp);
  t.os.KeyDown(12000, kDown);
  t.os.Close(5 * 60 * 1000);
  testing::RunUntilClosed(*t);
  EXPECT_GT(watch.frames, 200);
  EXPECT_EQ(watch.worst, 0) << "first stale frame " << watch.firstStaleFrame << " of "
                            << watch.frames;
}

// Level 7 has no extra moves; from level 8 on they come every 16 − level / 2 frames.
INSTANTIATE_TEST_SUITE_P(Levels, StaleScreenTest, ::testing::Values(7, 8, 12, 21));

}  // namespace
}  // namespace glumpo

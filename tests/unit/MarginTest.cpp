// The frame's right margin, from platform::kNoteColumn on, stays black in every present: the
// backends draw their notes there (Display::ShowNote) and cover nothing of the game.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace glumpo {
namespace {

using namespace platform::vk;

// Looks at what each present sends into the margin.
class MarginWatch : public headless::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty) override {
    HeadlessPlatform::Present(frame, dirty);
    // What a present sends, and now and then the whole margin as it stands.
    const platform::Rect whole{0, 0, frame.width, frame.height};
    for (const platform::Rect& r : PresentCount() % 20 == 1 ? std::span(&whole, 1) : dirty) {
      for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, frame.height); ++y) {
        for (int x = std::max(r.x, platform::kNoteColumn); x < std::min(r.x + r.w, frame.width);
             ++x) {
          ++looked;
          if ((frame.pixels[static_cast<std::size_t>(y) * frame.width + x] & 0xFFFFFF) != 0) {
            if (drawn == 0)
              first = {x, y, 1, 1};
            ++drawn;
          }
        }
      }
    }
  }
  long long looked = 0;
  long long drawn = 0;
  platform::Rect first;
};

// The attract screen, a two-player game in the enhanced look to its end (deaths, turns, the
// game over), then a one-player game in the classic look at turbo speed.
TEST(Margin, TheGameDrawsNothingRightOfThePlayField) {
  MarginWatch os(testing::BuildFolder());
  frontend::Game game(os.Services());
  for (const int ms : {100, 200, 300})
    os.Tap(ms, k5);
  os.Tap(500, k2);
  for (int ms = 6000; ms < 100000; ms += 3000)
    os.Tap(ms, ms % 2 == 0 ? kLeft : kUp, 700);
  os.Tap(200000, kE);
  os.Tap(200100, kS);
  os.Tap(200300, k1);
  for (int ms = 206000; ms < 240000; ms += 2000)
    os.Tap(ms, ms % 4000 == 0 ? kRight : kDown, 500);
  os.Tap(330000, kEscape);
  int plays = 0;
  struct Count : play::PlayObserver {
    int& n;
    explicit Count(int& plays) : n(plays) {}
    void OnPlayEntered() override { ++n; }
    void OnPass(const play::PassKeys&, play::PassEnd) override {}
  } count(plays);
  game.Observer = &count;
  testing::RunUntilClosed(game);
  EXPECT_GE(os.Now(), 330000);
  EXPECT_GE(plays, 9) << "both games were played";
  EXPECT_GT(os.looked, 5000000) << "the margin was hardly presented";
  EXPECT_EQ(os.drawn, 0) << "first at " << os.first.x << ", " << os.first.y;
}

}  // namespace
}  // namespace glumpo

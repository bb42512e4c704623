// The score labels drawn with the real fonts: a score wider than its label shows every digit,
// running on over the window beside it (to the left of the right-aligned player scores, to
// both sides of the centred high score), a shorter score clears the overhang, and scores too
// long to keep apart at their size are drawn smaller; the messages over the play field carry a
// dark edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "presentation/Window.h"

namespace glumpo {
namespace {

using platform::Rect;

// Shows only what each present sends, the way a display that is updated by rectangles does.
class DisplayPlatform : public headless::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void Present(const platform::Image& frame, std::span<const Rect> dirty) override {
    HeadlessPlatform::Present(frame, dirty);
    shown.width = frame.width;
    shown.height = frame.height;
    shown.pixels.resize(frame.pixels.size());
    for (const Rect& r : dirty)
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          shown.pixels[y * frame.width + x] = frame.pixels[y * frame.width + x];
  }
  platform::Image shown;
};

enum class Which { kOneUp, kHigh, kTwoUp };  // lblScore(0), lblHiscore, lblScore(1)
constexpr const char* kNames[] = {"lblScore0", "lblHiscore", "lblScore1"};

struct ScoreCase {
  Which label;
  const char* caption;
};
void PrintTo(const ScoreCase& c, std::ostream* out) {
  *out << kNames[static_cast<int>(c.label)] << " \"" << c.caption << '"';
}

class ScoreLabelTest : public ::testing::TestWithParam<ScoreCase> {
 protected:
  ScoreLabelTest() : os(std::filesystem::temp_directory_path()), text(sdl::CreateTextRenderer()) {
    os.UseText(text.get());
    window = std::make_unique<presentation::Window>(os.Services());
    window->SetVisible(window->lblScore[1], true);
    window->PresentPending();
  }
  presentation::Label& Score() const {
    switch (GetParam().label) {
      case Which::kOneUp:
        return window->lblScore[0];
      case Which::kHigh:
        return window->lblHiscore;
      default:
        return window->lblScore[1];
    }
  }
  bool Centred() const { return GetParam().label == Which::kHigh; }
  std::uint32_t Shown(int x, int y) const { return os.shown.pixels[y * os.shown.width + x]; }
  // Columns from x0 up to x1 that show anything but black in the label's rows.
  int LitColumns(int x0, int x1) const {
    int lit = 0;
    const Rect r = Score().rect;
    for (int c = std::max(x0, 0); c < x1; ++c) {
      bool any = false;
      for (int y = r.y; y < r.y + r.h; ++y)
        any = any || Shown(c, y) != 0;
      lit += any;
    }
    return lit;
  }

  DisplayPlatform os;
  std::unique_ptr<platform::Text> text;
  std::unique_ptr<presentation::Window> window;
};

TEST_P(ScoreLabelTest, ShowsEveryDigitAlignedInItsPlace) {
  const platform::TextImage expected =
      text->RenderText(Score().face, Score().pixelSize, GetParam().caption);
  if (expected.coverage.empty())
    GTEST_SKIP() << "no font installed";
  window->SetCaption(Score(), GetParam().caption);
  window->Refresh(Score());
  // The whole text, white on black, on the label's top row: ending at its right edge, or
  // centred on it.
  const Rect r = Score().rect;
  const int left = Centred() ? r.x + (r.w - expected.width) / 2 : r.x + r.w - expected.width;
  ASSERT_GE(left, 0);
  int wrong = 0;
  for (int y = 0; y < std::min(expected.height, r.h); ++y)
    for (int x = 0; x < expected.width; ++x)
      wrong += (Shown(left + x, r.y + y) & 0xFF) != expected.coverage[y * expected.width + x];
  EXPECT_EQ(wrong, 0) << GetParam().caption << " drawn from x = " << left;
  EXPECT_EQ(LitColumns(left - 16, left), 0) << "nothing else beside the text";
  if (Centred()) {
    EXPECT_EQ(LitColumns(left + expected.width, left + expected.width + 16), 0);
  }
}

TEST_P(ScoreLabelTest, AShorterScoreClearsTheOverhang) {
  if (text->RenderText(Score().face, Score().pixelSize, "0").coverage.empty())
    GTEST_SKIP() << "no font installed";
  window->SetCaption(Score(), GetParam().caption);
  window->Refresh(Score());
  window->SetCaption(Score(), "00");
  window->Refresh(Score());
  // The widest case reaches 60 pixels past the label's left edge (30 past either edge of the
  // centred one).
  const Rect r = Score().rect;
  EXPECT_EQ(LitColumns(r.x - 60, r.x), 0);
  if (Centred()) {
    EXPECT_EQ(LitColumns(r.x + r.w, r.x + r.w + 30), 0);
  }
}

// Scores that fit, and the six-digit scores of high levels that are wider than either label.
// Scores that fit, and the scores of high levels that are wider than their labels: six
// digits outgrow the player scores, seven the high score.
INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreLabelTest,
    ::testing::Values(ScoreCase{Which::kOneUp, "00"}, ScoreCase{Which::kOneUp, "57000"},
                      ScoreCase{Which::kOneUp, "257000"}, ScoreCase{Which::kOneUp, "287080"},
                      ScoreCase{Which::kOneUp, "13107200"}, ScoreCase{Which::kTwoUp, "99990"},
                      ScoreCase{Which::kTwoUp, "287080"}, ScoreCase{Which::kTwoUp, "1677721600"},
                      ScoreCase{Which::kHigh, "287080"}, ScoreCase{Which::kHigh, "1638400"},
                      ScoreCase{Which::kHigh, "1677721600"}),
    [](const auto& info) {
      return std::string(kNames[static_cast<int>(info.param.label)]) + "_" + info.param.caption;
    });

// The six digits really are wider than the label, or the cases above would show nothing new.
TEST(ScoreLabelFonts, SixDigitsOutgrowTheOneUpLabel) {
  DisplayPlatform os(std::filesystem::temp_directory_path());
  const std::unique_ptr<platform::Text> text = sdl::CreateTextRenderer();
  os.UseText(text.get());
  presentation::Window window(os.Services());
  const platform::TextImage six =
      text->RenderText(window.lblScore[0].face, window.lblScore[0].pixelSize, "287080");
  if (six.coverage.empty())
    GTEST_SKIP() << "no font installed";
  std::printf("\"287080\" is %d px wide; lblScore(0) is %d px, lblScore(1) %d px\n", six.width,
              window.lblScore[0].rect.w, window.lblScore[1].rect.w);
  EXPECT_GT(six.width, window.lblScore[0].rect.w);
}

// The longest scores in all three places: each figure whole inside the window, and four pixels
// at least between any two, told apart by the colour each label is given here.
TEST(ScoreLabelFit, LongestScoresNeverTouch) {
  DisplayPlatform os(std::filesystem::temp_directory_path());
  const std::unique_ptr<platform::Text> text = sdl::CreateTextRenderer();
  os.UseText(text.get());
  presentation::Window window(os.Services());
  if (text->RenderText(window.lblHiscore.face, window.lblHiscore.pixelSize, "0").coverage.empty())
    GTEST_SKIP() << "no font installed";
  window.SetVisible(window.lblScore[1], true);
  presentation::Label* labels[3] = {&window.lblScore[0], &window.lblHiscore, &window.lblScore[1]};
  const std::uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (const char* caption : {"2147483647", "52428800", "99999999", "1677721600"}) {
    for (int k = 0; k < 3; ++k) {
      window.SetColour(*labels[k], colours[k]);
      window.SetCaption(*labels[k], k == 2 ? caption : "2147483647");
    }
    window.InvalidateAll();
    window.PresentPending();
    // The first and last column where each label's colour shows in the score row.
    int first[3] = {-1, -1, -1}, last[3] = {-1, -1, -1};
    const Rect row = window.lblScore[0].rect;
    for (int x = 0; x < os.shown.width; ++x)
      for (int y = row.y; y < row.y + row.h; ++y) {
        const std::uint32_t p = os.shown.pixels[y * os.shown.width + x];
        for (int k = 0; k < 3; ++k)
          if (((p >> (16 - 8 * k)) & 0xFF) > 40) {
            if (first[k] < 0) first[k] = x;
            last[k] = x;
          }
      }
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(first[k], 0) << caption << ": label " << k << " shows nothing";
      // Still a long figure, not shrunk away.
      EXPECT_GE(last[k] - first[k] + 1, 80) << caption << ": label " << k;
    }
    std::printf("\"2147483647\", \"2147483647\", \"%s\": columns %d-%d, %d-%d, %d-%d\n", caption,
                first[0], last[0], first[1], last[1], first[2], last[2]);
    EXPECT_GE(first[0], 0);
    EXPECT_GE(first[1] - last[0] - 1, 4) << caption << ": 1UP's score and the high score";
    EXPECT_GE(first[2] - last[1] - 1, 4) << caption << ": the high score and 2UP's score";
    EXPECT_LT(last[2], os.shown.width);
  }
}

// READY!, GAME OVER! and PLAYER n over a bright field: the pixels just outside the letters are
// dark, so the yellow text keeps its shape over any wall or dot.
class MessageEdgeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MessageEdgeTest, TextHasADarkEdgeOverABrightField) {
  DisplayPlatform os(std::filesystem::temp_directory_path());
  const std::unique_ptr<platform::Text> text = sdl::CreateTextRenderer();
  os.UseText(text.get());
  presentation::Window window(os.Services());
  presentation::Label& label = window.lblReady;
  const platform::TextImage t = text->RenderText(label.face, label.pixelSize, GetParam());
  if (t.coverage.empty())
    GTEST_SKIP() << "no font installed";
  window.pctScreen.image.Fill(0xFFFFFF);
  window.SetVisible(window.pctScreen, true);
  window.SetCaption(label, GetParam());
  window.Refresh(window.pctScreen);
  const int left = window.pctScreen.rect.x + label.rect.x + (label.rect.w - t.width) / 2;
  const int top = window.pctScreen.rect.y + label.rect.y;
  const auto coverage = [&](int x, int y) {
    return x < 0 || y < 0 || x >= t.width || y >= t.height ? 0 : t.coverage[y * t.width + x];
  };
  int edge = 0, bright = 0, yellow = 0;
  for (int y = -1; y <= t.height; ++y)
    for (int x = -1; x <= t.width; ++x) {
      const std::uint32_t shown = os.shown.pixels[(top + y) * os.shown.width + left + x];
      if (coverage(x, y) == 255) {
        yellow += (shown & 0xFFFF00) == 0xFFFF00 && (shown & 0xFF) < 64;
        continue;
      }
      if (coverage(x, y) != 0)
        continue;
      bool besideLetter = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          besideLetter = besideLetter || coverage(x + dx, y + dy) >= 128;
      if (!besideLetter)
        continue;
      ++edge;
      const int brightest = std::max({(shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF});
      bright += brightest > 96;
    }
  std::printf("\"%s\": %d edge pixels, %d of them bright; %d letter pixels yellow\n", GetParam(),
              edge, bright, yellow);
  EXPECT_GT(edge, 50);
  EXPECT_EQ(bright, 0);
  EXPECT_GT(yellow, 50) << "the letters keep their colour";
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageEdgeTest,
                         ::testing::Values("READY!", "GAME OVER!", "PLAYER 1"));

}  // namespace
}  // namespace glumpo

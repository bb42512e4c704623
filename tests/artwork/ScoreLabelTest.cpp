// The score labels drawn with the real fonts: a score wider than its right-aligned label shows
// every digit, running on to the left over the window, and a shorter score clears the overhang.
#include <gtest/gtest.h>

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

struct ScoreCase {
  int label;  // lblScore(0) or lblScore(1)
  const char* caption;
};
void PrintTo(const ScoreCase& c, std::ostream* out) {
  *out << "lblScore(" << c.label << ") \"" << c.caption << '"';
}

class ScoreLabelTest : public ::testing::TestWithParam<ScoreCase> {
 protected:
  ScoreLabelTest() : os(std::filesystem::temp_directory_path()), text(sdl::CreateTextRenderer()) {
    os.UseText(text.get());
    window = std::make_unique<presentation::Window>(os);
    window->SetVisible(window->lblScore[1], true);
    window->PresentPending();
  }
  presentation::Label& Score() { return window->lblScore[GetParam().label]; }
  std::uint32_t Shown(int x, int y) const { return os.shown.pixels[y * os.shown.width + x]; }
  // Columns from x0 up to x1 that show anything but black in the label's rows.
  int LitColumns(int x0, int x1) const {
    int lit = 0;
    const Rect r = window->lblScore[GetParam().label].rect;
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

TEST_P(ScoreLabelTest, ShowsEveryDigitRightAlignedInItsPlace) {
  const platform::TextImage expected =
      text->RenderText(Score().face, Score().pixelSize, GetParam().caption);
  if (expected.coverage.empty())
    GTEST_SKIP() << "no font installed";
  window->SetCaption(Score(), GetParam().caption);
  window->Refresh(Score());
  // The whole text, white on black, ends at the label's right edge on its top row.
  const Rect r = Score().rect;
  const int left = r.x + r.w - expected.width;
  ASSERT_GE(left, 0);
  int wrong = 0;
  for (int y = 0; y < std::min(expected.height, r.h); ++y)
    for (int x = 0; x < expected.width; ++x)
      wrong += (Shown(left + x, r.y + y) & 0xFF) != expected.coverage[y * expected.width + x];
  EXPECT_EQ(wrong, 0) << GetParam().caption << " drawn from x = " << left;
  EXPECT_EQ(LitColumns(left - 16, left), 0) << "nothing else beside the text";
}

TEST_P(ScoreLabelTest, AShorterScoreClearsTheOverhang) {
  if (text->RenderText(Score().face, Score().pixelSize, "0").coverage.empty())
    GTEST_SKIP() << "no font installed";
  window->SetCaption(Score(), GetParam().caption);
  window->Refresh(Score());
  window->SetCaption(Score(), "00");
  window->Refresh(Score());
  // The widest case reaches 60 pixels past the label's left edge.
  EXPECT_EQ(LitColumns(Score().rect.x - 60, Score().rect.x), 0);
}

// Scores that fit, and the six-digit scores of high levels that are wider than either label.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreLabelTest,
                         ::testing::Values(ScoreCase{0, "00"}, ScoreCase{0, "57000"},
                                           ScoreCase{0, "257000"}, ScoreCase{0, "287080"},
                                           ScoreCase{0, "13107200"}, ScoreCase{1, "99990"},
                                           ScoreCase{1, "287080"}, ScoreCase{1, "1677721600"}),
                         [](const auto& info) {
                           return "lblScore" + std::to_string(info.param.label) + "_" +
                                  info.param.caption;
                         });

// The six digits really are wider than the label, or the cases above would show nothing new.
TEST(ScoreLabelFonts, SixDigitsOutgrowTheOneUpLabel) {
  DisplayPlatform os(std::filesystem::temp_directory_path());
  const std::unique_ptr<platform::Text> text = sdl::CreateTextRenderer();
  os.UseText(text.get());
  presentation::Window window(os);
  const platform::TextImage six =
      text->RenderText(window.lblScore[0].face, window.lblScore[0].pixelSize, "287080");
  if (six.coverage.empty())
    GTEST_SKIP() << "no font installed";
  std::printf("\"287080\" is %d px wide; lblScore(0) is %d px, lblScore(1) %d px\n", six.width,
              window.lblScore[0].rect.w, window.lblScore[1].rect.w);
  EXPECT_GT(six.width, window.lblScore[0].rect.w);
}

}  // namespace
}  // namespace glumpo

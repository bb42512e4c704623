// The score labels drawn with the real fonts: a score wider than its label shows every digit,
// running on over the window beside it (to the left of the right-aligned player scores, to
// both sides of the centred high score), a shorter score clears the overhang, and scores too
// long to keep apart at their size are drawn smaller; the messages over the play field carry a
// dark edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// The three scores of the top row at once, each label in a colour of its own so its columns and
// rows can be told apart: where each figure shows, how tall it stands and where it ends below.
struct RowCase {
  const char* name;
  const char* captions[3];  // 1UP's, the high score, 2UP's
  bool twoPlayers;
  bool fullSize;  // short enough to keep the labels' own size
};
void PrintTo(const RowCase& c, std::ostream* out) {
  *out << c.name;
}

class ScoreRowTest : public ::testing::TestWithParam<RowCase> {
 protected:
  struct Extent {
    int left = -1, right = -1, top = -1, bottom = -1;  // lit columns and rows, inclusive
  };
  ScoreRowTest() : os(std::filesystem::temp_directory_path()), text(sdl::CreateTextRenderer()) {
    os.UseText(text.get());
    window = std::make_unique<presentation::Window>(os.Services());
    labels = {&window->lblScore[0], &window->lblHiscore, &window->lblScore[1]};
  }
  // Shows the row and measures each label's lit pixels; false when no font is installed.
  bool Show(std::array<Extent, 3>& shown) {
    const presentation::Label& score = window->lblHiscore;
    if (text->RenderText(score.face, score.pixelSize, "0").coverage.empty())
      return false;
    window->SetVisible(window->lblScore[1], GetParam().twoPlayers);
    for (int k = 0; k < 3; ++k) {
      window->SetColour(*labels[k], kColours[k]);
      window->SetCaption(*labels[k], GetParam().captions[k]);
    }
    window->InvalidateAll();
    window->PresentPending();
    const Rect row = window->lblScore[0].rect;
    for (int y = row.y; y < row.y + row.h; ++y)
      for (int x = 0; x < os.shown.width; ++x)
        for (int k = 0; k < 3; ++k) {
          if (((os.shown.pixels[y * os.shown.width + x] >> (16 - 8 * k)) & 0xFF) <= 40)
            continue;
          Extent& e = shown[k];
          e.left = e.left < 0 ? x : std::min(e.left, x);
          e.right = std::max(e.right, x);
          e.top = e.top < 0 ? y : std::min(e.top, y);
          e.bottom = std::max(e.bottom, y);
        }
    return true;
  }
  // The lit columns of a text at one size.
  int LitWidth(const presentation::Label& l, int size, const char* caption) const {
    const platform::TextImage t = text->RenderText(l.face, size, caption);
    int left = t.width, right = -1;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        if (t.coverage[y * t.width + x] > 40)
          left = std::min(left, x), right = std::max(right, x);
    return right - left + 1;
  }
  // The sizes at which label k's caption is as wide as it shows (more than one where hinting
  // gives two sizes the same width).
  std::vector<int> SizesShown(int k, const Extent& e) const {
    std::vector<int> sizes;
    for (int size = labels[k]->pixelSize; size >= 8; --size)
      if (LitWidth(*labels[k], size, GetParam().captions[k]) == e.right - e.left + 1)
        sizes.push_back(size);
    return sizes;
  }

  static constexpr std::uint32_t kColours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  DisplayPlatform os;
  std::unique_ptr<platform::Text> text;
  std::unique_ptr<presentation::Window> window;
  std::array<presentation::Label*, 3> labels{};
};

// Every figure whole inside the window, a digit's width (at the size drawn) between neighbours,
// and all of them at one size on one baseline: the full size while they fit so, else smaller.
TEST_P(ScoreRowTest, ScoresKeepADigitApartAndOneSize) {
  const RowCase& c = GetParam();
  std::array<Extent, 3> shown;
  if (!Show(shown))
    GTEST_SKIP() << "no font installed";
  const int count = c.twoPlayers ? 3 : 2;
  // The size every shown score is drawn at: the largest one all their widths agree with.
  int size = 0;
  for (const int candidate : SizesShown(0, shown[0])) {
    bool all = true;
    for (int k = 1; k < count; ++k) {
      const std::vector<int> sizes = SizesShown(k, shown[k]);
      all = all && std::find(sizes.begin(), sizes.end(), candidate) != sizes.end();
    }
    if (all) {
      size = candidate;
      break;
    }
  }
  const presentation::Label& high = window->lblHiscore;
  const int digit = text->RenderText(high.face, std::max(size, 8), "0").width;
  std::printf("%s: columns", c.name);
  for (int k = 0; k < count; ++k)
    std::printf(" %d-%d", shown[k].left, shown[k].right);
  std::printf(", drawn at %d px (the labels' own %d), a digit %d px\n", size, high.pixelSize,
              digit);
  ASSERT_GT(size, 0) << "the scores are not all drawn at one size";
  for (int k = 0; k < count; ++k) {
    ASSERT_GE(shown[k].left, 0) << "label " << k << " shows nothing";
    EXPECT_LT(shown[k].right, os.shown.width - 1) << "label " << k;
    EXPECT_EQ(shown[k].bottom, shown[0].bottom) << "label " << k << ": one baseline";
  }
  EXPECT_GT(shown[0].left, 0) << "1UP's score reaches the window's edge";
  for (int k = 0; k + 1 < count; ++k)
    EXPECT_GE(shown[k + 1].left - shown[k].right - 1, digit) << "labels " << k << " and " << k + 1;
  if (c.fullSize)
    EXPECT_EQ(size, high.pixelSize) << "short enough for the full size";
  else
    EXPECT_LT(size, high.pixelSize) << "too long for the full size";
}

// Seven digits everywhere still fit at the full size; eight in all three places no longer do
// (at full size the high score and 2UP's score would stand 12 px apart, one 16-digit number);
// ten digits in 2UP's place took a smaller size of its own while the other two stayed large.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScoreRowTest,
    ::testing::Values(
        RowCase{"Short", {"1230", "57000", "00"}, true, true},
        RowCase{"SevenDigits", {"8888888", "8888888", "8888888"}, true, true},
        RowCase{"EightDigits", {"13107200", "13107200", "13107200"}, true, false},
        RowCase{"EightDigitsOnePlayer", {"13107200", "13107200", "00"}, false, true},
        RowCase{"TenDigitTwoUp", {"52428800", "1677721600", "1677721600"}, true, false},
        RowCase{"TenDigitsEverywhere", {"2147483647", "2147483647", "2147483647"}, true, false},
        RowCase{"TenDigitsOnePlayer", {"2147483647", "2147483647", "00"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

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

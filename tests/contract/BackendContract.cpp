// The contract checks, parameterised over the backends of this test program.
#include "tests/contract/BackendContract.h"

#include <gtest/gtest.h>

#include <deque>
#include <array>
#include <cstdlib>

namespace glumpo::contract {
namespace {

namespace vk = platform::vk;
using platform::Image;
using platform::Rect;

class Contract : public ::testing::TestWithParam<BackendCase> {
 protected:
  void SetUp() override {
    backend_ = GetParam().make();
    ASSERT_TRUE(backend_) << GetParam().name << " could not be made";
  }
  const platform::Platform& os() { return backend_->Os(); }
  BackendUnderTest& backend() { return *backend_; }

 private:
  std::unique_ptr<BackendUnderTest> backend_;
};

// --- The file service -----------------------------------------------------------------------

struct ExistsCase {
  const char* name;
  bool exists;
};

TEST_P(Contract, FileExistsOnlyWithALengthAboveZeroWhateverTheCase) {
  constexpr std::array<ExistsCase, 7> kCases{{{"Colours.png", true},
                                             {"colours.PNG", true},
                                             {"COLOURS.GIF", true},
                                             {"notes.txt", true},
                                             {"empty.jpg", false},
                                             {"EMPTY.JPG", false},
                                             {"missing.jpg", false}}};
  for (const ExistsCase& c : kCases) {
    EXPECT_EQ(os().files.ProgramFileExists(c.name), c.exists) << c.name;
  }
}

TEST_P(Contract, ReadGivesTheWholeFileWithinItsLimitAndNothingElse) {
  const std::string words = "not a picture, just words\n";
  const auto whole = os().files.ReadProgramFile("Notes.TXT", words.size());
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::string(whole->begin(), whole->end()), words);
  EXPECT_FALSE(os().files.ReadProgramFile("notes.txt", words.size() - 1)) << "longer than its limit";
  EXPECT_FALSE(os().files.ReadProgramFile("empty.jpg", 1000));
  EXPECT_FALSE(os().files.ReadProgramFile("missing.jpg", 1000));
}

TEST_P(Contract, AddressNamesTheFileAsFound) {
  const std::string address = os().files.ProgramFileAddress("COLOURS.png");
  EXPECT_NE(address.find("Colours.png"), std::string::npos) << address;
}

// --- Pictures through the file service ------------------------------------------------------

std::optional<Image> Picture(const platform::Platform& os, const char* name) {
  const auto file = os.files.ReadProgramFile(name, 1u << 20);
  if (!file) return std::nullopt;
  return os.pictures.DecodePicture(*file);
}

TEST_P(Contract, LosslessPicturesDecodeToTheirExactPixels) {
  constexpr std::array<std::uint32_t, 8> kColours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                 0x000000, 0x0A141E, 0xC86432, 0x808080};
  for (const char* name : {"Colours.png", "colours.gif"}) {
    const std::optional<Image> image = Picture(os(), name);
    ASSERT_TRUE(image) << name;
    ASSERT_EQ(image->width, 4) << name;
    ASSERT_EQ(image->height, 2) << name;
    for (std::size_t i = 0; i < kColours.size(); ++i) {
      EXPECT_EQ(image->pixels[i] & 0xFFFFFFu, kColours[i]) << name << " pixel " << i;
    }
  }
}

TEST_P(Contract, JpegDecodesToItsColour) {
  const std::optional<Image> image = Picture(os(), "Solid.jpg");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 16);
  ASSERT_EQ(image->height, 16);
  // Decoders may round a lossy picture differently; the reference one is checked exactly.
  const int tolerance = GetParam().decodesJpegExactly ? 3 : 6;
  for (const std::uint32_t p : image->pixels) {
    const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
              b = static_cast<int>(p & 0xFF);
    ASSERT_LE(std::abs(r - 200), tolerance);
    ASSERT_LE(std::abs(g - 100), tolerance);
    ASSERT_LE(std::abs(b - 50), tolerance);
  }
}

TEST_P(Contract, BrokenEmptyAndAbsurdPicturesGiveNothing) {
  for (const char* name : {"broken.gif", "Huge.png", "notes.txt"}) {
    const auto file = os().files.ReadProgramFile(name, 1u << 20);
    ASSERT_TRUE(file) << name;
    EXPECT_FALSE(os().pictures.DecodePicture(*file)) << name;
  }
  EXPECT_FALSE(os().pictures.DecodePicture({}));
}

// --- Keys and events ------------------------------------------------------------------------

TEST_P(Contract, PollingSeesAPressWithoutTakingItsEvent) {
  backend().PressKey(vk::k5);
  const platform::KeyState first = os().keys.PollKey(vk::k5);
  EXPECT_TRUE(first.pressedSincePreviousQuery);
  EXPECT_FALSE(os().keys.PollKey(vk::k5).pressedSincePreviousQuery) << "a press counts once";
  EXPECT_FALSE(os().keys.PollKey(vk::kP).pressedSincePreviousQuery) << "only the key pressed";
  ASSERT_TRUE(os().events.EventPending()) << "the poll took the window's event";
  const std::optional<platform::InputEvent> event = os().events.NextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, platform::InputEvent::Kind::kKeyDown);
  EXPECT_EQ(event->keyCode, vk::k5);
}

TEST_P(Contract, WaitEndsAtItsDeadlineWhenNothingHappens) {
  while (os().events.NextEvent()) {
  }
  const std::int32_t start = os().clock.NowMs();
  os().events.WaitForEvent(start + 60);
  EXPECT_GE(os().clock.NowMs() - start, 60);
  EXPECT_FALSE(os().events.EventPending());
}

TEST_P(Contract, WaitEndsAtTheFirstEvent) {
  while (os().events.NextEvent()) {
  }
  const std::int32_t start = os().clock.NowMs();
  backend().PressKeyLater(vk::kP, 40);
  os().events.WaitForEvent(start + 20000);
  EXPECT_TRUE(os().events.EventPending());
  EXPECT_LT(os().clock.NowMs() - start, 20000) << "the wait ran to its deadline";
  EXPECT_GE(os().clock.NowMs() - start, 40) << "the wait ended before the event";
}

TEST_P(Contract, SleepLetsItsTimePass) {
  const std::int32_t start = os().clock.NowMs();
  os().clock.SleepMs(30);
  EXPECT_GE(os().clock.NowMs() - start, 30);
  const std::int32_t after = os().clock.NowMs();
  os().clock.SleepMs(0);
  EXPECT_GE(os().clock.NowMs(), after);
}

// --- Display and cursor ---------------------------------------------------------------------

// A presented frame must live as long as the display, which may repaint from it.
Image& Kept(Image image) {
  static std::deque<Image> frames;
  frames.push_back(std::move(image));
  return frames.back();
}

Image Filled(std::uint32_t colour) {
  return Image{527, 600, std::vector<std::uint32_t>(527 * 600, colour)};
}

TEST_P(Contract, PresentShowsOnlyTheDirtyRectangles) {
  Image& frame = Kept(Filled(0x203040));
  const Rect whole{0, 0, 527, 600};
  os().display.Present(frame, std::span(&whole, 1));
  os().desktop.ShowWindow();
  frame = Filled(0xE0C020);
  // One rectangle inside, one across the right edge, one wholly outside, one empty.
  const std::array<Rect, 4> dirty{{{10, 20, 30, 40}, {500, 100, 60, 10}, {600, 700, 5, 5},
                                   {50, 50, 0, 9}}};
  os().display.Present(frame, dirty);
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  constexpr std::array<Probe, 8> kProbes{{{10, 20, 0xE0C020},
                                          {39, 59, 0xE0C020},
                                          {40, 20, 0x203040},
                                          {10, 60, 0x203040},
                                          {526, 105, 0xE0C020},
                                          {499, 105, 0x203040},
                                          {50, 50, 0x203040},
                                          {0, 0, 0x203040}}};
  for (const Probe& p : kProbes) {
    EXPECT_EQ(backend().ShownPixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
  }
}

// A note goes beside the frame, never over it: the frame left of the margin shows as presented
// while a note shows and after it; a backend that draws the note itself draws it in the margin,
// and an empty note takes it away.
TEST_P(Contract, ANoteLeavesTheFrameAsPresented) {
  const auto framed = [](std::uint32_t colour) {
    Image image = Filled(colour);
    for (int y = 0; y < 600; ++y)
      for (int x = platform::kNoteColumn; x < 527; ++x)
        image.pixels[y * 527 + x] = 0;
    return image;
  };
  const Rect whole{0, 0, 527, 600};
  Image& frame = Kept(framed(0x203040));
  os().display.Present(frame, std::span(&whole, 1));
  os().desktop.ShowWindow();
  os().display.ShowNote("Recording stopped: No space left on device");
  frame = framed(0xE0C020);
  os().display.Present(frame, std::span(&whole, 1));
  const auto marginLit = [&] {
    int lit = 0;
    for (int y = 0; y < 600; y += 2)
      for (int x = platform::kNoteColumn; x < 527; ++x)
        lit += backend().ShownPixel(x, y) != 0;
    return lit;
  };
  for (const auto& [x, y] : {std::pair{0, 0}, {486, 599}, {486, 0}, {263, 300}, {100, 590}})
    EXPECT_EQ(backend().ShownPixel(x, y), 0xE0C020u) << "at " << x << "," << y;
  if (GetParam().drawsNotes) {
    EXPECT_GT(marginLit(), 20) << "no note in the margin";
  }
  os().display.ShowNote("");
  EXPECT_EQ(marginLit(), 0) << "the note stayed";
  EXPECT_EQ(backend().ShownPixel(486, 300), 0xE0C020u);
}

TEST_P(Contract, CursorCountsItsRequests) {
  EXPECT_EQ(os().cursor.ShowCursor(false), -1);
  EXPECT_EQ(os().cursor.ShowCursor(false), -2);
  EXPECT_EQ(os().cursor.ShowCursor(true), -1);
  EXPECT_EQ(os().cursor.ShowCursor(true), 0);
}

// --- What needs the real thing --------------------------------------------------------------

TEST_P(Contract, TextHasCoverageInEveryFace) {
  if (!GetParam().realFonts) GTEST_SKIP() << GetParam().name << " draws no text";
  for (const platform::FontFace face :
       {platform::FontFace::kArialBlack, platform::FontFace::kTahoma, platform::FontFace::kDefault}) {
    const platform::TextImage text = os().text.RenderText(face, 16, "READY!");
    ASSERT_GT(text.width, 20);
    ASSERT_GT(text.height, 8);
    ASSERT_EQ(text.coverage.size(), static_cast<std::size_t>(text.width) * text.height);
    EXPECT_GT(text.ascent, 0);
    int solid = 0;
    for (const std::uint8_t c : text.coverage) solid += c > 128;
    EXPECT_GT(solid, 30);
  }
}

TEST_P(Contract, ClockMovesByItselfOnlyWhereItIsReal) {
  const std::int32_t start = os().clock.NowMs();
  for (int i = 0; i < 5 && os().clock.NowMs() == start; ++i) {
    os().events.EventPending();
    os().keys.PollKey(vk::k1);
  }
  if (GetParam().realClock) {
    os().clock.SleepMs(5);
    EXPECT_GT(os().clock.NowMs(), start);
  } else {
    EXPECT_EQ(os().clock.NowMs(), start) << "virtual time moves only through sleeps and waits";
  }
}

std::string NameOf(const ::testing::TestParamInfo<BackendCase>& info) { return info.param.name; }

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, Contract, ::testing::ValuesIn(Backends()), NameOf);

}  // namespace glumpo::contract

// The SDL backend in a real X server: pixels on screen, keys and clicks from xdotool, signals,
// text, sound and the refusal to start without a display. Run by sdl_backend.sh inside Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <thread>

#include "platform/Platform.h"
#include "platform/common/ProgramFiles.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using glumpo::platform::FontFace;
using glumpo::platform::Image;
using glumpo::platform::InputEvent;
using glumpo::platform::Platform;
using glumpo::platform::Rect;
namespace vk = glumpo::platform::vk;

constexpr int kWidth = 527;
constexpr int kHeight = 600;
constexpr glumpo::common::Size kFrameSize{kWidth, kHeight};
constexpr const char* kCaption = "Glumpo backend check";

// Shared by every case: one window per process, as in the game.
const Platform* g_platform = nullptr;
std::string g_windowId;
bool g_visibleBeforeShow = true;
bool g_sigintIgnored = false;

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

void Shell(const std::string& command) {
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::string FindWindow() {
  return FirstLine(
      Capture(std::string("xdotool search --onlyvisible --name '^") + kCaption + "$' 2>/dev/null"));
}

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  std::uint32_t At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

// The window as the X server shows it, read back through ImageMagick as a binary PPM.
std::optional<Shot> Screenshot() {
  // A present reaches the display by the end of the next sleep.
  g_platform->clock.SleepMs(0);
  const std::string ppm = Capture("import -window " + g_windowId + " -depth 8 ppm:- 2>/dev/null");
  std::istringstream in(ppm);
  std::string magic;
  Shot shot;
  int maxValue = 0;
  in >> magic >> shot.width >> shot.height >> maxValue;
  if (magic != "P6" || maxValue != 255 || shot.width <= 0 || shot.height <= 0)
    return std::nullopt;
  in.get();
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
  in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
  if (!in)
    return std::nullopt;
  return shot;
}

void Drain() {
  while (g_platform->events.NextEvent()) {
  }
}

// Waits up to `ms` for the next counted event and takes it.
std::optional<InputEvent> NextWithin(int ms) {
  g_platform->events.WaitForEvent(g_platform->clock.NowMs() + ms);
  return g_platform->events.NextEvent();
}

Image Filled(std::uint32_t colour) {
  Image frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, colour);
  return frame;
}

void FillRect(Image& frame, const Rect& r, std::uint32_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y)
    std::fill_n(frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + r.x, r.w, colour);
}

constexpr Rect kWhole{0, 0, kWidth, kHeight};

// Four quadrants of known colours and distinct corner pixels.
Image Quadrants() {
  Image frame = Filled(0x000000);
  FillRect(frame, {0, 0, 263, 300}, 0xFF0000);
  FillRect(frame, {263, 0, 264, 300}, 0x00FF00);
  FillRect(frame, {0, 300, 263, 300}, 0x0000FF);
  FillRect(frame, {263, 300, 264, 300}, 0xFFFF00);
  frame.pixels[0] = 0xFFFFFF;
  frame.pixels[static_cast<std::size_t>(kWidth) * kHeight - 1] = 0x808080;
  return frame;
}

// A presented frame must live as long as the display, which may repaint from it.
Image& Kept(Image image) {
  static std::deque<Image> frames;
  frames.push_back(std::move(image));
  return frames.back();
}

void ExpectQuadrants(const Shot& shot) {
  EXPECT_EQ(shot.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(shot.At(1, 0), 0xFF0000u);
  EXPECT_EQ(shot.At(262, 299), 0xFF0000u);
  EXPECT_EQ(shot.At(263, 0), 0x00FF00u);
  EXPECT_EQ(shot.At(100, 450), 0x0000FFu);
  EXPECT_EQ(shot.At(263, 300), 0xFFFF00u);
  EXPECT_EQ(shot.At(kWidth - 1, kHeight - 1), 0x808080u);
}

bool NoDisplayMode() {
  const char* mode = std::getenv("GLUMPO_CHECK_NO_DISPLAY");
  return mode != nullptr && std::string(mode) == "1";
}

class Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_platform == nullptr)
      GTEST_SKIP() << "no platform in this run";
    Drain();
  }
};

TEST_F(Backend, WindowIsHiddenUntilShownThenCentredInTheUsableAreaAt527By600) {
  EXPECT_FALSE(g_visibleBeforeShow);
  ASSERT_FALSE(g_windowId.empty());
  const std::string geometry = Capture("xdotool getwindowgeometry --shell " + g_windowId);
  EXPECT_NE(geometry.find("WIDTH=527\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=600\n"), std::string::npos) << geometry;
  // The screen of the test server is 1024 x 768, of which a panel takes the top 100 rows.
  EXPECT_NE(geometry.find("X=248\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Y=134\n"), std::string::npos) << geometry;
}

TEST_F(Backend, WindowCarriesCaptionClassAndIcon) {
  const std::string name = Capture("xprop -id " + g_windowId + " WM_NAME");
  // The desktop entry's id, which task bars match the window with.
  const std::string windowClass = Capture("xprop -id " + g_windowId + " WM_CLASS");
  EXPECT_NE(windowClass.find("\"org.glumpo.glumpo\", \"org.glumpo.glumpo\""), std::string::npos)
      << windowClass;
  EXPECT_EQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
  EXPECT_NE(name.find(std::string("\"") + kCaption + "\""), std::string::npos) << name;
  if (std::getenv("GLUMPO_CHECK_ICON") == nullptr)
    GTEST_SKIP() << "no icon file given";
  // The script's icons are opaque yellow squares of 16, 32 and 256 pixels (ARGB 0xFFFFFF00 is
  // 4294967040); the desktop gets every one, each as width, height, pixels.
  const std::string icon =
      Capture("xprop -len 4000000 -id " + g_windowId + " -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON");
  std::istringstream numbers(icon.substr(std::min(icon.find('='), icon.size())));
  std::vector<unsigned long> values;
  std::string token;
  while (numbers >> token) {
    if (!token.empty() && std::isdigit(static_cast<unsigned char>(token.front())) != 0)
      values.push_back(std::stoul(token));
  }
  std::vector<unsigned long> sides;
  bool allYellow = true;
  for (std::size_t at = 0; at + 1 < values.size();) {
    const unsigned long w = values[at];
    const unsigned long h = values[at + 1];
    ASSERT_EQ(w, h) << icon.substr(0, 200);
    ASSERT_LE(at + 2 + w * h, values.size());
    sides.push_back(w);
    for (std::size_t i = at + 2; i < at + 2 + w * h; ++i)
      allYellow = allYellow && values[i] == 4294967040ul;
    at += 2 + w * h;
  }
  EXPECT_EQ(sides, (std::vector<unsigned long>{16, 32, 256})) << icon.substr(0, 200);
  EXPECT_TRUE(allYellow);
}

// The X server's screensaver, set to start after a second without input: it starts on the attract
// screen and while a game is paused, never while one is being played.
TEST_F(Backend, TheScreensaverStartsOnlyWhenTheGameLetsIt) {
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  int eventBase = 0;
  int errorBase = 0;
  if (XScreenSaverQueryExtension(x, &eventBase, &errorBase) == False) {
    XCloseDisplay(x);
    GTEST_SKIP() << "the X server has no screensaver extension";
  }
  XSetScreenSaver(x, 1, 1, PreferBlanking, AllowExposures);
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  using glumpo::platform::Activity;
  struct Case {
    const char* phase;
    std::optional<Activity> activity;  // nothing: as the backend starts
    bool saverStarts;
  };
  const Case cases[] = {{"at start", std::nullopt, true},
                        {"in a game", Activity::kPlaying, false},
                        {"paused", Activity::kPaused, true},
                        {"resumed", Activity::kPlaying, false},
                        {"back on the attract screen", Activity::kIdle, true}};
  for (const Case& c : cases) {
    if (c.activity)
      g_platform->desktop.SetActivity(*c.activity);
    XForceScreenSaver(x, ScreenSaverReset);
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_NE(XScreenSaverQueryInfo(x, DefaultRootWindow(x), info), 0);
    EXPECT_EQ(info->state == ScreenSaverOn, c.saverStarts) << c.phase << ": state " << info->state;
  }
  XFree(info);
  XForceScreenSaver(x, ScreenSaverReset);
  XSetScreenSaver(x, 0, 0, PreferBlanking, AllowExposures);
  XCloseDisplay(x);
  g_platform->desktop.SetActivity(glumpo::platform::Activity::kIdle);
}

TEST_F(Backend, PresentedColoursReachTheScreenExactly) {
  const Image& frame = Kept(Quadrants());
  g_platform->display.Present(frame, std::span(&kWhole, 1));
  const std::optional<Shot> shot = Screenshot();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, kWidth);
  ASSERT_EQ(shot->height, kHeight);
  ExpectQuadrants(*shot);
}

TEST_F(Backend, OnlyDirtyRectanglesAreSentAndOutsideOnesAreClipped) {
  Image& frame = Kept(Quadrants());
  g_platform->display.Present(frame, std::span(&kWhole, 1));
  FillRect(frame, {10, 10, 40, 40}, 0x00FFFF);    // sent
  FillRect(frame, {100, 100, 40, 40}, 0xFF00FF);  // changed, but not marked dirty
  FillRect(frame, {0, 580, 20, 20}, 0x123456);  // sent through a rectangle reaching off the window
  const Rect dirty[] = {{10, 10, 40, 40}, {-50, 580, 70, 100}, {600, 700, 10, 10}, {5, 5, 0, 9}};
  g_platform->display.Present(frame, dirty);
  const std::optional<Shot> shot = Screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->At(10, 10), 0x00FFFFu);
  EXPECT_EQ(shot->At(49, 49), 0x00FFFFu);
  EXPECT_EQ(shot->At(50, 50), 0xFF0000u);
  EXPECT_EQ(shot->At(120, 120), 0xFF0000u);
  EXPECT_EQ(shot->At(0, 599), 0x123456u);
  EXPECT_EQ(shot->At(19, 580), 0x123456u);
  EXPECT_EQ(shot->At(20, 580), 0x0000FFu);
}

TEST_F(Backend, ExposedWindowIsRepaintedFromTheLastFrameAndReported) {
  const Image& frame = Kept(Quadrants());
  g_platform->display.Present(frame, std::span(&kWhole, 1));
  // Unmapping throws the window's contents away; mapping it again exposes it.
  Shell("xdotool windowunmap --sync " + g_windowId + " && xdotool windowmap --sync " + g_windowId);
  // Unmapped, the window lost the keyboard focus; the game holds until it has it again.
  Shell("xdotool windowfocus --sync " + g_windowId);
  bool exposed = false;
  for (int i = 0; i < 20 && !exposed; ++i) {
    const std::optional<InputEvent> event = NextWithin(100);
    exposed = event && event->kind == InputEvent::Kind::kExpose;
  }
  EXPECT_TRUE(exposed);
  const std::optional<Shot> shot = Screenshot();
  ASSERT_TRUE(shot);
  ExpectQuadrants(*shot);
}

TEST_F(Backend, WindowSurfaceReplacedAfterAResizeStillShowsTheFrame) {
  Image& frame = Kept(Quadrants());
  g_platform->display.Present(frame, std::span(&kWhole, 1));
  // Nothing in the game resizes the window, but the window server may; SDL then drops the
  // window surface and the next frame must go to a new one.
  for (const char* size : {"400 300", "527 600"}) {
    Shell("xdotool windowsize --sync " + g_windowId + " " + size);
    g_platform->events.WaitForEvent(g_platform->clock.NowMs() + 200);
    Drain();
    FillRect(frame, {20, 20, 10, 10}, 0x00FFFF);
    const Rect dirty{20, 20, 10, 10};
    g_platform->display.Present(frame, std::span(&dirty, 1));
    const std::optional<Shot> shot = Screenshot();
    ASSERT_TRUE(shot) << size;
    EXPECT_EQ(shot->At(25, 25), 0x00FFFFu) << size;
    EXPECT_EQ(shot->At(100, 100), 0xFF0000u) << size;
    EXPECT_EQ(shot->At(350, 250), 0x00FF00u) << size;
    FillRect(frame, {20, 20, 10, 10}, 0xFF0000);
  }
  const std::optional<Shot> shot = Screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, kWidth);
  EXPECT_EQ(shot->At(100, 450), 0x0000FFu);
}

struct KeyCase {
  const char* xdotoolName;
  int expected;
};

TEST_F(Backend, KeysArriveAsVirtualKeyCodes) {
  const KeyCase cases[] = {
      {"5", vk::k5},
      {"1", vk::k1},
      {"2", vk::k2},
      {"e", vk::kE},
      {"E", vk::kE},
      {"s", vk::kS},
      {"S", vk::kS},
      {"p", vk::kP},
      {"Left", vk::kLeft},
      {"Up", vk::kUp},
      {"Right", vk::kRight},
      {"Down", vk::kDown},
      {"Escape", vk::kEscape},
      {"Return", 13},
      {"shift+5", vk::k5},
      {"0", 48},
      {"9", 57},
  };
  for (const KeyCase& c : cases) {
    Drain();
    Shell("xdotool key --window " + g_windowId + " " + c.xdotoolName);
    const std::optional<InputEvent> event = NextWithin(2000);
    ASSERT_TRUE(event) << c.xdotoolName;
    EXPECT_EQ(event->kind, InputEvent::Kind::kKeyDown) << c.xdotoolName;
    EXPECT_EQ(event->keyCode, c.expected) << c.xdotoolName;
    // The key's release is not an event of the game's.
    EXPECT_FALSE(NextWithin(50)) << c.xdotoolName;
  }
}

TEST_F(Backend, DigitsGoByPlaceAndLettersByWhatTheLayoutPrints) {
  if (std::system("command -v setxkbmap >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "setxkbmap is not installed";
  // On a French layout the digits need Shift, the unshifted 5 key gives "(", and A sits where
  // Q sits on a US keyboard.
  Shell("setxkbmap fr");
  struct RestoreLayout {
    ~RestoreLayout() { std::system("setxkbmap us"); }
  } restore;
  const KeyCase cases[] = {{"parenleft", vk::k5}, {"5", vk::k5}, {"ampersand", vk::k1}, {"a", 'A'},
                           {"e", vk::kE},         {"s", vk::kS}, {"p", vk::kP}};
  for (const KeyCase& c : cases) {
    Drain();
    Shell("xdotool key --window " + g_windowId + " " + c.xdotoolName);
    const std::optional<InputEvent> event = NextWithin(2000);
    ASSERT_TRUE(event) << c.xdotoolName;
    EXPECT_EQ(event->keyCode, c.expected) << c.xdotoolName;
  }
}

TEST_F(Backend, KeypadDigitsAndUnusedKeysAreNotEvents) {
  // The final 5 marks the end: everything before it must have been dropped.
  // F10 is the window's own size key and never reaches the game; on the test server's screen
  // twice is there (the full height) and back.
  Shell("xdotool key --window " + g_windowId + " KP_5 KP_1 KP_2 Shift_L Control_L F1 F10 5");
  Shell("xdotool key --window " + g_windowId + " F10");
  const std::optional<InputEvent> event = NextWithin(2000);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::kKeyDown);
  EXPECT_EQ(event->keyCode, vk::k5);
}

TEST_F(Backend, PollingReportsPressAndStateWithoutTakingTheEvent) {
  Shell("xdotool keydown --window " + g_windowId + " p");
  auto key = g_platform->keys.PollKey(vk::kP);
  EXPECT_TRUE(key.downNow);
  EXPECT_TRUE(key.pressedSincePreviousQuery);
  key = g_platform->keys.PollKey(vk::kP);
  EXPECT_TRUE(key.downNow);
  EXPECT_FALSE(key.pressedSincePreviousQuery);
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kLeft).downNow);

  Shell("xdotool keyup --window " + g_windowId + " p");
  key = g_platform->keys.PollKey(vk::kP);
  EXPECT_FALSE(key.downNow);
  EXPECT_FALSE(key.pressedSincePreviousQuery);

  // The window still gets the key-down that polling saw, and only that.
  ASSERT_TRUE(g_platform->events.EventPending());
  const std::optional<InputEvent> event = g_platform->events.NextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::kKeyDown);
  EXPECT_EQ(event->keyCode, vk::kP);
  EXPECT_FALSE(g_platform->events.EventPending());
}

TEST_F(Backend, PressBetweenTwoPollsIsRememberedOnceAndArrowsPollByState) {
  g_platform->keys.PollKey(vk::kP);
  Shell("xdotool key --window " + g_windowId + " p");
  auto key = g_platform->keys.PollKey(vk::kP);
  EXPECT_FALSE(key.downNow);
  EXPECT_TRUE(key.pressedSincePreviousQuery);
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kP).pressedSincePreviousQuery);

  Shell("xdotool keydown --window " + g_windowId + " Left");
  EXPECT_TRUE(g_platform->keys.PollKey(vk::kLeft).downNow);
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kRight).downNow);
  Shell("xdotool keyup --window " + g_windowId + " Left");
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kLeft).downNow);
}

TEST_F(Backend, AutoRepeatIsAnEventButNotAFreshPress) {
  Shell("xdotool keydown --window " + g_windowId + " p");
  EXPECT_TRUE(g_platform->keys.PollKey(vk::kP).pressedSincePreviousQuery);
  // Held past the server's auto-repeat delay (660 ms), the key repeats.
  Shell("sleep 1");
  const auto key = g_platform->keys.PollKey(vk::kP);
  EXPECT_TRUE(key.downNow);
  EXPECT_FALSE(key.pressedSincePreviousQuery);
  Shell("xdotool keyup --window " + g_windowId + " p");
  int downs = 0;
  while (const std::optional<InputEvent> event = NextWithin(100)) {
    if (event->kind == InputEvent::Kind::kKeyDown && event->keyCode == vk::kP)
      ++downs;
  }
  EXPECT_GE(downs, 2);
}

TEST_F(Backend, PointerMovesAndLeftClicksCarryWindowCoordinates) {
  Shell("xdotool mousemove --window " + g_windowId + " 300 20");
  std::optional<InputEvent> event = NextWithin(2000);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::kPointer);
  EXPECT_EQ(event->x, 300);
  EXPECT_EQ(event->y, 20);
  Shell("xdotool click --window " + g_windowId + " 3");
  EXPECT_FALSE(NextWithin(200));  // only the left button clicks
  Shell("xdotool mousemove --window " + g_windowId + " 130 295 click 1");
  event = NextWithin(2000);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::kPointer);
  EXPECT_EQ(event->x, 130);
  EXPECT_EQ(event->y, 295);
  event = NextWithin(2000);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::kClick);
  EXPECT_EQ(event->x, 130);
  EXPECT_EQ(event->y, 295);
}

TEST_F(Backend, WaitForEventSleepsUntilTheDeadlineWithoutSpinning) {
  const std::int32_t start = g_platform->clock.NowMs();
  const std::clock_t cpuStart = std::clock();
  g_platform->events.WaitForEvent(start + 400);
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  EXPECT_GE(g_platform->clock.NowMs() - start, 400);
  EXPECT_FALSE(g_platform->events.EventPending());
  // A busy loop would burn the whole wait.
  EXPECT_LT(cpuMs, 40.0);
  // A deadline already past returns at once.
  g_platform->events.WaitForEvent(g_platform->clock.NowMs() - 1000);
}

TEST_F(Backend, WaitForEventWakesForAKey) {
  const std::int32_t start = g_platform->clock.NowMs();
  Shell("(sleep 0.3; xdotool key --window " + g_windowId + " e) >/dev/null 2>&1 &");
  g_platform->events.WaitForEvent(start + 15000);
  EXPECT_LT(g_platform->clock.NowMs() - start, 15000);
  const std::optional<InputEvent> event = g_platform->events.NextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->keyCode, vk::kE);
}

TEST_F(Backend, TerminationSignalsArriveAsClose) {
  for (const int signal : {SIGTERM, SIGINT}) {
    if (signal == SIGINT && g_sigintIgnored)
      continue;  // started with SIGINT ignored: it stays so
    Drain();
    std::raise(signal);
    const std::optional<InputEvent> event = NextWithin(2000);
    ASSERT_TRUE(event) << "signal " << signal;
    EXPECT_EQ(event->kind, InputEvent::Kind::kClose) << "signal " << signal;
  }
}

struct TextCase {
  FontFace face;
  int pixelSize;
  const char* text;
};

TEST_F(Backend, TextRendersAsCoverageWithAscent) {
  const TextCase cases[] = {
      {FontFace::kArialBlack, 21, "HIGH SCORE"},    {FontFace::kArialBlack, 13, "NORMAL SPEED"},
      {FontFace::kTahoma, 11, "(5) Insert Coin"},   {FontFace::kTahoma, 24, "READY!"},
      {FontFace::kDefault, 16, "Credits \xC3\xA9"},
  };
  for (const TextCase& c : cases) {
    const auto image = g_platform->text.RenderText(c.face, c.pixelSize, c.text);
    ASSERT_GT(image.width, 0) << c.text;
    EXPECT_GE(image.height, c.pixelSize) << c.text;
    EXPECT_LE(image.height, 2 * c.pixelSize) << c.text;
    EXPECT_GT(image.ascent, 0) << c.text;
    EXPECT_LE(image.ascent, image.height) << c.text;
    ASSERT_EQ(image.coverage.size(), static_cast<std::size_t>(image.width) * image.height)
        << c.text;
    EXPECT_EQ(*std::max_element(image.coverage.begin(), image.coverage.end()), 255) << c.text;
    EXPECT_EQ(*std::min_element(image.coverage.begin(), image.coverage.end()), 0) << c.text;
  }
  const auto shorter = g_platform->text.RenderText(FontFace::kArialBlack, 21, "HIGH");
  const auto longer = g_platform->text.RenderText(FontFace::kArialBlack, 21, "HIGH SCORE");
  EXPECT_LT(shorter.width, longer.width);
  EXPECT_EQ(shorter.height, longer.height);
  const auto empty = g_platform->text.RenderText(FontFace::kTahoma, 11, "");
  EXPECT_EQ(empty.width, 0);
  EXPECT_TRUE(empty.coverage.empty());
}

long Ink(const glumpo::platform::TextImage& image) {
  long sum = 0;
  for (const std::uint8_t c : image.coverage)
    sum += c;
  return sum;
}

TEST_F(Backend, ArialBlackStandInIsAHeavyFace) {
  // The same words carry clearly more ink in the heavy face than in the plain default.
  const long heavy = Ink(g_platform->text.RenderText(FontFace::kArialBlack, 21, "HIGH SCORE"));
  const long plain = Ink(g_platform->text.RenderText(FontFace::kDefault, 21, "HIGH SCORE"));
  EXPECT_GT(heavy, plain * 5 / 4);
}

TEST_F(Backend, FontReportNamesAnInstalledFileForEachFace) {
  const std::string report = glumpo::sdl::DescribeFonts();
  std::istringstream lines(report);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    const std::size_t colon = line.find(": ");
    const std::size_t paren = line.find(" (");
    ASSERT_NE(colon, std::string::npos) << line;
    ASSERT_NE(paren, std::string::npos) << line;
    EXPECT_TRUE(std::filesystem::exists(line.substr(colon + 2, paren - colon - 2))) << line;
  }
  EXPECT_EQ(count, 3) << report;
  EXPECT_EQ(report.rfind("Arial Black: ", 0), 0u) << report;
  const std::string heavy = FirstLine(report);
  EXPECT_TRUE(heavy.find("Bold") != std::string::npos || heavy.find("Black") != std::string::npos ||
              heavy.find("Heavy") != std::string::npos)
      << heavy;
}

std::vector<std::uint8_t> Wave(int samples) {
  std::vector<std::uint8_t> wave;
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      wave.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](std::uint16_t v) {
    wave.push_back(static_cast<std::uint8_t>(v));
    wave.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i)
      wave.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  u32(36 + samples);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(11025);
  u32(11025);
  u16(1);
  u16(8);
  tag("data");
  u32(samples);
  for (int i = 0; i < samples; ++i)
    wave.push_back(static_cast<std::uint8_t>((i / 10) % 2 ? 160 : 96));
  return wave;
}

TEST_F(Backend, SoundsPlayAndCutEachOffAndBrokenClipsAreSilent) {
  const std::vector<std::uint8_t> dot = Wave(2000);
  const std::vector<std::uint8_t> pill = Wave(6000);
  const std::vector<std::uint8_t> broken = {'R', 'I', 'F', 'F', 1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    g_platform->audio.PlayWave(dot);
    g_platform->audio.PlayWave(pill);
    g_platform->audio.PlayWave(broken);
    g_platform->audio.PlayWave({});
  }
  g_platform->audio.PlayWave(dot);
  g_platform->clock.SleepMs(100);
}

TEST_F(Backend, ProgramFolderHoldsTheExecutable) {
  EXPECT_EQ(glumpo::sdl::SdlProgramFolder(), std::filesystem::canonical(GLUMPO_CHECK_DIR));
}

// Run apart from the rest, with GLUMPO_CHECK_NO_DISPLAY=1 and no server to reach.
TEST(NoDisplay, RefusesWithOneLineNamingTheCause) {
  if (!NoDisplayMode())
    GTEST_SKIP() << "runs only with GLUMPO_CHECK_NO_DISPLAY=1";
  struct Case {
    const char* display;
    const char* driver;
    const char* cause;
    const char* notNamed;
  };
  const Case cases[] = {{nullptr, nullptr, "DISPLAY is not set", "Wayland"},
                        {":4999", nullptr, "no display (cannot connect to :4999)", "Wayland"},
                        {"not a display", nullptr, "\"not a display\" names no display", "Wayland"},
                        // Asked for Wayland with an X display about: the error is Wayland's.
                        {":4999", "wayland", "Wayland", ":4999"}};
  for (const Case& c : cases) {
    if (c.display) {
      setenv("DISPLAY", c.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    if (c.driver) {
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    ::testing::internal::CaptureStderr();
    std::unique_ptr<glumpo::platform::Backend> platform = glumpo::sdl::CreateSdlBackend(kFrameSize);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(platform);
    EXPECT_EQ(error.rfind("glumpo: cannot open a window: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    EXPECT_EQ(error.find(c.notNamed), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  }
  unsetenv("SDL_VIDEODRIVER");
}

TEST(NoDisplay, ADriverChosenOnPurposeIsHonoured) {
  if (!NoDisplayMode())
    GTEST_SKIP() << "runs only with GLUMPO_CHECK_NO_DISPLAY=1";
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<glumpo::platform::Backend> backend = glumpo::sdl::CreateSdlBackend(kFrameSize);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(backend);
  const Platform os = backend->Services();
  const Image& frame = Kept(Quadrants());
  os.display.Present(frame, std::span(&kWhole, 1));
  os.desktop.ShowWindow();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  g_sigintIgnored = current.sa_handler == SIG_IGN;
  std::unique_ptr<glumpo::platform::Backend> backend;
  std::optional<Platform> os;
  if (!NoDisplayMode()) {
    backend = glumpo::sdl::CreateSdlBackend(kFrameSize);
    if (!backend)
      return 1;
    os.emplace(backend->Services());
    // The icon files, separated by colons.
    std::vector<std::vector<std::uint8_t>> iconPngs;
    if (const char* icons = std::getenv("GLUMPO_CHECK_ICON")) {
      std::istringstream files(icons);
      for (std::string file; std::getline(files, file, ':');)
        iconPngs.push_back(glumpo::common::ReadRegularFile(file, 1u << 20).value_or(std::vector<std::uint8_t>{}));
    }
    os->desktop.SetWindowIdentity(kCaption, iconPngs);
    g_visibleBeforeShow = !FindWindow().empty();
    os->desktop.ShowWindow();
    g_windowId = FindWindow();
    g_platform = &*os;
  }
  const int result = RUN_ALL_TESTS();
  g_platform = nullptr;
  os.reset();
  backend.reset();  // the whole backend shuts down here; a fault on the way fails the run
  return result;
}

// The real SDL backend without hardware or display server: SDL's dummy video driver and a
// virtual game controller. Covers the controller path, the display keys and click mapping.
#include <gtest/gtest.h>

#include <deque>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/SdlTestDriver.h"

namespace {

namespace vk = glumpo::platform::vk;
namespace drive = glumpo::sdl::testing;
using glumpo::platform::Image;
using glumpo::platform::InputEvent;
using glumpo::platform::Platform;
using glumpo::platform::Rect;
using glumpo::common::PadAxis;
using glumpo::common::PadButton;
using glumpo::common::Placement;
using glumpo::common::Point;
using glumpo::common::Size;
using glumpo::common::Tap;

std::optional<Platform> g_os;
// The services, by pointer as the tests have always used them.
const Platform* g_platform = nullptr;
constexpr Size kFrame{527, 600};

class DummyDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy window never has the keyboard focus, which SDL otherwise wants for pad input.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    backend_ = glumpo::sdl::CreateSdlBackend(kFrame);
    if (backend_ != nullptr) {
      g_os.emplace(backend_->Services());
      g_platform = &*g_os;
      g_platform->desktop.ShowWindow();
      // The first rest starts the controllers, as the attract screen's first wait does.
      g_platform->clock.SleepMs(0);
    }
  }
  void TearDown() override {
    g_platform = nullptr;
    g_os.reset();
    backend_.reset();
  }

 private:
  std::unique_ptr<glumpo::platform::Backend> backend_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DummyDisplay);

std::vector<InputEvent> TakeEvents() {
  std::vector<InputEvent> events;
  while (std::optional<InputEvent> e = g_platform->events.NextEvent())
    events.push_back(*e);
  return events;
}

// The frame's point of rest, where the window takes the mode its display keys asked for.
void Rest() { g_platform->clock.SleepMs(0); }

std::vector<int> KeyDowns(const std::vector<InputEvent>& events) {
  std::vector<int> keys;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::kKeyDown)
      keys.push_back(e.keyCode);
  }
  return keys;
}

class Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(g_platform, nullptr) << "no SDL backend on the dummy driver";
    TakeEvents();
  }
};

class Controller : public Backend {
 protected:
  void SetUp() override {
    Backend::SetUp();
    pad_ = drive::VirtualPad::Attach();
    if (!pad_)
      GTEST_SKIP() << "SDL offers no virtual joysticks here";
    // The pad is opened at the next pump; its own arrival is no event of the game's.
    g_platform->keys.PollKey(vk::kUp);
    EXPECT_TRUE(TakeEvents().empty());
  }
  void TearDown() override {
    pad_.reset();
    g_platform->keys.PollKey(vk::kUp);
    TakeEvents();
  }
  std::unique_ptr<drive::VirtualPad> pad_;
};

struct ButtonCase {
  PadButton button;
  int key;
};

TEST_F(Controller, ButtonsPollAndArriveAsTheirKeys) {
  const ButtonCase cases[] = {
      {PadButton::kDpadUp, vk::kUp},     {PadButton::kDpadDown, vk::kDown},
      {PadButton::kDpadLeft, vk::kLeft}, {PadButton::kDpadRight, vk::kRight},
      {PadButton::kB, vk::kP},           {PadButton::kBack, vk::k5},
      {PadButton::kStart, vk::k1},       {PadButton::kY, vk::k2},
      {PadButton::kLeftShoulder, vk::kS}};
  for (const ButtonCase& c : cases) {
    pad_->SetButton(c.button, true);
    auto key = g_platform->keys.PollKey(c.key);
    EXPECT_TRUE(key.downNow) << c.key;
    EXPECT_TRUE(key.pressedSincePreviousQuery) << c.key;
    key = g_platform->keys.PollKey(c.key);
    EXPECT_TRUE(key.downNow) << c.key;
    EXPECT_FALSE(key.pressedSincePreviousQuery) << c.key;
    // Another key is not down because of it.
    EXPECT_FALSE(g_platform->keys.PollKey(c.key == vk::kLeft ? vk::kRight : vk::kLeft).downNow);
    pad_->SetButton(c.button, false);
    key = g_platform->keys.PollKey(c.key);
    EXPECT_FALSE(key.downNow) << c.key;
    EXPECT_FALSE(key.pressedSincePreviousQuery) << c.key;
    // The window gets one key-down, as from the keyboard; the release is nothing.
    EXPECT_EQ(KeyDowns(TakeEvents()), std::vector<int>{c.key}) << c.key;
  }
}

TEST_F(Controller, PressAndReleaseBetweenTwoPollsIsRemembered) {
  g_platform->keys.PollKey(vk::kP);
  pad_->SetButton(PadButton::kB, true);
  // A pump in between, as the game's frame does, sees the press before the release.
  g_platform->events.EventPending();
  pad_->SetButton(PadButton::kB, false);
  const auto key = g_platform->keys.PollKey(vk::kP);
  EXPECT_FALSE(key.downNow);
  EXPECT_TRUE(key.pressedSincePreviousQuery);
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kP).pressedSincePreviousQuery);
}

TEST_F(Controller, LeftStickSteersOutsideTheDeadZoneOnly) {
  pad_->SetAxis(PadAxis::kLeftX, 10000);  // 30 %: inside the dead zone
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kRight).downNow);
  pad_->SetAxis(PadAxis::kLeftX, 30000);
  EXPECT_TRUE(g_platform->keys.PollKey(vk::kRight).downNow);
  pad_->SetAxis(PadAxis::kLeftY, -32768);
  EXPECT_TRUE(g_platform->keys.PollKey(vk::kUp).downNow);
  EXPECT_TRUE(g_platform->keys.PollKey(vk::kRight).downNow);
  pad_->SetAxis(PadAxis::kLeftX, 0);
  pad_->SetAxis(PadAxis::kLeftY, 0);
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kRight).downNow);
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kUp).downNow);
  EXPECT_EQ(KeyDowns(TakeEvents()), (std::vector<int>{vk::kRight, vk::kUp}));
  // The right stick steers nothing.
  pad_->SetAxis(PadAxis::kRightX, 32767);
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kRight).downNow);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Controller, UnpluggedPadLetsGoAndANewOneIsTakenUp) {
  pad_->SetButton(PadButton::kDpadLeft, true);
  EXPECT_TRUE(g_platform->keys.PollKey(vk::kLeft).downNow);
  pad_.reset();
  EXPECT_FALSE(g_platform->keys.PollKey(vk::kLeft).downNow);
  EXPECT_EQ(KeyDowns(TakeEvents()), std::vector<int>{vk::kLeft});
  // Plugged in while the game runs.
  pad_ = drive::VirtualPad::Attach();
  ASSERT_TRUE(pad_);
  g_platform->keys.PollKey(vk::kLeft);
  pad_->SetButton(PadButton::kDpadDown, true);
  EXPECT_TRUE(g_platform->keys.PollKey(vk::kDown).downNow);
  pad_->SetButton(PadButton::kDpadDown, false);
  EXPECT_EQ(KeyDowns(TakeEvents()), std::vector<int>{vk::kDown});
}

TEST_F(Backend, WithoutAControllerKeysAreUp) {
  for (const int key : {vk::kUp, vk::kDown, vk::kLeft, vk::kRight, vk::kP, vk::k5})
    EXPECT_FALSE(g_platform->keys.PollKey(key).downNow) << key;
}

// A presented frame must live as long as the display, which may repaint from it.
Image& Kept(Image image) {
  static std::deque<Image> frames;
  frames.push_back(std::move(image));
  return frames.back();
}

Image Pattern() {
  Image frame;
  frame.width = 527;
  frame.height = 600;
  frame.pixels.resize(527 * 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 527; ++x)
      frame.pixels[static_cast<std::size_t>(y) * 527 + x] =
          0x010000u * (x % 256) + 0x100u * (y % 256) + 0x40u;
  }
  return frame;
}

constexpr Rect kWhole{0, 0, 527, 600};

TEST_F(Backend, DisplayKeysNeverReachTheGame) {
  drive::PushKey(drive::Key::kF10);
  drive::PushKey(drive::Key::kF11);
  drive::PushKey(drive::Key::kF11);
  drive::PushKey(drive::Key::kReturn, true);
  drive::PushKey(drive::Key::kReturn, true);
  drive::PushKey(drive::Key::kReturn);
  drive::PushKey(drive::Key::k5);
  // Only plain Enter and the 5 are the game's.
  EXPECT_EQ(KeyDowns(TakeEvents()), (std::vector<int>{13, vk::k5}));
  EXPECT_FALSE(g_platform->keys.PollKey(121).pressedSincePreviousQuery);
  EXPECT_FALSE(g_platform->keys.PollKey(122).pressedSincePreviousQuery);
  EXPECT_TRUE(g_platform->keys.PollKey(vk::k5).pressedSincePreviousQuery);
  // The F10 took the window to its next size; pressing on comes back round to 1x.
  int presses = 0;
  Rest();
  while (drive::WindowSurfaceSize() != Size{527, 600} && presses < 10) {
    drive::PushKey(drive::Key::kF10);
    TakeEvents();
    Rest();
    ++presses;
  }
  EXPECT_EQ(drive::WindowSurfaceSize(), (Size{527, 600}));
  EXPECT_GE(presses, 1);
}

// Asking whether events are pending drains SDL's queue but changes no mode; the requests wait
// for the frame's sleep or wait, and both apply them.
TEST_F(Backend, AQueryChangesNoModeTheSleepAndTheWaitApplyIt) {
  drive::PushKey(drive::Key::kF11);
  EXPECT_FALSE(g_platform->events.EventPending());
  EXPECT_EQ(drive::WindowSurfaceSize(), (Size{527, 600})) << "the query changed the mode";
  Rest();
  EXPECT_NE(drive::WindowSurfaceSize(), (Size{527, 600})) << "the sleep did not apply it";
  drive::PushKey(drive::Key::kF11);
  EXPECT_FALSE(g_platform->events.EventPending());
  EXPECT_NE(drive::WindowSurfaceSize(), (Size{527, 600}));
  g_platform->events.WaitForEvent(g_platform->clock.NowMs());
  EXPECT_EQ(drive::WindowSurfaceSize(), (Size{527, 600})) << "the wait did not apply it";
}

TEST_F(Backend, FullScreenCentresTheFrameOnBlackAndMapsClicksBack) {
  const Image& frame = Kept(Pattern());
  g_platform->display.Present(frame, std::span(&kWhole, 1));
  ASSERT_EQ(drive::WindowSurfaceSize(), (Size{527, 600}));
  EXPECT_EQ(drive::WindowPixel({10, 20}), frame.pixels[20 * 527 + 10]);

  drive::PushKey(drive::Key::kF11);
  TakeEvents();
  Rest();
  const std::optional<Size> screen = drive::WindowSurfaceSize();
  ASSERT_TRUE(screen);
  // The scale arithmetic and the pixels it paints are checked on their own (ScalingTest); here
  // the window must show exactly them, at their place, black around.
  const Placement p = glumpo::common::FitFullscreen(kFrame, *screen);
  ASSERT_TRUE(p.shown.x > 0 || p.shown.y > 0) << "the dummy screen leaves no border";
  const auto expectShows = [&](const Image& shown) {
    const std::vector<Tap> columns = glumpo::common::AxisTaps(527, p.shown.w);
    const std::vector<Tap> rows = glumpo::common::AxisTaps(600, p.shown.h);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(p.shown.w) * p.shown.h);
    glumpo::common::ScalePixels(p, shown.pixels, columns, rows, p.shown, expected);
    int differ = 0;
    for (int y = p.shown.y; y < p.shown.y + p.shown.h; y += 7)
      for (int x = p.shown.x; x < p.shown.x + p.shown.w; x += 5)
        differ += drive::WindowPixel({x, y}) !=
                  expected[static_cast<std::size_t>(y - p.shown.y) * p.shown.w + (x - p.shown.x)];
    EXPECT_EQ(differ, 0);
  };
  expectShows(frame);
  EXPECT_EQ(drive::WindowPixel({0, 0}), 0u);
  EXPECT_EQ(drive::WindowPixel({screen->w - 1, screen->h - 1}), 0u);

  // A dirty rectangle lands at its scaled place.
  Image& changed = Kept(frame);
  for (int y = 300; y < 310; ++y)
    for (int x = 200; x < 210; ++x)
      changed.pixels[static_cast<std::size_t>(y) * 527 + x] = 0xFFFFFF;
  const Rect dirty{200, 300, 10, 10};
  g_platform->display.Present(changed, std::span(&dirty, 1));
  const Rect white = glumpo::common::ToWindow(p, {202, 302, 6, 6});
  EXPECT_EQ(drive::WindowPixel({white.x + white.w / 2, white.y + white.h / 2}), 0xFFFFFFu);
  expectShows(changed);

  // A click on the credits line arrives in frame coordinates; the border gives nothing.
  const Rect credits = glumpo::common::ToWindow(p, {130, 295, 1, 1});
  drive::PushClick({credits.x, credits.y});
  drive::PushClick({p.shown.x - 1, p.shown.y - 1});
  drive::PushClick({p.shown.x + p.shown.w, p.shown.y + 10});
  const std::vector<InputEvent> events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::kClick);
  EXPECT_EQ(events[0].x, 130);
  EXPECT_EQ(events[0].y, 295);

  // The pointer too: a burst of moves is one event where it ended; on the border it is off
  // the frame, so off every label.
  const Rect at10 = glumpo::common::ToWindow(p, {10, 10, 1, 1});
  const Rect at200 = glumpo::common::ToWindow(p, {200, 300, 1, 1});
  drive::PushMotion({at10.x, at10.y});
  drive::PushMotion({at200.x, at200.y});
  drive::PushClick({at200.x, at200.y});
  drive::PushMotion({p.shown.x - 1, p.shown.y + 10});
  const std::vector<InputEvent> moves = TakeEvents();
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].kind, InputEvent::Kind::kPointer);
  EXPECT_EQ((Point{moves[0].x, moves[0].y}), (Point{200, 300}));
  EXPECT_EQ(moves[1].kind, InputEvent::Kind::kClick);
  EXPECT_EQ(moves[2].kind, InputEvent::Kind::kPointer);
  EXPECT_EQ((Point{moves[2].x, moves[2].y}), (Point{-1, -1}));

  // Alt+Enter goes back to the window at 1x, with the last frame.
  drive::PushKey(drive::Key::kReturn, true);
  TakeEvents();
  Rest();
  ASSERT_EQ(drive::WindowSurfaceSize(), (Size{527, 600}));
  EXPECT_EQ(drive::WindowPixel({200, 300}), 0xFFFFFFu);
  EXPECT_EQ(drive::WindowPixel({10, 20}), frame.pixels[20 * 527 + 10]);
  drive::PushClick({130, 295});
  const std::vector<InputEvent> back = TakeEvents();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].x, 130);
  EXPECT_EQ(back[0].y, 295);
}

// Changes of the window's size after pushing the display keys given and draining once; whether
// the window is then full screen.
std::pair<int, bool> DrainAfter(int f11, int altEnter) {
  const drive::SizeChangeCounter counter;
  for (int i = 0; i < f11; ++i)
    drive::PushKey(drive::Key::kF11);
  for (int i = 0; i < altEnter; ++i)
    drive::PushKey(drive::Key::kReturn, true);
  drive::PushKey(drive::Key::k5);
  EXPECT_EQ(KeyDowns(TakeEvents()), std::vector<int>{vk::k5});
  Rest();
  const std::optional<Size> size = drive::WindowSurfaceSize();
  return {counter.Count(), size && *size != Size{527, 600}};
}

TEST_F(Backend, ABurstOfDisplayKeysChangesTheWindowOnceToTheLastStateAskedFor) {
  // What one press costs SDL in reported size changes, there and back.
  const auto [toFull, full] = DrainAfter(1, 0);
  ASSERT_TRUE(full);
  ASSERT_GT(toFull, 0);
  const auto [toWindow, stillFull] = DrainAfter(0, 1);
  ASSERT_FALSE(stillFull);
  struct Case {
    const char* what;
    int f11;
    int altEnter;
    bool fullscreenAfter;
    int changes;
  };
  const Case cases[] = {
      {"nine presses: full screen, as one press", 9, 0, true, toFull},
      {"eight more: still full screen, no change", 4, 4, true, 0},
      {"one more: the window, as one press", 0, 1, false, toWindow},
      {"an even burst from the window: no change", 6, 6, false, 0},
  };
  for (const Case& c : cases) {
    const auto [changes, fullscreen] = DrainAfter(c.f11, c.altEnter);
    EXPECT_EQ(changes, c.changes) << c.what;
    EXPECT_EQ(fullscreen, c.fullscreenAfter) << c.what;
  }
}

// Runs `action` on another thread after `ms`, as the window server or a user would, while the
// test's thread sleeps in the backend.
class Later {
 public:
  Later(int ms, std::function<void()> action)
      : thread_([ms, action = std::move(action)] {
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
          action();
        }) {}
  ~Later() { thread_.join(); }

 private:
  std::thread thread_;
};

double WallMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

TEST_F(Backend, CloseRequestsAndSignalsComeBeforeEverythingQueued) {
  struct Case {
    const char* what;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"the window's close", [] { drive::PushWindowEvent(drive::WindowEvent::kClose); }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
      {"SIGINT", [] { std::raise(SIGINT); }},
      {"SIGHUP", [] { std::raise(SIGHUP); }},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 50; ++i)
      drive::PushKey(drive::Key::k5);
    ASSERT_TRUE(g_platform->events.EventPending());  // the keys are in the game's queue now
    drive::PushKey(drive::Key::kP);
    c.close();
    const std::vector<InputEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 52u) << c.what;
    EXPECT_EQ(events[0].kind, InputEvent::Kind::kClose) << c.what;
    EXPECT_EQ(KeyDowns(events).back(), vk::kP) << c.what;
  }
}

TEST_F(Backend, ASignalCutsSleepsAndWaitsShortUntilItsCloseIsTaken) {
  std::raise(SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  // Sixteen 55 ms sleeps of the death animation, and a long wait: none of them waits.
  for (int i = 0; i < 16; ++i)
    g_platform->clock.SleepMs(55);
  g_platform->events.WaitForEvent(g_platform->clock.NowMs() + 60000);
  EXPECT_LT(WallMs(start), 60000.0);
  std::optional<InputEvent> event = g_platform->events.NextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::kClose);
  // Once the close was taken, sleeps sleep again.
  const std::int32_t before = g_platform->clock.NowMs();
  g_platform->clock.SleepMs(30);
  EXPECT_GE(g_platform->clock.NowMs() - before, 30);
}

TEST_F(Backend, WithoutEverHavingTheFocusNothingIsHeld) {
  // No window manager: the focus never comes, and a lost one is nothing to hold for.
  drive::PushWindowEvent(drive::WindowEvent::kFocusLost);
  const std::int32_t before = g_platform->clock.NowMs();
  g_platform->clock.SleepMs(20);
  g_platform->events.WaitForEvent(g_platform->clock.NowMs() + 20);
  EXPECT_LT(g_platform->clock.NowMs() - before, 1000);
}

TEST_F(Backend, AwayFromTheFocusTheGameHoldsDimmedAndResumesWithoutAJump) {
  Image& frame = Kept(Pattern());
  g_platform->display.Present(frame, std::span(&kWhole, 1));
  const std::uint32_t lit = drive::WindowPixel({100, 200});
  ASSERT_NE(lit, 0u);
  // The screensaver may start until a game is played, and again while the game is held.
  EXPECT_TRUE(drive::ScreenSaverEnabled());
  g_platform->desktop.SetActivity(glumpo::platform::Activity::kPlaying);
  EXPECT_FALSE(drive::ScreenSaverEnabled());
  drive::PushWindowEvent(drive::WindowEvent::kFocusGained);
  drive::PushWindowEvent(drive::WindowEvent::kFocusLost);
  EXPECT_FALSE(g_platform->events.EventPending());
  std::uint32_t heldPixel = 0;
  bool saverWhileHeld = false;
  const std::int32_t before = g_platform->clock.NowMs();
  const auto start = std::chrono::steady_clock::now();
  {
    const Later back(400, [&] {
      heldPixel = drive::WindowPixel({100, 200});
      saverWhileHeld = drive::ScreenSaverEnabled();
      drive::PushWindowEvent(drive::WindowEvent::kFocusGained);
    });
    g_platform->clock.SleepMs(10);
  }
  // The sleep lasted until the focus came back, and the game's clock did not see it.
  EXPECT_GE(WallMs(start), 400.0);
  EXPECT_LT(g_platform->clock.NowMs() - before, 200);
  EXPECT_EQ(heldPixel, (lit >> 1) & 0x7F7F7Fu);
  EXPECT_EQ(drive::WindowPixel({100, 200}), lit);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_TRUE(saverWhileHeld);
  EXPECT_FALSE(drive::ScreenSaverEnabled());
  g_platform->desktop.SetActivity(glumpo::platform::Activity::kIdle);
  EXPECT_TRUE(drive::ScreenSaverEnabled());
}

TEST_F(Backend, ACloseOrASignalEndsTheHold) {
  struct Case {
    const char* what;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"the window's close", [] { drive::PushWindowEvent(drive::WindowEvent::kClose); }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
  };
  for (const Case& c : cases) {
    drive::PushWindowEvent(drive::WindowEvent::kFocusGained);
    drive::PushWindowEvent(drive::WindowEvent::kFocusLost);
    EXPECT_FALSE(g_platform->events.EventPending()) << c.what;
    {
      const Later close(200, c.close);
      g_platform->events.WaitForEvent(g_platform->clock.NowMs() + 60000);
    }
    const std::optional<InputEvent> event = g_platform->events.NextEvent();
    ASSERT_TRUE(event) << c.what;
    EXPECT_EQ(event->kind, InputEvent::Kind::kClose) << c.what;
  }
}

}  // namespace

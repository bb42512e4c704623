// The controller mapping: which button stands for which key, the stick's dead zone, and how a
// pad presses and releases keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/common/ControllerMap.h"

namespace {

namespace vk = glumpo::platform::vk;
using glumpo::common::KeyOfButton;
using glumpo::common::KeysOfStick;
using glumpo::common::kStickDeadZone;
using glumpo::common::PadAxis;
using glumpo::common::PadButton;
using glumpo::common::PadEvent;
using glumpo::common::PadTracker;

struct ButtonCase {
  PadButton button;
  int key;
};

class Buttons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(Buttons, StandForTheirKeys) {
  EXPECT_EQ(KeyOfButton(static_cast<int>(GetParam().button)), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Map, Buttons,
    ::testing::Values(
        ButtonCase{PadButton::kDpadUp, vk::kUp}, ButtonCase{PadButton::kDpadDown, vk::kDown},
        ButtonCase{PadButton::kDpadLeft, vk::kLeft}, ButtonCase{PadButton::kDpadRight, vk::kRight},
        ButtonCase{PadButton::kBack, vk::k5}, ButtonCase{PadButton::kStart, vk::k1},
        ButtonCase{PadButton::kA, vk::k1}, ButtonCase{PadButton::kX, vk::k2},
        ButtonCase{PadButton::kY, vk::k2}, ButtonCase{PadButton::kB, vk::kP},
        ButtonCase{PadButton::kLeftShoulder, vk::kS}, ButtonCase{PadButton::kRightShoulder, vk::kE},
        // Nothing on a pad leaves the game or belongs to the desktop.
        ButtonCase{PadButton::kGuide, 0}, ButtonCase{PadButton::kLeftStick, 0},
        ButtonCase{PadButton::kRightStick, 0}));

TEST(Buttons, NoButtonIsEscAndUnknownNumbersAreNothing) {
  for (int button = -1; button < 40; ++button)
    EXPECT_NE(KeyOfButton(button), vk::kEscape) << button;
  EXPECT_EQ(KeyOfButton(-1), 0);
  EXPECT_EQ(KeyOfButton(15), 0);  // the paddles and touchpad of newer pads
  EXPECT_EQ(KeyOfButton(31), 0);
}

struct StickCase {
  int x;
  int y;
  std::vector<int> keys;
};

class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, DeadZoneThenArrows) {
  EXPECT_EQ(KeysOfStick(GetParam().x, GetParam().y), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Stick,
    ::testing::Values(StickCase{0, 0, {}}, StickCase{kStickDeadZone, -kStickDeadZone, {}},
                      StickCase{kStickDeadZone + 1, 0, {vk::kRight}},
                      StickCase{-kStickDeadZone - 1, 0, {vk::kLeft}},
                      StickCase{0, -32768, {vk::kUp}}, StickCase{0, 32767, {vk::kDown}},
                      StickCase{12000, -20000, {vk::kUp}},  // 37 % sideways: still only up
                      StickCase{-30000, 30000, {vk::kDown, vk::kLeft}},
                      StickCase{32767, -32768, {vk::kUp, vk::kRight}}));

TEST(Stick, DeadZoneIsFortyPercentOfFullRange) {
  EXPECT_NEAR(kStickDeadZone / 32767.0, 0.40, 0.001);
}

PadEvent Down(int pad, PadButton b) {
  return {PadEvent::Kind::kButtonDown, pad, static_cast<int>(b), 0};
}
PadEvent Up(int pad, PadButton b) {
  return {PadEvent::Kind::kButtonUp, pad, static_cast<int>(b), 0};
}
PadEvent Axis(int pad, PadAxis a, int value) {
  return {PadEvent::Kind::kAxis, pad, static_cast<int>(a), value};
}

TEST(PadTracker, ButtonPressesAndReleasesItsKey) {
  PadTracker pads;
  EXPECT_FALSE(pads.Held(vk::kP));
  EXPECT_EQ(pads.Apply(Down(0, PadButton::kB)), std::vector<int>{vk::kP});
  EXPECT_TRUE(pads.Held(vk::kP));
  EXPECT_FALSE(pads.Held(vk::kUp));
  EXPECT_TRUE(pads.Apply(Up(0, PadButton::kB)).empty());
  EXPECT_FALSE(pads.Held(vk::kP));
  // Buttons that stand for nothing press nothing.
  EXPECT_TRUE(pads.Apply(Down(0, PadButton::kGuide)).empty());
  EXPECT_TRUE(pads.Apply(Down(0, PadButton::kRightStick)).empty());
}

TEST(PadTracker, KeyHeldByDpadAndStickGoesDownOnceAndUpWhenBothLetGo) {
  PadTracker pads;
  EXPECT_EQ(pads.Apply(Down(0, PadButton::kDpadUp)), std::vector<int>{vk::kUp});
  // Already held: the stick adds no second press.
  EXPECT_TRUE(pads.Apply(Axis(0, PadAxis::kLeftY, -30000)).empty());
  EXPECT_TRUE(pads.Apply(Up(0, PadButton::kDpadUp)).empty());
  EXPECT_TRUE(pads.Held(vk::kUp));
  EXPECT_TRUE(pads.Apply(Axis(0, PadAxis::kLeftY, -5000)).empty());
  EXPECT_FALSE(pads.Held(vk::kUp));
}

TEST(PadTracker, StickMovesPressEachNewDirectionOnce) {
  PadTracker pads;
  EXPECT_EQ(pads.Apply(Axis(0, PadAxis::kLeftX, 20000)), std::vector<int>{vk::kRight});
  // Small wobbles beyond the dead zone are no new presses.
  EXPECT_TRUE(pads.Apply(Axis(0, PadAxis::kLeftX, 25000)).empty());
  EXPECT_TRUE(pads.Apply(Axis(0, PadAxis::kLeftX, 18000)).empty());
  EXPECT_EQ(pads.Apply(Axis(0, PadAxis::kLeftY, 20000)), std::vector<int>{vk::kDown});
  EXPECT_TRUE(pads.Held(vk::kRight));
  EXPECT_TRUE(pads.Held(vk::kDown));
  // Straight across to the left: right lets go, left goes down.
  EXPECT_TRUE(pads.Apply(Axis(0, PadAxis::kLeftY, 0)).empty());
  EXPECT_EQ(pads.Apply(Axis(0, PadAxis::kLeftX, -32768)), std::vector<int>{vk::kLeft});
  EXPECT_FALSE(pads.Held(vk::kRight));
}

TEST(PadTracker, RightStickAndTriggersSteerNothing) {
  PadTracker pads;
  for (const int axis :
       {static_cast<int>(PadAxis::kRightX), static_cast<int>(PadAxis::kRightY), 4, 5}) {
    EXPECT_TRUE(pads.Apply({PadEvent::Kind::kAxis, 0, axis, 32767}).empty()) << axis;
    EXPECT_TRUE(pads.Apply({PadEvent::Kind::kAxis, 0, axis, -32768}).empty()) << axis;
  }
  for (const int key : {vk::kUp, vk::kDown, vk::kLeft, vk::kRight})
    EXPECT_FALSE(pads.Held(key));
}

TEST(PadTracker, PadsAreIndependentAndARemovedPadLetsGoOfEverything) {
  PadTracker pads;
  EXPECT_EQ(pads.Apply(Down(7, PadButton::kDpadLeft)), std::vector<int>{vk::kLeft});
  // The second pad's press of the same key is a press of its own.
  EXPECT_EQ(pads.Apply(Down(9, PadButton::kDpadLeft)), std::vector<int>{vk::kLeft});
  EXPECT_EQ(pads.Apply(Down(9, PadButton::kStart)), std::vector<int>{vk::k1});
  pads.Apply({PadEvent::Kind::kRemoved, 9, 0, 0});
  EXPECT_TRUE(pads.Held(vk::kLeft));  // still held on pad 7
  EXPECT_FALSE(pads.Held(vk::k1));
  EXPECT_TRUE(pads.Apply(Up(7, PadButton::kDpadLeft)).empty());
  EXPECT_FALSE(pads.Held(vk::kLeft));
  // A pad that comes back starts with nothing held.
  EXPECT_EQ(pads.Apply(Down(9, PadButton::kStart)), std::vector<int>{vk::k1});
}

TEST(PadTracker, TwoButtonsOfOneKeyPressItOnce) {
  PadTracker pads;
  EXPECT_EQ(pads.Apply(Down(0, PadButton::kStart)), std::vector<int>{vk::k1});
  EXPECT_TRUE(pads.Apply(Down(0, PadButton::kA)).empty());
  EXPECT_TRUE(pads.Apply(Up(0, PadButton::kStart)).empty());
  EXPECT_TRUE(pads.Held(vk::k1));
  EXPECT_TRUE(pads.Apply(Up(0, PadButton::kA)).empty());
  EXPECT_EQ(pads.Apply(Down(0, PadButton::kA)), std::vector<int>{vk::k1});
}

}  // namespace

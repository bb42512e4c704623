// The browser's standard gamepad buttons press the keys the desktop's pad buttons press.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Platform.h"
#include "platform/web/StandardPad.h"

namespace glumpo::web {
namespace {

namespace vk = platform::vk;

struct ButtonCase {
  int standard;  // index in the Gamepad API's standard mapping
  int key;       // the virtual key it must press, 0 for none
};

class StandardButton : public testing::TestWithParam<ButtonCase> {};

TEST_P(StandardButton, PressesTheDesktopsKey) {
  const ButtonCase c = GetParam();
  const std::optional<common::PadButton> button = PadButtonOfStandard(c.standard);
  const int key = button ? common::KeyOfButton(static_cast<int>(*button)) : 0;
  EXPECT_EQ(key, c.key) << "standard button " << c.standard;
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StandardButton,
    testing::Values(ButtonCase{0, vk::k1}, ButtonCase{1, vk::kP}, ButtonCase{2, vk::k2},
                    ButtonCase{3, vk::k2}, ButtonCase{4, vk::kS}, ButtonCase{5, vk::kE},
                    ButtonCase{6, 0}, ButtonCase{7, 0}, ButtonCase{8, vk::k5},
                    ButtonCase{9, vk::k1}, ButtonCase{10, 0}, ButtonCase{12, vk::kUp},
                    ButtonCase{13, vk::kDown}, ButtonCase{14, vk::kLeft},
                    ButtonCase{15, vk::kRight}, ButtonCase{16, 0}, ButtonCase{17, 0},
                    ButtonCase{-1, 0}));

TEST(StandardStick, ScalesToTheSharedRangeAndDeadZone) {
  EXPECT_EQ(StickValue(-1.0), -32767);
  EXPECT_EQ(StickValue(1.0), 32767);
  EXPECT_EQ(StickValue(0.0), 0);
  EXPECT_EQ(StickValue(7.5), 32767);  // out of range: clamped
  EXPECT_EQ(StickValue(std::nan("")), 0);
  // 40 % of the way is the shared dead zone: just inside it holds nothing, just past it holds.
  EXPECT_TRUE(common::KeysOfStick(StickValue(0.39), 0).empty());
  EXPECT_EQ(common::KeysOfStick(StickValue(0.41), 0), std::vector<int>{vk::kRight});
  EXPECT_EQ(common::KeysOfStick(0, StickValue(-0.9)), std::vector<int>{vk::kUp});
}

}  // namespace
}  // namespace glumpo::web

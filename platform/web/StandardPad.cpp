// The Gamepad API's standard mapping: 0-3 the face buttons (bottom, right, left, top), 4-5 the
// shoulders, 6-7 the triggers, 8 back, 9 start, 10-11 the stick presses, 12-15 the D-pad (up,
// down, left, right), 16 the middle button.
#include "platform/web/StandardPad.h"

#include <array>
#include <cmath>
#include <utility>

namespace glumpo::web {
namespace {

using common::PadButton;

constexpr std::array<std::pair<int, PadButton>, 15> kStandard{{
    {0, PadButton::kA},
    {1, PadButton::kB},
    {2, PadButton::kX},
    {3, PadButton::kY},
    {4, PadButton::kLeftShoulder},
    {5, PadButton::kRightShoulder},
    {8, PadButton::kBack},
    {9, PadButton::kStart},
    {10, PadButton::kLeftStick},
    {11, PadButton::kRightStick},
    {12, PadButton::kDpadUp},
    {13, PadButton::kDpadDown},
    {14, PadButton::kDpadLeft},
    {15, PadButton::kDpadRight},
    {16, PadButton::kGuide},
}};

}  // namespace

std::optional<PadButton> PadButtonOfStandard(int standardIndex) {
  for (const auto& [index, button] : kStandard) {
    if (index == standardIndex)
      return button;
  }
  return std::nullopt;
}

int StickValue(double axis) {
  if (!std::isfinite(axis))
    return 0;
  const double clamped = axis < -1.0 ? -1.0 : axis > 1.0 ? 1.0 : axis;
  return static_cast<int>(std::lround(clamped * 32767.0));
}

}  // namespace glumpo::web

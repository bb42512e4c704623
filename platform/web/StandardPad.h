// The browser's standard gamepad layout in the shared controller map's terms, so that a pad in
// the browser presses the same keys as on the desktop.
#pragma once

#include <optional>

#include "platform/common/ControllerMap.h"

namespace glumpo::web {

// The shared button that a button of the Gamepad API's "standard" mapping is; nothing for the
// triggers and buttons the shared map does not know.
std::optional<common::PadButton> PadButtonOfStandard(int standardIndex);

// A stick axis of the Gamepad API (-1 .. 1, y growing downwards) on the shared map's scale.
int StickValue(double axis);

}  // namespace glumpo::web

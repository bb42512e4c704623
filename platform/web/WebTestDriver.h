// Drives the web backend from a test program running in the page: key presses as the page's
// listeners receive them, the pixels the canvas shows, and the program's end told to the page.
// Used only by tests (the backend contract in Chromium).
#pragma once

#include <cstdint>

namespace glumpo::web::testing {

// A key-down event on the page's window with the key's code and character, now or `ms` from now.
void PressKey(int keyCode);
void PressKeyLater(int keyCode, int ms);
// The canvas pixel at a frame point, as 0xRRGGBB, at the page's next animation frame.
std::uint32_t CanvasPixel(int x, int y);
// Leaves the test program's exit status where the page's driver looks for it.
void ReportExit(int status);

}  // namespace glumpo::web::testing

// The backend contract: what every backend promises the game, checked the same way on each.
// A backend joins by giving the suite a maker of its BackendUnderTest (see Backends()).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace glumpo::contract {

// One backend with the few things a test needs that the game itself never asks for.
class BackendUnderTest {
 public:
  virtual ~BackendUnderTest() = default;
  virtual const platform::Platform& Os() = 0;
  // A real press of the key (a key-down event as the keyboard reports it), now or `ms` from now
  // while the caller waits.
  virtual void PressKey(int keyCode) = 0;
  virtual void PressKeyLater(int keyCode, int ms) = 0;
  // The pixel the display shows at a point of the frame, as 0xRRGGBB.
  virtual std::uint32_t ShownPixel(int x, int y) = 0;
};

struct BackendCase {
  std::string name;
  std::function<std::unique_ptr<BackendUnderTest>()> make;
  bool realClock = false;  // its time passes by itself
  bool realFonts = false;  // it draws text with the game's fonts
  bool decodesJpegExactly = false;  // its JPEG decoder is the reference one (libjpeg)
  bool drawsNotes = false;  // it draws a note into the pixels ShownPixel reads (not beside them)
};

inline void PrintTo(const BackendCase& c, std::ostream* out) { *out << c.name; }

// The backends this test program checks; each program that runs the suite defines it. Their
// program folder holds the files of tests/contract/files (see the CMake file), and nothing else
// of the same names.
std::vector<BackendCase> Backends();

}  // namespace glumpo::contract

// Game-controller buttons and the left stick as the keys they stand for, and a record of what
// each pad holds so that a pad presses and releases keys as a keyboard does.
#pragma once

#include <cstdint>
#include <vector>

namespace glumpo::common {

// The buttons of a game controller, numbered as SDL numbers them (the SDL backend checks that).
enum class PadButton : int {
  kA = 0,
  kB = 1,
  kX = 2,
  kY = 3,
  kBack = 4,
  kGuide = 5,
  kStart = 6,
  kLeftStick = 7,
  kRightStick = 8,
  kLeftShoulder = 9,
  kRightShoulder = 10,
  kDpadUp = 11,
  kDpadDown = 12,
  kDpadLeft = 13,
  kDpadRight = 14,
};

// The axes as SDL numbers them; only the left stick steers.
enum class PadAxis : int { kLeftX = 0, kLeftY = 1, kRightX = 2, kRightY = 3 };

// A stick has to leave the middle by this much (40 % of full range) before it counts.
inline constexpr int kStickDeadZone = 13107;

// The virtual-key code a button stands for, or 0 for a button that does nothing.
int KeyOfButton(int button);

// The arrow keys a left stick at (x, y) holds (SDL's y grows downwards): none, one, or two on a
// diagonal.
std::vector<int> KeysOfStick(int x, int y);

// What one pad reported, in SDL-free terms.
struct PadEvent {
  enum class Kind { kButtonDown, kButtonUp, kAxis, kRemoved };
  Kind kind = Kind::kButtonDown;
  std::int32_t pad = 0;  // the controller's instance id
  int code = 0;          // button or axis number
  int value = 0;         // axis position, -32768 .. 32767
};

// Follows every pad's buttons and stick. A key counts as held while any button or stick
// direction of some pad that stands for it is held.
class PadTracker {
 public:
  // Takes one event and returns the keys it took from released to held on its pad.
  std::vector<int> Apply(const PadEvent& event);
  bool Held(int keyCode) const;

 private:
  struct Pad {
    std::int32_t id = 0;
    std::uint32_t buttons = 0;  // bit n: button n held
    int x = 0;
    int y = 0;
  };
  static std::vector<int> KeysOf(const Pad& pad);
  Pad& PadOf(std::int32_t id);

  std::vector<Pad> pads_;
};

}  // namespace glumpo::common

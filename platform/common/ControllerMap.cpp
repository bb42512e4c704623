// The controller mapping: D-pad and left stick steer, Back inserts a coin, Start and A start one
// player, X and Y two, B pauses, the shoulder buttons switch speed and look.
#include "platform/common/ControllerMap.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Platform.h"

namespace glumpo::common {
namespace {

namespace vk = platform::vk;

// Guide is left alone: the desktop often claims it. Nothing on a pad leaves the game.
constexpr std::array<std::pair<PadButton, int>, 12> kButtons{{
    {PadButton::kDpadUp, vk::kUp},
    {PadButton::kDpadDown, vk::kDown},
    {PadButton::kDpadLeft, vk::kLeft},
    {PadButton::kDpadRight, vk::kRight},
    {PadButton::kBack, vk::k5},
    {PadButton::kStart, vk::k1},
    {PadButton::kA, vk::k1},
    {PadButton::kX, vk::k2},
    {PadButton::kY, vk::k2},
    {PadButton::kB, vk::kP},
    {PadButton::kLeftShoulder, vk::kS},
    {PadButton::kRightShoulder, vk::kE},
}};

}  // namespace

int KeyOfButton(int button) {
  for (const auto& [b, key] : kButtons) {
    if (static_cast<int>(b) == button)
      return key;
  }
  return 0;
}

std::vector<int> KeysOfStick(int x, int y) {
  std::vector<int> keys;
  if (y < -kStickDeadZone)
    keys.push_back(vk::kUp);
  if (y > kStickDeadZone)
    keys.push_back(vk::kDown);
  if (x < -kStickDeadZone)
    keys.push_back(vk::kLeft);
  if (x > kStickDeadZone)
    keys.push_back(vk::kRight);
  return keys;
}

std::vector<int> PadTracker::KeysOf(const Pad& pad) {
  std::vector<int> keys = KeysOfStick(pad.x, pad.y);
  for (int button = 0; button < 32; ++button) {
    if ((pad.buttons >> button & 1u) == 0)
      continue;
    const int key = KeyOfButton(button);
    if (key != 0 && std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(key);
  }
  return keys;
}

PadTracker::Pad& PadTracker::PadOf(std::int32_t id) {
  for (Pad& pad : pads_) {
    if (pad.id == id)
      return pad;
  }
  pads_.push_back(Pad{id, 0, 0, 0});
  return pads_.back();
}

std::vector<int> PadTracker::Apply(const PadEvent& event) {
  if (event.kind == PadEvent::Kind::kRemoved) {
    std::erase_if(pads_, [&](const Pad& pad) { return pad.id == event.pad; });
    return {};
  }
  Pad& pad = PadOf(event.pad);
  const std::vector<int> before = KeysOf(pad);
  const bool knownButton = event.code >= 0 && event.code < 32;
  switch (event.kind) {
    case PadEvent::Kind::kButtonDown:
      if (knownButton)
        pad.buttons |= 1u << event.code;
      break;
    case PadEvent::Kind::kButtonUp:
      if (knownButton)
        pad.buttons &= ~(1u << event.code);
      break;
    case PadEvent::Kind::kAxis:
      if (event.code == static_cast<int>(PadAxis::kLeftX))
        pad.x = event.value;
      else if (event.code == static_cast<int>(PadAxis::kLeftY))
        pad.y = event.value;
      break;
    case PadEvent::Kind::kRemoved:
      break;
  }
  std::vector<int> pressed;
  for (const int key : KeysOf(pad)) {
    if (std::find(before.begin(), before.end(), key) == before.end())
      pressed.push_back(key);
  }
  return pressed;
}

bool PadTracker::Held(int keyCode) const {
  return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& pad) {
    const std::vector<int> keys = KeysOf(pad);
    return std::find(keys.begin(), keys.end(), keyCode) != keys.end();
  });
}

}  // namespace glumpo::common

// Translation of SDL keys into Windows-style virtual-key codes.
#include "platform/sdl/KeyMap.h"

#include <array>
#include <utility>

#include "platform/Platform.h"

namespace glumpo::sdl {
namespace {

constexpr std::array<std::pair<SDL_Scancode, int>, 10> kPlacedKeys{{
    {SDL_SCANCODE_ESCAPE, platform::vk::kEscape},
    {SDL_SCANCODE_SPACE, platform::vk::kSpace},
    {SDL_SCANCODE_HOME, platform::vk::kHome},
    {SDL_SCANCODE_RETURN, kVkReturn},
    {SDL_SCANCODE_LEFT, platform::vk::kLeft},
    {SDL_SCANCODE_UP, platform::vk::kUp},
    {SDL_SCANCODE_RIGHT, platform::vk::kRight},
    {SDL_SCANCODE_DOWN, platform::vk::kDown},
    {SDL_SCANCODE_F10, kVkF10},
    {SDL_SCANCODE_F11, kVkF11},
}};

// Windows numbers the digit and letter keys by the character printed on them.
static_assert(platform::vk::k1 == '1' && platform::vk::k2 == '2' && platform::vk::k5 == '5');
static_assert(platform::vk::kE == 'E' && platform::vk::kP == 'P' && platform::vk::kS == 'S');

}  // namespace

int VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode) {
  for (const auto& [code, vk] : kPlacedKeys) {
    if (code == scancode)
      return vk;
  }
  // SDL numbers the main row 1, 2, ..., 9, 0; Windows numbers it by the printed digit.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0)
    return '0';
  // Letter keycodes are lower case whatever Shift does.
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return 'A' + (keycode - SDLK_a);
  return kNoVirtualKey;
}

DisplayCommand DisplayCommandOf(SDL_Scancode scancode, Uint16 modifiers) {
  if (scancode == SDL_SCANCODE_F11)
    return DisplayCommand::kToggleFullscreen;
  if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
      (modifiers & KMOD_ALT) != 0)
    return DisplayCommand::kToggleFullscreen;
  if (scancode == SDL_SCANCODE_F10)
    return DisplayCommand::kNextZoom;
  return DisplayCommand::kNone;
}

}  // namespace glumpo::sdl

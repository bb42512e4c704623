// Translation of SDL keys into the Windows-style virtual-key codes the game compares with.
#pragma once

#include <SDL.h>

namespace glumpo::sdl {

inline constexpr int kNoVirtualKey = 0;
inline constexpr int kVirtualKeyCount = 256;

// Virtual keys only the backend handles (display commands); the game never looks at them.
inline constexpr int kVkReturn = 13;
inline constexpr int kVkF10 = 121;
inline constexpr int kVkF11 = 122;

// Keys that sit in the same place on every keyboard (Esc, Space, Home, arrows, Enter, F10, F11,
// the digits of the main row) go by scancode, so any layout works; letters go by keycode, so the
// letter printed on the key is the one that counts. The keypad maps to nothing. Returns
// kNoVirtualKey for keys neither the game nor a watch looks at.
int VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode);

// Keys the backend keeps for the window itself; the game never sees them.
enum class DisplayCommand { kNone, kToggleFullscreen, kNextZoom };

// F11 and Alt+Enter switch full screen, F10 steps the zoom.
DisplayCommand DisplayCommandOf(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace glumpo::sdl

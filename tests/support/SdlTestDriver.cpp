// The test driver over SDL: virtual joystick, pushed events, surface read-back.
#include "tests/support/SdlTestDriver.h"

#include <SDL.h>

namespace glumpo::sdl::testing {
namespace {

// SDL numbers windows from 1 upwards; the game has exactly one.
SDL_Window* GameWindow() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id))
      return window;
  }
  return nullptr;
}

int SDLCALL CountSizeChanges(void* count, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    ++*static_cast<int*>(count);
  return 0;
}

}  // namespace

SizeChangeCounter::SizeChangeCounter() { SDL_AddEventWatch(&CountSizeChanges, &count_); }

SizeChangeCounter::~SizeChangeCounter() { SDL_DelEventWatch(&CountSizeChanges, &count_); }

std::unique_ptr<VirtualPad> VirtualPad::Attach() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
    return nullptr;
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0)
    return nullptr;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
  return std::unique_ptr<VirtualPad>(new VirtualPad(index, instance));
}

VirtualPad::~VirtualPad() {
  // The device index may have moved since attaching; the instance id has not.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == instance_ && SDL_JoystickIsVirtual(index)) {
      SDL_JoystickDetachVirtual(index);
      return;
    }
  }
  SDL_JoystickDetachVirtual(deviceIndex_);
}

void VirtualPad::SetButton(PadButton button, bool down) {
  if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance_))
    SDL_JoystickSetVirtualButton(joystick, static_cast<int>(button), down ? 1 : 0);
}

void VirtualPad::SetAxis(PadAxis axis, int value) {
  if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance_))
    SDL_JoystickSetVirtualAxis(joystick, static_cast<int>(axis), static_cast<Sint16>(value));
}

void PushKey(Key key, bool alt) {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  switch (key) {
    case Key::kF10:
      scancode = SDL_SCANCODE_F10;
      break;
    case Key::kF11:
      scancode = SDL_SCANCODE_F11;
      break;
    case Key::kReturn:
      scancode = SDL_SCANCODE_RETURN;
      break;
    case Key::k5:
      scancode = SDL_SCANCODE_5;
      break;
    case Key::kP:
      scancode = SDL_SCANCODE_P;
      break;
  }
  SDL_Window* window = GameWindow();
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.key.type = type;
    event.key.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&event);
  }
}

void PushClick(Point at) {
  SDL_Window* window = GameWindow();
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.button.type = type;
    event.button.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    SDL_PushEvent(&event);
  }
}

void PushWindowEvent(WindowEvent what) {
  SDL_Window* window = GameWindow();
  SDL_Event event{};
  event.window.type = SDL_WINDOWEVENT;
  event.window.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
  switch (what) {
    case WindowEvent::kFocusGained:
      event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      break;
    case WindowEvent::kFocusLost:
      event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      break;
    case WindowEvent::kClose:
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      break;
  }
  SDL_PushEvent(&event);
}

void PushMotion(Point at) {
  SDL_Window* window = GameWindow();
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
  event.motion.x = at.x;
  event.motion.y = at.y;
  SDL_PushEvent(&event);
}

bool ScreenSaverEnabled() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

std::optional<Size> WindowSurfaceSize() {
  SDL_Window* window = GameWindow();
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr)
    return std::nullopt;
  return Size{surface->w, surface->h};
}

std::uint32_t WindowPixel(Point at) {
  SDL_Window* window = GameWindow();
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr || at.x < 0 || at.y < 0 || at.x >= surface->w || at.y >= surface->h)
    return 0xFFFFFFFFu;
  std::uint32_t pixel = 0;
  const auto* source = static_cast<const std::uint8_t*>(surface->pixels) +
                       static_cast<std::size_t>(at.y) * surface->pitch +
                       static_cast<std::size_t>(at.x) * surface->format->BytesPerPixel;
  SDL_ConvertPixels(1, 1, surface->format->format, source, surface->pitch, SDL_PIXELFORMAT_RGB888,
                    &pixel, 4);
  return pixel & 0xFFFFFFu;
}

}  // namespace glumpo::sdl::testing

// Keyboard polling and the event queue: SDL events translated into the few the game counts.
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlWindow.h"

namespace glumpo::sdl {

using platform::InputEvent;

SdlInput::SdlInput(SdlWindow& window) : window_(window) {
  // Text input would only add events nobody reads.
  SDL_StopTextInput();
  // Sentinels exist for SDL_PollEvent loops; here one would only wake SDL_WaitEventTimeout early.
  SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
  SDL_AddEventWatch(&SdlInput::WatchKeys, this);
}

SdlInput::~SdlInput() {
  SDL_DelEventWatch(&SdlInput::WatchKeys, this);
}

// Runs inside SDL_PumpEvents as each event is queued, so it sees key presses before (and
// whether or not) anybody takes them off the queue.
int SDLCALL SdlInput::WatchKeys(void* self, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN && event->key.repeat == 0) {
    const int vk = VirtualKeyOf(event->key.keysym.scancode, event->key.keysym.sym);
    if (vk != kNoVirtualKey)
      static_cast<SdlInput*>(self)->pressedSincePoll_[vk].store(true);
  }
  return 0;
}

platform::KeyState SdlInput::PollKey(int keyCode) {
  if (keyCode <= kNoVirtualKey || keyCode >= kVirtualKeyCount)
    return {};
  // Pumping refreshes the keyboard state and runs the watch, but leaves the queue to the window.
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  platform::KeyState result;
  for (int s = 0; s < count && !result.downNow; ++s) {
    if (state[s] == 0)
      continue;
    const auto scancode = static_cast<SDL_Scancode>(s);
    result.downNow = VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode)) == keyCode;
  }
  result.pressedSincePreviousQuery = pressedSincePoll_[keyCode].exchange(false);
  return result;
}

void SdlInput::Take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const int vk = VirtualKeyOf(event.key.keysym.scancode, event.key.keysym.sym);
      if (vk != kNoVirtualKey)
        pending_.push_back({InputEvent::Kind::kKeyDown, vk, 0, 0});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT)
        pending_.push_back({InputEvent::Kind::kClick, 0, event.button.x, event.button.y});
      break;
    case SDL_QUIT:
      // The desktop's close arrives as a window close followed by a quit; one is enough.
      if (pending_.empty() || pending_.back().kind != InputEvent::Kind::kClose)
        pending_.push_back({InputEvent::Kind::kClose, 0, 0, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (pending_.empty() || pending_.back().kind != InputEvent::Kind::kClose)
          pending_.push_back({InputEvent::Kind::kClose, 0, 0, 0});
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        window_.RepaintAll();
        pending_.push_back({InputEvent::Kind::kExpose, 0, 0, 0});
      }
      break;
    default:
      break;
  }
}

void SdlInput::Drain() {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    Take(event);
}

bool SdlInput::EventPending() {
  Drain();
  return !pending_.empty();
}

std::optional<InputEvent> SdlInput::NextEvent() {
  if (pending_.empty())
    Drain();
  if (pending_.empty())
    return std::nullopt;
  const InputEvent event = pending_.front();
  pending_.pop_front();
  return event;
}

void SdlInput::WaitForEvent(std::int32_t deadlineMs) {
  while (!EventPending()) {
    // Signed difference, so a deadline just past a wrap of the 32-bit clock still works.
    const std::int32_t left = static_cast<std::int32_t>(static_cast<std::uint32_t>(deadlineMs) -
                                                        static_cast<std::uint32_t>(NowTicks()));
    if (left <= 0)
      return;
    // Wakes on any SDL event; Drain then throws away the ones that do not count.
    SDL_WaitEventTimeout(nullptr, left);
  }
}

}  // namespace glumpo::sdl

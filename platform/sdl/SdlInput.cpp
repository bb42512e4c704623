// Keyboard and controller polling and the event queue: SDL events translated into the few the
// game counts; the display keys and a window of another size are dealt with here.
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlWindow.h"

namespace glumpo::sdl {
namespace {

using platform::InputEvent;

// The shared controller map numbers buttons and axes as SDL does, so SDL's numbers pass as they are.
static_assert(static_cast<int>(common::PadButton::kA) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(common::PadButton::kB) == SDL_CONTROLLER_BUTTON_B);
static_assert(static_cast<int>(common::PadButton::kX) == SDL_CONTROLLER_BUTTON_X);
static_assert(static_cast<int>(common::PadButton::kY) == SDL_CONTROLLER_BUTTON_Y);
static_assert(static_cast<int>(common::PadButton::kBack) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(static_cast<int>(common::PadButton::kGuide) == SDL_CONTROLLER_BUTTON_GUIDE);
static_assert(static_cast<int>(common::PadButton::kStart) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(common::PadButton::kLeftShoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
static_assert(static_cast<int>(common::PadButton::kRightShoulder) == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
static_assert(static_cast<int>(common::PadButton::kDpadUp) == SDL_CONTROLLER_BUTTON_DPAD_UP);
static_assert(static_cast<int>(common::PadButton::kDpadDown) == SDL_CONTROLLER_BUTTON_DPAD_DOWN);
static_assert(static_cast<int>(common::PadButton::kDpadLeft) == SDL_CONTROLLER_BUTTON_DPAD_LEFT);
static_assert(static_cast<int>(common::PadButton::kDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(common::PadAxis::kLeftX) == SDL_CONTROLLER_AXIS_LEFTX);
static_assert(static_cast<int>(common::PadAxis::kLeftY) == SDL_CONTROLLER_AXIS_LEFTY);
static_assert(static_cast<int>(common::PadAxis::kRightX) == SDL_CONTROLLER_AXIS_RIGHTX);
static_assert(static_cast<int>(common::PadAxis::kRightY) == SDL_CONTROLLER_AXIS_RIGHTY);
static_assert(SDL_CONTROLLER_BUTTON_MAX <= 32, "a pad's buttons must fit one 32-bit mask");

// Where the pointer is said to be when it is on the border or outside the window.
constexpr Point kOffFrame{-1, -1};

bool IsDisplayKey(const SDL_KeyboardEvent& key) {
  return DisplayCommandOf(key.keysym.scancode, key.keysym.mod) != DisplayCommand::kNone;
}

// A controller event in the tracker's terms; nothing for the events it does not follow.
std::optional<PadEvent> PadEventOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return PadEvent{event.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::kButtonDown
                                                             : PadEvent::Kind::kButtonUp,
                      event.cbutton.which, event.cbutton.button, 0};
    case SDL_CONTROLLERAXISMOTION:
      return PadEvent{PadEvent::Kind::kAxis, event.caxis.which, event.caxis.axis,
                      event.caxis.value};
    case SDL_CONTROLLERDEVICEREMOVED:
      return PadEvent{PadEvent::Kind::kRemoved, event.cdevice.which, 0, 0};
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlInput::SdlInput(SdlWindow& window) : window_(window) {
  // Text input would only add events nobody reads.
  SDL_StopTextInput();
  // Sentinels exist for SDL_PollEvent loops; here one would only wake SDL_WaitEventTimeout early.
  SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
  // Without a controller subsystem (no device files, say) the keyboard works as ever.
  controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  SDL_AddEventWatch(&SdlInput::WatchKeys, this);
  // Controllers plugged in before the start are announced by SDL as added ones too.
  deviceAdded_ = controllersReady_;
}

SdlInput::~SdlInput() {
  SDL_DelEventWatch(&SdlInput::WatchKeys, this);
  controllers_.clear();
  if (controllersReady_)
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Runs inside SDL_PumpEvents as each event is queued, so it sees key presses before (and
// whether or not) anybody takes them off the queue.
int SDLCALL SdlInput::WatchKeys(void* self, SDL_Event* event) {
  auto& input = *static_cast<SdlInput*>(self);
  if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && !IsDisplayKey(event->key)) {
    const int vk = VirtualKeyOf(event->key.keysym.scancode, event->key.keysym.sym);
    if (vk != kNoVirtualKey)
      input.pressedSincePoll_[vk].store(true);
  } else if (event->type == SDL_CONTROLLERDEVICEADDED) {
    input.deviceAdded_.store(true);
  } else if (const std::optional<PadEvent> pad = PadEventOf(*event)) {
    const std::lock_guard<std::mutex> lock(input.padsMutex_);
    for (const int vk : input.polledPads_.Apply(*pad))
      input.pressedSincePoll_[vk].store(true);
  }
  return 0;
}

void SdlInput::OpenControllers() {
  if (!deviceAdded_.exchange(false))
    return;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index))
      continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || controllers_.contains(id))
      continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index))
      controllers_.emplace(id, pad);
  }
}

void SdlInput::PumpAndOpenControllers() {
  SDL_PumpEvents();
  if (controllersReady_)
    OpenControllers();
}

platform::KeyState SdlInput::PollKey(int keyCode) {
  if (keyCode <= kNoVirtualKey || keyCode >= kVirtualKeyCount)
    return {};
  // Pumping refreshes the keyboard state and runs the watch, but leaves the queue to the window.
  PumpAndOpenControllers();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  platform::KeyState result;
  {
    const std::lock_guard<std::mutex> lock(padsMutex_);
    result.downNow = polledPads_.Held(keyCode);
  }
  for (int s = 0; s < count && !result.downNow; ++s) {
    if (state[s] == 0)
      continue;
    const auto scancode = static_cast<SDL_Scancode>(s);
    // F10 and F11 belong to the window, so they never count as down either.
    result.downNow = DisplayCommandOf(scancode, KMOD_NONE) == DisplayCommand::kNone &&
                     VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode)) == keyCode;
  }
  result.pressedSincePreviousQuery = pressedSincePoll_[keyCode].exchange(false);
  return result;
}

void SdlInput::PushPointer(Point at) {
  // Only where the pointer is now matters; a burst of moves is one event.
  if (!pending_.empty() && pending_.back().kind == InputEvent::Kind::kPointer) {
    pending_.back().x = at.x;
    pending_.back().y = at.y;
    return;
  }
  pending_.push_back({InputEvent::Kind::kPointer, 0, at.x, at.y});
}

void SdlInput::Take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const DisplayCommand command =
          DisplayCommandOf(event.key.keysym.scancode, event.key.keysym.mod);
      if (command != DisplayCommand::kNone) {
        // A held key switches once, not at every auto-repeat.
        if (event.key.repeat == 0 && command == DisplayCommand::kToggleFullscreen)
          window_.ToggleFullscreen();
        else if (event.key.repeat == 0 && command == DisplayCommand::kNextZoom)
          window_.NextZoom();
        break;
      }
      const int vk = VirtualKeyOf(event.key.keysym.scancode, event.key.keysym.sym);
      if (vk != kNoVirtualKey)
        pending_.push_back({InputEvent::Kind::kKeyDown, vk, 0, 0});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Clicks reach the game in the frame's own coordinates, whatever the scale; the black
      // border around a scaled frame is nothing of the game's.
      if (event.button.button == SDL_BUTTON_LEFT) {
        if (const std::optional<Point> at = window_.ToFrame({event.button.x, event.button.y}))
          pending_.push_back({InputEvent::Kind::kClick, 0, at->x, at->y});
      }
      break;
    case SDL_MOUSEMOTION: {
      // Off the frame counts as off every label: the border belongs to none.
      const std::optional<Point> at = window_.ToFrame({event.motion.x, event.motion.y});
      PushPointer(at.value_or(kOffFrame));
      break;
    }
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
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_.RepaintAll();
      } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        PushPointer(kOffFrame);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      queuedPads_.Apply(*PadEventOf(event));
      controllers_.erase(event.cdevice.which);
      break;
    default:
      // Controller buttons and the stick press keys as the keyboard does.
      if (const std::optional<PadEvent> pad = PadEventOf(event)) {
        for (const int vk : queuedPads_.Apply(*pad))
          pending_.push_back({InputEvent::Kind::kKeyDown, vk, 0, 0});
      }
      break;
  }
}

void SdlInput::Drain() {
  PumpAndOpenControllers();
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

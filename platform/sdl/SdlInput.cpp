// Keyboard and controller polling and the event queue: SDL events translated into the few the
// game counts; the display keys, the drag, the focus and a window of another size are dealt with
// here.
#include "platform/sdl/SdlInput.h"

#include <algorithm>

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

Point GlobalPointer() {
  Point at;
  SDL_GetGlobalMouseState(&at.x, &at.y);
  return at;
}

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

SdlInput::SdlInput(SdlWindow& window, common::SettlingClock& clock)
    : DeadlineQueue(clock), window_(window), fullscreenAsked_(window.Fullscreen()) {
  // Text input would only add events nobody reads.
  SDL_StopTextInput();
  // Sentinels exist for SDL_PollEvent loops; here one would only wake SDL_WaitEventTimeout early.
  SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
  SDL_AddEventWatch(&SdlInput::WatchKeys, this);
}

void SdlInput::StartControllers() {
  if (controllersStarted_)
    return;
  controllersStarted_ = true;
  // Without a controller subsystem (no device files, say) the keyboard works as ever.
  controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Controllers plugged in before are announced by SDL as added ones too.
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

void SdlInput::Pump() {
  window_.AwaitTransfer();
  SDL_PumpEvents();
  pumpedAtMs_ = SDL_GetTicks64();
  if (controllersReady_)
    OpenControllers();
}

platform::KeyState SdlInput::PollKey(int keyCode) {
  if (keyCode <= kNoVirtualKey || keyCode >= kVirtualKeyCount)
    return {};
  // Pumping refreshes the keyboard state and runs the watch, but leaves the queue to the window.
  // A frame polls each of its keys once, within a millisecond: the first poll of the pass pumps
  // for them all (about six system calls each), and a key polled again, a new millisecond or a
  // rest begins the next pass. Open controllers are read at every poll; that costs no call to
  // the window server.
  if (!keyPassOpen_ || polledInPass_.test(static_cast<std::size_t>(keyCode)) ||
      pumpedAtMs_ != SDL_GetTicks64()) {
    Pump();
    keyPassOpen_ = true;
    polledInPass_.reset();
  } else if (!controllers_.empty()) {
    SDL_GameControllerUpdate();
  }
  polledInPass_.set(static_cast<std::size_t>(keyCode));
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
  // An exposure just before may have handed a repaint to the presenter.
  window_.AwaitTransfer();
  switch (event.type) {
    case SDL_KEYDOWN: {
      const DisplayCommand command =
          DisplayCommandOf(event.key.keysym.scancode, event.key.keysym.mod);
      if (command != DisplayCommand::kNone) {
        // A held key switches once, not at every auto-repeat. Only the last state asked for is
        // applied, after the drain: a burst of presses costs one change, not one each.
        if (event.key.repeat == 0 && command == DisplayCommand::kToggleFullscreen)
          fullscreenAsked_ = !fullscreenAsked_;
        else if (event.key.repeat == 0 && command == DisplayCommand::kNextZoom &&
                 !fullscreenAsked_)
          ++zoomStepsAsked_;  // the zoom is the window's; full screen has a scale of its own
        break;
      }
      const int vk = VirtualKeyOf(event.key.keysym.scancode, event.key.keysym.sym);
      if (vk != kNoVirtualKey)
        pending_.push_back({InputEvent::Kind::kKeyDown, vk, 0, 0});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT)
        Press(event.button);
      break;
    case SDL_MOUSEBUTTONUP:
      // A press that stayed put is a click, in the frame's own coordinates whatever the scale;
      // the black border around a scaled frame is nothing of the game's.
      if (event.button.button == SDL_BUTTON_LEFT) {
        // The pointer's place on the screen at the release ends the drag; the event's own place
        // is relative to where the window was, which may lag behind the moves asked for.
        FollowDrag();
        if (const std::optional<Point> at = drag_.Release())
          pending_.push_back({InputEvent::Kind::kClick, 0, at->x, at->y});
      }
      break;
    case SDL_MOUSEMOTION:
      Motion(event.motion);
      break;
    case SDL_QUIT:
      PushClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        PushClose();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        window_.RepaintAll();
        if (pending_.empty() || pending_.back().kind != InputEvent::Kind::kExpose)
          pending_.push_back({InputEvent::Kind::kExpose, 0, 0, 0});
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_.RepaintAll();
      } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        if (!drag_.Dragging())
          PushPointer(kOffFrame);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
        away_ = false;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Without a window manager no focus ever comes, so nothing is ever held.
        away_ = focused_;
        focused_ = false;
        // A drag the window manager broke off ends with the focus.
        drag_.Release();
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

void SdlInput::Press(const SDL_MouseButtonEvent& button) {
  if (away_) {
    // A press on the held window wants the game back, even where no window manager hands the
    // focus over on a click.
    away_ = false;
    SDL_SetWindowInputFocus(window_.Handle());
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_.Handle(), &x, &y);
  drag_.Press(GlobalPointer(), {x, y}, window_.ToFrame({button.x, button.y}),
              !window_.Fullscreen());
}

void SdlInput::FollowDrag() {
  const std::optional<Point> corner = drag_.Move(GlobalPointer());
  if (!corner)
    return;
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_.Handle(), &x, &y);
  if (corner->x != x || corner->y != y)
    SDL_SetWindowPosition(window_.Handle(), corner->x, corner->y);
}

void SdlInput::Motion(const SDL_MouseMotionEvent& motion) {
  if ((motion.state & SDL_BUTTON_LMASK) != 0) {
    FollowDrag();
    if (drag_.Dragging())
      return;
  }
  // Off the frame counts as off every label: the border belongs to none.
  const std::optional<Point> at = window_.ToFrame({motion.x, motion.y});
  PushPointer(at.value_or(kOffFrame));
}

// Takes the desktop's close requests out of SDL's queue, wherever they are in it, noting them.
int SDLCALL FilterCloseRequests(void* found, SDL_Event* event) {
  if (event->type == SDL_QUIT ||
      (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE)) {
    *static_cast<bool*>(found) = true;
    return 0;
  }
  return 1;
}

void SdlInput::LookForClose() {
  // Whatever else was pumped this millisecond serves here too.
  if (pumpedAtMs_ != SDL_GetTicks64())
    Pump();
  TakeCloseRequests();
}

void SdlInput::TakeCloseRequests() {
  bool found = false;
  SDL_FilterEvents(&FilterCloseRequests, &found);
  if (TerminationSignals::Take()) {
    signalled_ = true;
    found = true;
  }
  if (found)
    PushClose();
}

void SdlInput::PushClose() {
  // The desktop's close arrives as a window close followed by a quit; one is enough.
  if (pending_.empty() || pending_.front().kind != InputEvent::Kind::kClose)
    pending_.push_front({InputEvent::Kind::kClose, 0, 0, 0});
}

void SdlInput::ApplyDisplayRequests() {
  const bool fullscreen = fullscreenAsked_;
  const int steps = zoomStepsAsked_;
  zoomStepsAsked_ = 0;
  // The program is ending: no window change stands in its way.
  if (!pending_.empty() && pending_.front().kind == InputEvent::Kind::kClose)
    return;
  window_.SetMode(fullscreen, steps);
  fullscreenAsked_ = window_.Fullscreen();
}

void SdlInput::Drain() {
  Pump();
  EndKeyPass();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    Take(event);
  // A pointer that moved with the window moved nowhere inside it, and SDL reports no motion for
  // that: a drag follows the pointer on the screen.
  if (drag_.Dragging()) {
    window_.AwaitTransfer();
    FollowDrag();
  }
  TakeCloseRequests();
}

bool SdlInput::Closing() const {
  return signalled_ || TerminationSignals::Arrived() ||
         (!pending_.empty() && pending_.front().kind == InputEvent::Kind::kClose);
}

bool SdlInput::EventPending() {
  Drain();
  return !pending_.empty();
}

std::optional<InputEvent> SdlInput::NextEvent() {
  // Whatever waits, a close goes first; the rest of SDL's queue waits for the next drain.
  LookForClose();
  if (pending_.empty())
    Drain();
  if (pending_.empty())
    return std::nullopt;
  const InputEvent event = pending_.front();
  pending_.pop_front();
  if (event.kind == InputEvent::Kind::kClose && signalled_) {
    signalled_ = false;
    TerminationSignals::Honoured();
  }
  return event;
}

void SdlInput::Block(std::int32_t ms) {
  // Wakes on any SDL event; Drain then throws away the ones that do not count. SDL pumps inside.
  window_.AwaitTransfer();
  SDL_WaitEventTimeout(nullptr, std::min<std::int32_t>(ms, kSdlSliceMs));
  pumpedAtMs_ = SDL_GetTicks64();
  EndKeyPass();
}

}  // namespace glumpo::sdl

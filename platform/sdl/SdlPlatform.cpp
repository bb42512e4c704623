// The SDL backend assembled: start-up checks, then its parts.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <system_error>

#include "platform/codecs/PictureDecoder.h"
#include "platform/common/ProgramFiles.h"
#include "platform/sdl/DisplayConnection.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlClock.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TerminationSignals.h"

namespace glumpo::sdl {
namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// SDL itself, for as long as the platform lives; SDL_Quit runs last, after every part is gone.
class SdlLibrary {
 public:
  SdlLibrary() { TerminationSignals::QueueOpen(true); }
  ~SdlLibrary() {
    TerminationSignals::QueueOpen(false);
    SDL_Quit();
  }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

}  // namespace

std::filesystem::path SdlProgramFolder() {
  std::filesystem::path folder = common::ExecutableFolder();
  if (folder.empty()) {
    if (char* base = SDL_GetBasePath()) {
      folder = std::filesystem::path(base).parent_path();  // SDL ends it with a slash
      SDL_free(base);
    }
  }
  return common::ProgramDataFolder(folder);
}

namespace {

// The backend is the list of its parts, in the order of start-up; they go the other way round.
class SdlBackend final : public platform::Backend {
 public:
  SdlBackend(std::unique_ptr<SdlLibrary> library, std::unique_ptr<SdlWindow> window)
      : library_(std::move(library)), window_(std::move(window)) {
    window_->UseNoteText(text_);
  }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  platform::Platform Services() override {
    return {clock_, input_, input_, cursor_, files_, pictures_, text_, audio_, *window_, *window_};
  }

 private:
  TerminationSignals signals_;
  std::unique_ptr<SdlLibrary> library_;
  std::unique_ptr<SdlWindow> window_;
  // The clock and the input name each other: the clock's rest drains the input, the input's
  // waits read the clock.
  SdlClock clock_{input_, *window_};
  SdlInput input_{*window_, clock_};
  SdlCursor cursor_{*window_};
  // Files the game cannot read or decode are named on standard error, each once.
  common::FileReport report_;
  common::FolderFiles files_{SdlProgramFolder(), &report_};
  codecs::CodecPictures pictures_{&report_};
  SdlText text_{&report_};
  SdlAudio audio_;
};

void Refuse(const std::string& cause) {
  std::cerr << "glumpo: cannot open a window: " << cause << '\n';
}

std::string NoDisplayCause() {
  // A driver asked for by name is the one that failed, whatever else the environment holds.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string asked = driver != nullptr ? driver : "";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string waylandDisplay = IsSet("WAYLAND_DISPLAY") ? wayland : "wayland-0";
  if (asked == "wayland")
    return "no Wayland compositor (cannot connect to Wayland display " + waylandDisplay + ")";
  if (asked == "x11" && IsSet("DISPLAY"))
    return std::string("no display (cannot connect to X display ") + std::getenv("DISPLAY") + ")";
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    return "no display (DISPLAY is not set)";
  if (IsSet("DISPLAY"))
    return std::string("no display (cannot connect to ") + std::getenv("DISPLAY") + ")";
  return "no display (cannot connect to Wayland display " + waylandDisplay + ")";
}

// Whether SDL is to use its X11 driver: asked for, or chosen because no Wayland display is named.
bool UsesX11() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0')
    return std::strcmp(driver, "x11") == 0 && IsSet("DISPLAY");
  return IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

// The display the connection goes to, as the user would name it.
std::string DisplayName() {
  if (UsesX11() || !IsSet("WAYLAND_DISPLAY"))
    return IsSet("DISPLAY") ? std::getenv("DISPLAY") : "";
  return std::string("Wayland display ") + std::getenv("WAYLAND_DISPLAY");
}

// Where the Wayland compositor would listen; empty when nothing says.
std::filesystem::path WaylandSocket() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const std::string name = display != nullptr && *display != '\0' ? display : "wayland-0";
  if (name.front() == '/')
    return name;
  if (!IsSet("XDG_RUNTIME_DIR"))
    return {};
  return std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / name;
}

// What SDL reads from the environment as it starts the window's driver, set only while the
// backend starts, so programs the game starts do not inherit it:
// - the window's class on X11 and its app id on Wayland: the desktop entry's id, so task bars tie
//   the running window to its menu entry (unless the user named another);
// - no compose table: Xlib's input method would parse the locale's compose file (about 8 ms, a
//   third of a bare SDL window's start) for text input, which the game never asks for.
class StartEnvironment {
 public:
  static constexpr const char* kAppId = "org.glumpo.glumpo";
  StartEnvironment() {
    for (int i = 0; i < 2; ++i)
      set_[i] = !IsSet(kClassVariables[i]) && setenv(kClassVariables[i], kAppId, 0) == 0;
    if (const char* compose = std::getenv(kCompose))
      compose_ = compose;
    setenv(kCompose, "/dev/null", 1);
  }
  ~StartEnvironment() {
    for (int i = 0; i < 2; ++i) {
      if (set_[i])
        unsetenv(kClassVariables[i]);
    }
    if (compose_)
      setenv(kCompose, compose_->c_str(), 1);
    else
      unsetenv(kCompose);
  }
  StartEnvironment(const StartEnvironment&) = delete;
  StartEnvironment& operator=(const StartEnvironment&) = delete;

 private:
  static constexpr const char* kClassVariables[2] = {"SDL_VIDEO_X11_WMCLASS",
                                                     "SDL_VIDEO_WAYLAND_WMCLASS"};
  static constexpr const char* kCompose = "XCOMPOSEFILE";
  bool set_[2] = {false, false};
  std::optional<std::string> compose_;
};

}  // namespace

std::unique_ptr<platform::Backend> CreateSdlBackend(common::Size frame) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && std::strcmp(driver, "wayland") == 0) {
    // The Wayland library would complain on its own lines before SDL gives up.
    std::error_code error;
    const std::filesystem::path socket = WaylandSocket();
    if (socket.empty() || !std::filesystem::exists(socket, error)) {
      Refuse(NoDisplayCause());
      return nullptr;
    }
  }
  if (!IsSet("SDL_VIDEODRIVER")) {
    // Asking SDL anyway would only add the complaints of the display libraries it tries.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
      Refuse(NoDisplayCause());
      return nullptr;
    }
    if (!IsSet("WAYLAND_DISPLAY"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  // The window surface is sent straight to the window server, only its dirty rectangles. Left
  // alone, SDL would route it through a GPU texture and redraw the whole window every time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A click that gives the window the focus is a click too, as on the desktop the game comes from.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL would keep the screensaver away for as long as the program runs; the game says when.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The backend catches the termination signals itself (SIGHUP too), see TerminationSignals.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const StartEnvironment environment;
  // Until the window is open: SDL waits for the display's every answer without a limit.
  std::optional<DisplayDeadline> deadline(std::in_place, DisplayName(), DisplayDeadline::kLimit);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string error = SDL_GetError();
    SDL_Quit();
    // Asking the display why is a connection too, under the same deadline.
    const std::string cause =
        UsesX11() ? X11Failure(std::getenv("DISPLAY"), error) : NoDisplayCause() + ": " + error;
    deadline.reset();
    Refuse(cause);
    return nullptr;
  }
  auto library = std::make_unique<SdlLibrary>();
  // Without a display SDL falls back to drivers that show nothing; only a user who asks for one
  // on purpose gets it.
  const char* current = SDL_GetCurrentVideoDriver();
  if (!IsSet("SDL_VIDEODRIVER") && current != nullptr &&
      (std::strcmp(current, "offscreen") == 0 || std::strcmp(current, "dummy") == 0)) {
    Refuse(NoDisplayCause());
    return nullptr;
  }
  std::string error;
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(frame, error);
  deadline.reset();
  if (!window) {
    Refuse(error);
    return nullptr;
  }
  return std::make_unique<SdlBackend>(std::move(library), std::move(window));
}

std::unique_ptr<platform::Text> CreateTextRenderer() { return std::make_unique<SdlText>(); }

std::string DescribeFonts() {
  constexpr std::pair<platform::FontFace, const char*> kFaces[] = {
      {platform::FontFace::kArialBlack, "Arial Black"},
      {platform::FontFace::kTahoma, "Tahoma"},
      {platform::FontFace::kDefault, "default"},
  };
  const FontFinder finder;
  std::string report;
  for (const auto& [face, name] : kFaces) {
    const std::optional<FontFile> file = finder.Find(face);
    report += std::string(name) + ": ";
    report += file ? file->path + " (" + file->description + ")" : std::string("no font found");
    report += '\n';
  }
  return report;
}

}  // namespace glumpo::sdl

// The window: creation, presenting dirty rectangles through the window surface, repaint, icon.
#include "platform/sdl/SdlWindow.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/extensions/scrnsaver.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/codecs/PictureDecoder.h"

namespace glumpo::sdl {
namespace {

// Icons larger than this are not icons; refusing them keeps a broken file from costing memory.
constexpr int kMaxIconSide = 512;

// Whether the window really covers the screen `bounds` on an X server. Without a window manager
// nobody honours SDL's request for full screen, though SDL then acts as if somebody had: the
// window keeps its size while SDL draws for the screen's.
bool CoversOnX11(SDL_Window* window, const SDL_Rect& bounds) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  XSync(info.info.x11.display, False);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
    return true;
  return attributes.width >= bounds.w && attributes.height >= bounds.h;
}

// Ignores the error a request about a window that may be gone gives.
int IgnoreXError(::Display*, XErrorEvent*) {
  return 0;
}

// Whether a window manager runs on the window's X server: the root's _NET_SUPPORTING_WM_CHECK
// names a window whose own property names itself (a manager that died leaves the root's behind).
// True where the display is no X server, whose compositor manages every window.
bool WindowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  ::Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const auto named = [&](Window owner) -> std::optional<Window> {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<Window> found;
    if (XGetWindowProperty(display, owner, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
      found = *reinterpret_cast<const Window*>(data);
    if (data != nullptr)
      XFree(data);
    return found;
  };
  XSync(display, False);
  // SDL's own handler ends the program at any error; the named window may be gone.
  const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  const std::optional<Window> manager = named(DefaultRootWindow(display));
  const bool runs = manager && named(*manager) == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  return runs;
}

// Hands an X11 desktop every size of the icon as _NET_WM_ICON: width, height, then the pixels
// as ARGB, one CARDINAL (a C long to Xlib) each, picture after picture. False elsewhere.
bool SetX11Icons(SDL_Window* window, const std::vector<codecs::RgbaImage>& icons) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  // Made at its size at once: growing it pixel by pixel cost a millisecond of the start.
  std::size_t count = 0;
  for (const codecs::RgbaImage& icon : icons)
    count += 2 + icon.rgba.size() / 4;
  std::vector<unsigned long> cardinals(count);
  unsigned long* out = cardinals.data();
  for (const codecs::RgbaImage& icon : icons) {
    *out++ = static_cast<unsigned long>(icon.width);
    *out++ = static_cast<unsigned long>(icon.height);
    for (std::size_t i = 0; i + 3 < icon.rgba.size(); i += 4) {
      *out++ = (static_cast<unsigned long>(icon.rgba[i + 3]) << 24) |
               (static_cast<unsigned long>(icon.rgba[i]) << 16) |
               (static_cast<unsigned long>(icon.rgba[i + 1]) << 8) | icon.rgba[i + 2];
    }
  }
  Display* display = info.info.x11.display;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, info.info.x11.window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(cardinals.data()),
                  static_cast<int>(cardinals.size()));
  XFlush(display);
  return true;
}

// The note's size at 1x and its colour (amber: plainly not the game's own).
constexpr int kNotePx = 12;
constexpr std::uint32_t kNoteColour = 0xFFC040;

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What SDL starts to open an address on Linux.
constexpr const char* kOpener = "xdg-open";

// Whether the opener is an executable file in one of PATH's folders, as execlp would find it.
bool OpenerOnPath() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = folders.find(':', start);
    std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (folder.empty())
      folder = ".";
    const std::string file = folder + "/" + kOpener;
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(file.c_str(), X_OK) == 0)
      return true;
    if (end == std::string::npos)
      return false;
    start = end + 1;
  }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(Size frame, std::string& error) {
  WindowHandle window(SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       frame.w, frame.h,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
  if (!window) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlWindow>(std::move(window), frame);
}

SdlWindow::SdlWindow(WindowHandle window, Size frame)
    : window_(std::move(window)),
      // A helper thread only where SDL's window surface is a plain X11 image (see the presenter).
      presenter_(window_.get(), [] {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr && std::strcmp(driver, "x11") == 0;
      }()),
      frame_(frame),
      windowSize_(frame),
      laidOutFor_(frame),
      placement_{frame, {0, 0, frame.w, frame.h}} {}

std::optional<platform::Rect> SdlWindow::Usable() const {
  SDL_Rect usable{};
  const int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 ||
      usable.h <= 0)
    return std::nullopt;
  return platform::Rect{usable.x, usable.y, usable.w, usable.h};
}

void SdlWindow::NotePlace() {
  Point at;
  SDL_GetWindowPosition(window_.get(), &at.x, &at.y);
  if (at != placedAt_)
    corner_ = at;
}

void SdlWindow::PlaceWindow() {
  const platform::Rect usable =
      Usable().value_or(platform::Rect{corner_.x, corner_.y, windowSize_.w, windowSize_.h});
  placedAt_ = common::KeepWithin(corner_, windowSize_, usable);
  SDL_SetWindowSize(window_.get(), windowSize_.w, windowSize_.h);
  SDL_SetWindowPosition(window_.get(), placedAt_.x, placedAt_.y);
}

bool SdlWindow::Relayout(const SDL_Surface& surface) {
  const Size size{surface.w, surface.h};
  const Placement next =
      fullscreen_ ? FitFullscreen(frame_, size) : common::PlaceSized(frame_, windowSize_, size);
  if (size == laidOutFor_ && next == placement_)
    return false;
  laidOutFor_ = size;
  placement_ = next;
  if (placement_.filter == common::Filter::kSharpBilinear) {
    columns_ = common::AxisTaps(frame_.w, placement_.shown.w);
    rows_ = common::AxisTaps(frame_.h, placement_.shown.h);
  }
  return true;
}

SDL_Rect SdlWindow::PaintScaled(SDL_Surface* surface, const platform::Rect& area, bool& ok) {
  const platform::Rect& shown = placement_.shown;
  const int x0 = std::max({area.x, shown.x, 0});
  const int y0 = std::max({area.y, shown.y, 0});
  const int x1 = std::min({area.x + area.w, shown.x + shown.w, surface->w});
  const int y1 = std::min({area.y + area.h, shown.y + shown.h, surface->h});
  if (x0 >= x1 || y0 >= y1)
    return SDL_Rect{0, 0, 0, 0};
  const int width = x1 - x0;
  const int height = y1 - y0;

  const std::uint32_t* source = nullptr;
  int sourcePitch = 0;
  if (shown.w == frame_.w && shown.h == frame_.h) {
    // 1x: straight from the shown frame.
    source = shown_->pixels.data() + static_cast<std::size_t>(y0 - shown.y) * frame_.w +
             (x0 - shown.x);
    sourcePitch = frame_.w * 4;
  } else {
    staging_.resize(static_cast<std::size_t>(width) * height);
    common::ScalePixels(placement_, shown_->pixels, columns_, rows_, {x0, y0, width, height},
                        staging_);
    source = staging_.data();
    sourcePitch = width * 4;
  }
  if (dimmed_) {
    // Half the brightness: plainly not playing, still plainly the game.
    staging_.resize(static_cast<std::size_t>(width) * height);
    for (int j = 0; j < height; ++j) {
      const std::uint32_t* from = reinterpret_cast<const std::uint32_t*>(
          reinterpret_cast<const std::uint8_t*>(source) + static_cast<std::size_t>(j) * sourcePitch);
      std::uint32_t* to = staging_.data() + static_cast<std::size_t>(j) * width;
      for (int i = 0; i < width; ++i)
        to[i] = (from[i] >> 1) & 0x7F7F7Fu;
    }
    source = staging_.data();
    sourcePitch = width * 4;
  }

  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) {
    ok = false;
    return SDL_Rect{0, 0, 0, 0};
  }
  auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::size_t>(y0) * surface->pitch +
                 static_cast<std::size_t>(x0) * surface->format->BytesPerPixel;
  // Same format (the usual case on X11) is a plain row copy inside SDL.
  ok = ok && SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, source, sourcePitch,
                               surface->format->format, target, surface->pitch) == 0;
  if (lock)
    SDL_UnlockSurface(surface);
  return SDL_Rect{x0, y0, width, height};
}

void SdlWindow::Present(const platform::Image& frame, std::span<const platform::Rect> dirty) {
  // Only a frame of the window's own size is kept and shown; the game has no other.
  if (frame.width != frame_.w || frame.height != frame_.h ||
      frame.pixels.size() != static_cast<std::size_t>(frame_.w) * frame_.h)
    return;
  std::vector<platform::Rect> changed;
  changed.reserve(dirty.size());
  for (const platform::Rect& r : dirty) {
    const int x0 = std::max(r.x, 0);
    const int y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, frame_.w);
    const int y1 = std::min(r.y + r.h, frame_.h);
    if (x0 < x1 && y0 < y1)
      changed.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  if (changed.empty())
    return;
  // The surface is the presenter's until its transfer is done.
  AwaitTransfer();
  shown_ = &frame;

  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  // A new size (full screen, zoom, or the window server's doing) needs every pixel anew.
  if (surface == nullptr || Relayout(*surface)) {
    RepaintAll();
    return;
  }
  std::vector<SDL_Rect> rects;
  rects.reserve(changed.size());
  bool painted = true;
  for (const platform::Rect& r : changed) {
    // A smoothed pixel mixes its neighbours: the rectangle widens by the filter's reach.
    const SDL_Rect covered =
        PaintScaled(surface, common::AffectedWindowPixels(placement_, r), painted);
    if (covered.w > 0 && covered.h > 0)
      rects.push_back(covered);
  }
  // The frame's margin is black where the note goes: a present over it takes the note away.
  if (!note_.empty()) {
    const SDL_Rect area = NoteArea(*surface);
    if (std::any_of(rects.begin(), rects.end(),
                    [&](const SDL_Rect& r) { return Overlap(r, area); }))
      rects.push_back(PaintNote(surface, painted));
  }
  // A surface that went invalid (the window changed under us) is fetched anew and filled whole;
  // a transfer that fails does the same when it is awaited.
  if (!painted) {
    RepaintAll();
    return;
  }
  presenter_.Send(std::move(rects));
}

void SdlWindow::AwaitTransfer() {
  if (presenter_.Finish())
    return;
  // Once more, whole; a second failure waits for the next present, as a failed repaint always did.
  RepaintAll();
  presenter_.Finish();
}

void SdlWindow::RepaintAll() {
  presenter_.Finish();
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0)
    return;
  Relayout(*surface);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  bool ok = true;
  if (shown_ != nullptr)
    PaintScaled(surface, placement_.shown, ok);
  PaintNote(surface, ok);
  if (ok)
    presenter_.Send({SDL_Rect{0, 0, surface->w, surface->h}});
}

void SdlWindow::SetMode(bool fullscreen, int sizeSteps) {
  // Called at every rest: with nothing asked it must not wait for the transfer it overlaps.
  if (fullscreen == fullscreen_ && sizeSteps <= 0)
    return;
  AwaitTransfer();
  if (!fullscreen_)
    NotePlace();
  Size size = windowSize_;
  if (sizeSteps > 0) {
    if (const std::optional<platform::Rect> usable = Usable()) {
      // The sizes run round in a cycle; a burst of presses needs only its remainder.
      const Size room{usable->w, usable->h};
      const int cycle = static_cast<int>(common::WindowSizes(frame_, room).size());
      for (int i = 0; i < sizeSteps % cycle; ++i)
        size = common::NextSize(size, frame_, room);
    }
  }
  if (fullscreen != fullscreen_) {
    if (fullscreen) {
      EnterFullscreen();
    } else if (!coveringScreen_ && SDL_SetWindowFullscreen(window_.get(), 0) != 0) {
      return;
    } else {
      fullscreen_ = false;
      coveringScreen_ = false;
    }
    windowSize_ = size;
    if (!fullscreen_)
      PlaceWindow();
  } else if (!fullscreen_ && size != windowSize_) {
    windowSize_ = size;
    PlaceWindow();
  } else {
    // Still full screen, though the burst went through the window (F11 F10 F11): its zoom is the
    // size full screen returns to.
    windowSize_ = size;
    return;
  }
  RepaintAll();
}

void SdlWindow::EnterFullscreen() {
  SDL_Rect bounds{};
  const int display = SDL_GetWindowDisplayIndex(window_.get());
  const bool screenKnown = display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0;
  // Asked for full screen, SDL waits a tenth of a second for the window manager's answer, and as
  // long again to be asked back: with none to answer, the window covers the screen at once.
  if (screenKnown && !WindowManagerRuns(window_.get())) {
    CoverScreen(bounds);
    return;
  }
  if (SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    return;
  fullscreen_ = true;
  if (!screenKnown || CoversOnX11(window_.get(), bounds))
    return;
  // A window manager that did not make it full screen: the window covers the screen instead.
  SDL_SetWindowFullscreen(window_.get(), 0);
  CoverScreen(bounds);
}

void SdlWindow::CoverScreen(const SDL_Rect& bounds) {
  // The borderless window itself, at the screen's place and size, above the others.
  SDL_SetWindowPosition(window_.get(), bounds.x, bounds.y);
  SDL_SetWindowSize(window_.get(), bounds.w, bounds.h);
  SDL_RaiseWindow(window_.get());
  fullscreen_ = true;
  coveringScreen_ = true;
}

SDL_Rect SdlWindow::NoteArea(const SDL_Surface& surface) const {
  const platform::Rect& shown = placement_.shown;
  // One frame column in: a smoothed window pixel at the margin's edge still mixes the play field.
  const platform::Rect column =
      common::ToWindow(placement_, {platform::kNoteColumn + 1, 0, 1, frame_.h});
  const int x0 = std::clamp(column.x, 0, surface.w);
  const int y0 = std::clamp(shown.y, 0, surface.h);
  const int y1 = std::clamp(shown.y + shown.h, 0, surface.h);
  return SDL_Rect{x0, y0, surface.w - x0, y1 - y0};
}

SDL_Rect SdlWindow::PaintNote(SDL_Surface* surface, bool& ok) {
  const SDL_Rect area = NoteArea(*surface);
  if (note_.empty() || noteText_ == nullptr || area.w <= 0 || area.h <= 0)
    return SDL_Rect{0, 0, 0, 0};
  // The note grows with the frame on the screen.
  const int px = std::max(kNotePx, kNotePx * placement_.shown.h / std::max(frame_.h, 1));
  if (note_ != renderedNote_ || px != renderedPx_) {
    noteImage_ = noteText_->RenderText(platform::FontFace::kTahoma, px, note_);
    renderedNote_ = note_;
    renderedPx_ = px;
  }
  const platform::TextImage& t = noteImage_;
  const int pad = std::max(2, px / 3);
  // Across when it fits, else down the margin, reading from the top (turned a quarter clockwise).
  const bool across = t.width + 2 * pad <= area.w;
  const int w = across ? t.width : t.height;
  const int h = across ? t.height : t.width;
  const int left = across ? pad : std::max(0, (area.w - w) / 2);
  staging_.assign(static_cast<std::size_t>(area.w) * area.h, 0u);
  for (int y = 0; y < std::min(h, area.h - pad); ++y) {
    for (int x = 0; x < std::min(w, area.w - left); ++x) {
      const int sx = across ? x : y;
      const int sy = across ? y : t.height - 1 - x;
      const std::uint32_t c = t.coverage[static_cast<std::size_t>(sy) * t.width + sx];
      if (c == 0)
        continue;
      // Over black: the colour, as much as the glyph covers the pixel.
      const std::uint32_t r = ((kNoteColour >> 16) & 0xFF) * c / 255;
      const std::uint32_t g = ((kNoteColour >> 8) & 0xFF) * c / 255;
      const std::uint32_t b = (kNoteColour & 0xFF) * c / 255;
      staging_[static_cast<std::size_t>(y + pad) * area.w + x + left] = r << 16 | g << 8 | b;
    }
  }
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) {
    ok = false;
    return area;
  }
  auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::size_t>(area.y) * surface->pitch +
                 static_cast<std::size_t>(area.x) * surface->format->BytesPerPixel;
  ok = ok && SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGB888, staging_.data(), area.w * 4,
                               surface->format->format, target, surface->pitch) == 0;
  if (lock)
    SDL_UnlockSurface(surface);
  return area;
}

void SdlWindow::ShowNote(std::string_view note) {
  if (note == note_)
    return;
  AwaitTransfer();
  note_ = note;
  RepaintAll();
}

void SdlWindow::SetDimmed(bool dimmed) {
  if (dimmed == dimmed_)
    return;
  AwaitTransfer();
  dimmed_ = dimmed;
  ApplyAwake();
  RepaintAll();
}

void SdlWindow::SetActivity(platform::Activity activity) {
  const bool awake = activity == platform::Activity::kPlaying;
  if (awake == awake_)
    return;
  AwaitTransfer();
  awake_ = awake;
  ApplyAwake();
}

void SdlWindow::ApplyAwake() {
  if (awake_ && !dimmed_)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_.get(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return;
  ::Display* display = info.info.x11.display;
  // Where no desktop service takes SDL's inhibition over D-Bus, SDL 2.26 suspends the X server's
  // screensaver but never resumes it: resume it here. The server ignores a resume from a client
  // that suspends nothing, so this is harmless wherever SDL did its part.
  int event = 0;
  int error = 0;
  if (!(awake_ && !dimmed_) && XScreenSaverQueryExtension(display, &event, &error) != False)
    XScreenSaverSuspend(display, False);
  // SDL leaves its X requests in Xlib's buffer until its next pump; a held game may not pump soon.
  XFlush(display);
}

void SdlWindow::SetWindowIdentity(std::string_view caption,
                                  std::span<const std::vector<std::uint8_t>> iconPngs) {
  AwaitTransfer();
  SDL_SetWindowTitle(window_.get(), std::string(caption).c_str());
  std::vector<codecs::RgbaImage> icons;
  for (const std::vector<std::uint8_t>& png : iconPngs) {
    if (std::optional<codecs::RgbaImage> image = codecs::DecodeRgbaPng(png, kMaxIconSide))
      icons.push_back(std::move(*image));
  }
  if (icons.empty() || SetX11Icons(window_.get(), icons))
    return;
  // SDL's window icon is one picture: the largest, which the desktop scales.
  const codecs::RgbaImage& largest = *std::max_element(
      icons.begin(), icons.end(), [](const auto& a, const auto& b) { return a.width < b.width; });
  SurfaceHandle icon(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(largest.rgba.data()), largest.width, largest.height, 32,
      largest.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (icon)
    SDL_SetWindowIcon(window_.get(), icon.get());
}

void SdlWindow::OpenAddress(std::string_view address) {
  AwaitTransfer();
  if (!bursts_.Opens(SDL_GetTicks64()))
    return;
  // SDL starts the opener from a child of a child, so a missing one fails there unseen.
  if (!OpenerOnPath()) {
    std::cerr << "glumpo: cannot open " << address << ": no " << kOpener
              << " on this system (it comes with xdg-utils)\n";
    return;
  }
  if (SDL_OpenURL(std::string(address).c_str()) != 0)
    std::cerr << "glumpo: cannot open " << address << ": " << SDL_GetError() << '\n';
}

void SdlWindow::ShowWindow() {
  AwaitTransfer();
  // As large as sits comfortably on the desktop: whole zooms only, with room to spare.
  // Centred on the usable area, whatever the size: SDL centres a new window on the whole screen.
  if (const std::optional<platform::Rect> usable = Usable()) {
    windowSize_ = common::StartSize(frame_, {usable->w, usable->h});
    corner_ = {usable->x + std::max(0, (usable->w - windowSize_.w) / 2),
               usable->y + std::max(0, (usable->h - windowSize_.h) / 2)};
    PlaceWindow();
  }
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  RepaintAll();
}

}  // namespace glumpo::sdl

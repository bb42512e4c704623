// The floor of start-up: a bare SDL window opened and presented once, nothing else. Prints the
// monotonic time in nanoseconds at which the first present had been sent, then exits.
// SDL is loaded at run time: only the backend includes SDL's headers, and this program needs just
// the eight calls declared here.
#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct SdlWindow;
struct SdlSurface;

constexpr std::uint32_t kInitVideo = 0x20;
constexpr std::uint32_t kWindowHidden = 0x08;
constexpr std::uint32_t kWindowBorderless = 0x10;
constexpr int kCentred = 0x2FFF0000;

template <typename F>
F Symbol(void* library, const char* name) {
  void* p = dlsym(library, name);
  if (p == nullptr) {
    std::fprintf(stderr, "glumpo-bare-window: no %s in SDL\n", name);
    std::exit(1);
  }
  return reinterpret_cast<F>(p);
}

}  // namespace

int main() {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW);
  if (sdl == nullptr) {
    std::fprintf(stderr, "glumpo-bare-window: %s\n", dlerror());
    return 1;
  }
  auto setHint = Symbol<int (*)(const char*, const char*)>(sdl, "SDL_SetHint");
  auto init = Symbol<int (*)(std::uint32_t)>(sdl, "SDL_Init");
  auto create = Symbol<SdlWindow* (*)(const char*, int, int, int, int, std::uint32_t)>(
      sdl, "SDL_CreateWindow");
  auto show = Symbol<void (*)(SdlWindow*)>(sdl, "SDL_ShowWindow");
  auto surfaceOf = Symbol<SdlSurface* (*)(SdlWindow*)>(sdl, "SDL_GetWindowSurface");
  auto fill = Symbol<int (*)(SdlSurface*, const void*, std::uint32_t)>(sdl, "SDL_FillRect");
  auto update = Symbol<int (*)(SdlWindow*)>(sdl, "SDL_UpdateWindowSurface");
  auto quit = Symbol<void (*)()>(sdl, "SDL_Quit");

  // The same choices as the game's backend: X11, and the window surface sent as it is.
  if (std::getenv("WAYLAND_DISPLAY") == nullptr)
    setHint("SDL_VIDEODRIVER", "x11");
  setHint("SDL_FRAMEBUFFER_ACCELERATION", "0");
  if (init(kInitVideo) != 0)
    return 1;
  SdlWindow* window =
      create("bare", kCentred, kCentred, 527, 600, kWindowHidden | kWindowBorderless);
  if (window == nullptr)
    return 1;
  show(window);
  SdlSurface* surface = surfaceOf(window);
  if (surface == nullptr)
    return 1;
  fill(surface, nullptr, 0);
  if (update(window) != 0)
    return 1;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::printf("first-present %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  std::fflush(stdout);
  quit();
  return 0;
}

// The floor of start-up: a bare SDL window opened and presented once, nothing else. Prints the
// monotonic time in nanoseconds at which the first present had been sent, then exits; with
// --footprint, also its peak resident memory and the shared libraries it has loaded.
// The one file outside the backend that includes SDL: a baseline has to be plain SDL.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

// VmHWM in kB and the count of distinct shared objects mapped, from /proc.
void PrintFootprint() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) std::printf("peak-kb %s\n", line.c_str() + 6);
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> objects;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
      objects.insert(line.substr(slash));
  }
  std::printf("libraries %zu\n", objects.size());
}

}  // namespace

int main(int argc, char** argv) {
  // The same choices as the game's backend: X11, and the window surface sent as it is.
  if (std::getenv("WAYLAND_DISPLAY") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        527, 600, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (window == nullptr) return 1;
  SDL_ShowWindow(window);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr, 0);
  if (SDL_UpdateWindowSurface(window) != 0) return 1;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::printf("first-present %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  if (argc > 1 && std::strcmp(argv[1], "--footprint") == 0) PrintFootprint();
  std::fflush(stdout);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

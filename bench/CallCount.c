/* Counts the calls a program makes to SDL_PumpEvents and SDL_UpdateWindowSurfaceRects, printed to
 * standard error at exit. Preloaded, not linked:
 *   LD_PRELOAD=build/libglumpo-call-count.so build/glumpo-pace play --seconds 5 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

static unsigned long pumps;
static unsigned long transfers;

__attribute__((destructor)) static void Report(void) {
  fprintf(stderr, "SDL_PumpEvents calls %lu, SDL_UpdateWindowSurfaceRects calls %lu\n",
          __atomic_load_n(&pumps, __ATOMIC_RELAXED), __atomic_load_n(&transfers, __ATOMIC_RELAXED));
}

void SDL_PumpEvents(void) {
  void (*real)(void) = (void (*)(void))dlsym(RTLD_NEXT, "SDL_PumpEvents");
  __atomic_add_fetch(&pumps, 1, __ATOMIC_RELAXED);
  real();
}

/* The presenter's thread calls this one. */
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  int (*real)(void*, const void*, int) =
      (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  __atomic_add_fetch(&transfers, 1, __ATOMIC_RELAXED);
  return real(window, rects, count);
}

// The X server's screensaver as the end-to-end tests set and read it, from outside the game:
//   screensaver_probe timeout SECONDS   starts it after SECONDS without input (0: never)
//   screensaver_probe reset             counts the time without input from now, ending it if on
//   screensaver_probe state             prints "on", "off" or "disabled"
// Exits 77 (the tests' skip) when the server has no screensaver extension.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: screensaver_probe timeout SECONDS | reset | state\n", stderr);
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    std::fputs("screensaver_probe: no display\n", stderr);
    return 1;
  }
  int eventBase = 0;
  int errorBase = 0;
  if (XScreenSaverQueryExtension(x, &eventBase, &errorBase) == False) {
    std::fputs("screensaver_probe: the X server has no screensaver extension\n", stderr);
    XCloseDisplay(x);
    return 77;
  }
  int status = 0;
  if (std::strcmp(argv[1], "timeout") == 0 && argc == 3) {
    const int seconds = std::atoi(argv[2]);
    XSetScreenSaver(x, seconds, seconds, PreferBlanking, AllowExposures);
  } else if (std::strcmp(argv[1], "reset") == 0) {
    XForceScreenSaver(x, ScreenSaverReset);
  } else if (std::strcmp(argv[1], "state") == 0) {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info != nullptr && XScreenSaverQueryInfo(x, DefaultRootWindow(x), info) != 0) {
      std::puts(info->state == ScreenSaverOn    ? "on"
                : info->state == ScreenSaverOff ? "off"
                                                : "disabled");
    } else {
      status = 1;
    }
    XFree(info);
  } else {
    std::fputs("usage: screensaver_probe timeout SECONDS | reset | state\n", stderr);
    status = 2;
  }
  XSync(x, False);
  XCloseDisplay(x);
  return status;
}

// Sends the window surface's changed rectangles to the display while the game goes on: on a
// thread of its own where the window server allows it, in the caller's thread elsewhere.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace glumpo::sdl {

// The game runs on one thread; this helper thread is the backend's own, as the sound library's
// is, and touches no game state. It only calls SDL_UpdateWindowSurfaceRects on a surface the main
// thread has finished filling.
//
// SDL 2 promises nothing for its video functions called from another thread: they are meant for
// the thread that made the window, and SDL's window data has no lock. So the two threads never
// call SDL's video functions at the same time: the main thread waits for the transfer in flight
// (Finish) before it touches the window, the surface or the event queue (every pump, resize,
// mode change, dimming, repaint, cursor and title call), and the presenter touches nothing but
// the one call. The mutex's hand-over orders the surface's pixels before the transfer, and the
// transfer's X requests (XShmPutImage, then XSync, on the one connection) before anything the
// main thread sends next, so Xlib's connection is used by one thread at a time and the design
// does not lean on XInitThreads (which Debian 12's libX11 calls by itself anyway). The thread
// runs only on SDL's X11 driver, whose window surface is a plain (shared-memory) XImage. On
// Wayland and on SDL's dummy and offscreen drivers the transfer stays in the caller's thread:
// there a window surface may live in a renderer whose GL context is bound to one thread, and
// nothing here relies on how those drivers make it.
class SurfacePresenter {
 public:
  SurfacePresenter(SDL_Window* window, bool threaded);
  ~SurfacePresenter();
  SurfacePresenter(const SurfacePresenter&) = delete;
  SurfacePresenter& operator=(const SurfacePresenter&) = delete;

  // Waits for the transfer before (if unfinished), then hands these rectangles over.
  void Send(std::vector<SDL_Rect> rects);
  // Waits until no transfer is in flight; false when the last one failed (the surface went
  // invalid under it), which the caller answers by painting everything anew.
  bool Finish();

 private:
  void Run();

  SDL_Window* window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SDL_Rect> rects_;
  bool busy_ = false;
  bool stop_ = false;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace glumpo::sdl

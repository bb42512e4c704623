// The presenter: one transfer of the window surface at a time, handed over by the main thread.
#include "platform/sdl/SurfacePresenter.h"

namespace glumpo::sdl {

SurfacePresenter::SurfacePresenter(SDL_Window* window, bool threaded) : window_(window) {
  if (threaded)
    thread_ = std::thread(&SurfacePresenter::Run, this);
}

SurfacePresenter::~SurfacePresenter() {
  if (!thread_.joinable())
    return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SurfacePresenter::Send(std::vector<SDL_Rect> rects) {
  if (rects.empty())
    return;
  if (!thread_.joinable()) {
    failed_ = SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0;
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  rects_ = std::move(rects);
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
}

bool SurfacePresenter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

void SurfacePresenter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stop_; });
    if (!busy_)
      return;
    std::vector<SDL_Rect> rects = std::move(rects_);
    lock.unlock();
    const bool ok =
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
    lock.lock();
    failed_ = failed_ || !ok;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace glumpo::sdl

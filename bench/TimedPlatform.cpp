// The timing platform: forwards to the real backend and records what each present and sleep cost.
#include "bench/TimedPlatform.h"

#include <time.h>

#include <algorithm>

namespace glumpo::bench {
namespace {

std::int64_t Read(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool IsArrow(int keyCode) {
  return keyCode >= platform::vk::kLeft && keyCode <= platform::vk::kDown;
}

}  // namespace

std::int64_t WallNs() {
  return Read(CLOCK_MONOTONIC);
}
std::int64_t CpuNs() {
  return Read(CLOCK_PROCESS_CPUTIME_ID);
}

TimedPlatform::TimedPlatform(std::unique_ptr<platform::Backend> real)
    : backend_(std::move(real)), real_(backend_->Services()) {}

std::int64_t TimedPlatform::FirstPresentEndNs() const {
  return presents_.empty() ? 0 : presents_.front().startNs + presents_.front().ns;
}

std::int64_t TimedPlatform::LastPresentEndNs() const {
  return presents_.empty() ? 0 : presents_.back().startNs + presents_.back().ns;
}

void TimedPlatform::SleepMs(int ms) {
  inFrame_ = false;
  const std::int64_t start = WallNs();
  lastSleepStartNs_ = start;
  real_.clock.SleepMs(ms);
  sleeps_.push_back({start, WallNs() - start, ms});
}

platform::KeyState TimedPlatform::PollKey(int keyCode) {
  if (IsArrow(keyCode)) {
    real_.keys.PollKey(keyCode);  // the real poll still runs, as it costs what it costs
    const bool down = arrowDown && arrowDown(keyCode);
    return {down, false};
  }
  if (keyCode == platform::vk::kP && pressP_) {
    real_.keys.PollKey(keyCode);
    pressP_ = false;
    return {true, true};
  }
  return real_.keys.PollKey(keyCode);
}

bool TimedPlatform::EventPending() {
  Idle();
  return !injected_.empty() || real_.events.EventPending();
}

std::optional<platform::InputEvent> TimedPlatform::NextEvent() {
  if (!injected_.empty()) {
    const platform::InputEvent e = injected_.front();
    injected_.pop_front();
    return e;
  }
  return real_.events.NextEvent();
}

void TimedPlatform::WaitForEvent(std::int32_t deadlineMs) {
  if (firstWaitNs_ == 0) {
    firstWaitNs_ = WallNs();
    if (onFirstWait)
      onFirstWait();
  }
  Idle();
  if (!injected_.empty())
    return;
  // A driver's action due earlier than the game's own deadline shortens the wait.
  if (wakeAtMs != 0 && wakeAtMs - deadlineMs < 0)
    deadlineMs = wakeAtMs;
  real_.events.WaitForEvent(deadlineMs);
}

void TimedPlatform::Present(const platform::Image& frame, std::span<const platform::Rect> dirty) {
  std::int64_t pixels = 0;
  for (const platform::Rect& r : dirty)
    pixels += static_cast<std::int64_t>(r.w) * r.h;
  const std::int64_t start = WallNs();
  real_.display.Present(frame, dirty);
  presents_.push_back({start, WallNs() - start, static_cast<int>(dirty.size()), pixels, inFrame_});
}

}  // namespace glumpo::bench

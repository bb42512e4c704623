// A platform in front of the real one that times every present and sleep, takes the arrow keys
// from a bot and adds scripted window events, so a harness can pace the real game.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Platform.h"

namespace glumpo::bench {

// Monotonic nanoseconds, and the process's processor time in nanoseconds.
std::int64_t WallNs();
std::int64_t CpuNs();

struct PresentRecord {
  std::int64_t startNs;
  std::int64_t ns;
  int rects;
  std::int64_t pixels;
  bool inFrame;  // made by a pass of the play loop (between a pass's start and its sleep)
};

struct SleepRecord {
  std::int64_t startNs;
  std::int64_t ns;
  int requestedMs;
};

// The timed services are its own; the rest are the real backend's parts, handed on as they are.
class TimedPlatform final : public platform::Backend,
                            public platform::Clock,
                            public platform::Keyboard,
                            public platform::EventQueue,
                            public platform::Display {
 public:
  explicit TimedPlatform(std::unique_ptr<platform::Backend> real);

  platform::Platform Services() override {
    return {*this,          *this,      *this,       real_.cursor, real_.files,
            real_.pictures, real_.text, real_.audio, *this,        real_.desktop};
  }
  // The real backend's services, untimed.
  const platform::Platform& Real() const { return real_; }
  // Where the arrow keys come from (down now); P is pressed by PressP.
  std::function<bool(int keyCode)> arrowDown;
  // Runs whenever the game looks at its events or waits, so a driver can act on time.
  std::function<void()> onIdle;
  // A driver's next point of action: waits end there at the latest.
  std::int32_t wakeAtMs = 0;
  // Marks the start of a pass's work: presents until the next sleep count as the frame's.
  void BeginFrameWork() { inFrame_ = true; }

  void Inject(const platform::InputEvent& e) { injected_.push_back(e); }
  void InjectKey(int keyCode) { Inject({platform::InputEvent::Kind::kKeyDown, keyCode}); }
  void PressP() { pressP_ = true; }

  const std::vector<PresentRecord>& Presents() const { return presents_; }
  const std::vector<SleepRecord>& Sleeps() const { return sleeps_; }
  // When the first and the latest present had been sent (0 before any).
  std::int64_t FirstPresentEndNs() const;
  std::int64_t LastPresentEndNs() const;
  std::int64_t FirstWaitNs() const { return firstWaitNs_; }
  std::int64_t LastSleepStartNs() const { return lastSleepStartNs_; }
  std::function<void()> onFirstWait;

  // The clock is the real one; only its sleeps are timed.
  std::int32_t NowMs() override { return real_.clock.NowMs(); }
  void SleepMs(int ms) override;
  platform::KeyState PollKey(int keyCode) override;
  bool EventPending() override;
  std::optional<platform::InputEvent> NextEvent() override;
  void WaitForEvent(std::int32_t deadlineMs) override;
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty) override;
  void ShowNote(std::string_view note) override { real_.display.ShowNote(note); }

 private:
  void Idle() {
    if (onIdle)
      onIdle();
  }

  std::unique_ptr<platform::Backend> backend_;
  platform::Platform real_;
  std::deque<platform::InputEvent> injected_;
  std::vector<PresentRecord> presents_;
  std::vector<SleepRecord> sleeps_;
  bool pressP_ = false;
  bool inFrame_ = false;
  std::int64_t firstWaitNs_ = 0;
  std::int64_t lastSleepStartNs_ = 0;
};

}  // namespace glumpo::bench

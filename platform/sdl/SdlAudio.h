// Sound: one clip at a time on SDL's own audio device, opened off the main thread; silent without
// a device.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct SDL_Thread;

namespace glumpo::sdl {

class SdlAudio final : public platform::Audio {
 public:
  // The device's format: signed 16-bit mono in the machine's byte order, at the highest rate among
  // the game's clips, so a clip is only ever stretched, never thinned.
  static constexpr int kRate = 22050;
  // A clip that is cut off fades out over this many samples (3 ms) under the one that starts, so
  // the cut does not click.
  static constexpr int kFadeFrames = kRate * 3 / 1000;

  // Starts opening the device and returns at once.
  SdlAudio();
  // Waits for an open still under way, then closes the device.
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Cuts off the clip that plays and starts this one at once; returns at once. Before the device
  // is open, and without one, it does nothing.
  void PlayWave(std::span<const std::uint8_t> wave) override;
  // Cuts off the clip that plays.
  void Silence() override;

  enum class State { kOpening, kOpen, kNone };
  State DeviceState() const { return state_.load(std::memory_order_acquire); }

 private:
  // A clip on its way through the device: its samples in the device's format and how far it got;
  // `fade` counts down the samples left of its fade-out once it was cut off.
  struct Voice {
    const std::int16_t* samples = nullptr;
    std::size_t length = 0;
    std::size_t at = 0;
    int fade = 0;
  };
  // Clips cut off in quick succession each finish their fade: a few at most, as a clip starts
  // at most once a frame.
  static constexpr std::size_t kFadingVoices = 4;

  static int Open(void* self);
  // SDL's audio callback, on SDL's audio thread: the clip that plays, with the fading ones mixed
  // in under it.
  static void Mix(void* self, std::uint8_t* stream, int bytes);
  // Sends the clip that plays into its fade-out; with the device locked.
  void CutPlaying();

  // The game itself runs on one thread; this helper only opens the device, since probing the
  // sound system can take a tenth of a second where there is no sound card. Until it publishes
  // the device through state_, the main thread touches nothing of SDL's audio. An SDL thread, so
  // SDL frees what it keeps per thread (its error text) when the thread ends.
  std::string driver_;  // SDL's audio driver hint, read before the opener starts
  SDL_Thread* opener_ = nullptr;
  std::atomic<State> state_{State::kOpening};
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID, written by the opener before state_ is kOpen
  bool driverUp_ = false;     // likewise
  // Each clip converted to the device's format once, keyed by its bytes, which stay alive for the
  // whole run; a clip that does not convert stays empty and plays as silence. The samples never
  // move once converted, so the voices point into them.
  std::map<const std::uint8_t*, std::vector<std::int16_t>> clips_;
  // Touched by the callback, and by the main thread only with the device locked.
  Voice playing_;
  std::array<Voice, kFadingVoices> fading_{};
};

}  // namespace glumpo::sdl

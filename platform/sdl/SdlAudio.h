// Sound: one voice on SDL's own audio device, opened off the main thread; silent without a device.
#pragma once

#include <atomic>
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

  // Starts opening the device and returns at once.
  SdlAudio();
  // Waits for an open still under way, then closes the device.
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Cuts off the clip that plays and starts this one; returns at once. Before the device is open,
  // and without one, it does nothing.
  void PlayWave(std::span<const std::uint8_t> wave) override;
  // Cuts off the clip that plays, at once.
  void Silence() override;

  enum class State { kOpening, kOpen, kNone };
  State DeviceState() const { return state_.load(std::memory_order_acquire); }

 private:
  static int Open(void* self);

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
  // whole run; a clip that does not convert stays empty and plays as silence.
  std::map<const std::uint8_t*, std::vector<std::uint8_t>> clips_;
};

}  // namespace glumpo::sdl

// Sound: SDL2_mixer on one channel, each clip loaded once; silent when there is no audio device.
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "platform/Platform.h"
#include "platform/sdl/SdlHandles.h"

namespace glumpo::sdl {

class SdlAudio final : public platform::Audio {
 public:
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Cuts off the clip that plays and starts this one; returns at once.
  void PlayWave(std::span<const std::uint8_t> wave) override;

 private:
  bool open_ = false;
  // Keyed by the clip's bytes, which stay alive for the whole run.
  std::map<const std::uint8_t*, ChunkHandle> clips_;
};

}  // namespace glumpo::sdl

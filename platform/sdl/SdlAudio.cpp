// Sound on SDL's own audio device: one queue, cleared before each clip, so a new clip always cuts
// off the one before.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <climits>
#include <cstring>
#include <type_traits>
#include <utility>

namespace glumpo::sdl {
namespace {

constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
static_assert(std::is_same_v<SDL_AudioDeviceID, std::uint32_t>);

// About 23 ms at 22 050 Hz: short enough that a dot's click follows the dot.
constexpr Uint16 kBufferFrames = 512;

// ALSA's library prints its own complaints to standard error when a machine has no sound card.
// SDL loads the same library by name, so a quiet handler set here is the one SDL's calls use.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr)
    return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&QuietAlsa);
  // Kept loaded for the run, so the handler stays in place for SDL.
}

// The WAVE file's samples in the device's format, or nothing when SDL cannot read the file.
std::vector<std::uint8_t> Convert(std::span<const std::uint8_t> wave) {
  if (wave.size() > static_cast<std::size_t>(INT_MAX))
    return {};
  SDL_RWops* bytes = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  if (bytes == nullptr)
    return {};
  SDL_AudioSpec clipFormat{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(bytes, 1, &clipFormat, &samples, &length) == nullptr)
    return {};
  // SDL_ConvertAudio rather than an audio stream: SDL 2.26's stream keeps back the resampler's
  // last few hundred samples even when flushed, and the clip would end short.
  std::vector<std::uint8_t> out;
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, clipFormat.format, clipFormat.channels, clipFormat.freq,
                                      kFormat, 1, SdlAudio::kRate);
  if (built >= 0 &&
      length <= static_cast<Uint32>(INT_MAX / (cvt.len_mult > 0 ? cvt.len_mult : 1))) {
    out.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(out.data(), samples, length);
    cvt.buf = out.data();
    cvt.len = static_cast<int>(length);
    if (built == 0 || SDL_ConvertAudio(&cvt) == 0)
      out.resize(built == 0 ? length : static_cast<std::size_t>(cvt.len_cvt));
    else
      out.clear();
  }
  SDL_FreeWAV(samples);
  return out;
}

}  // namespace

SdlAudio::SdlAudio() {
  // Read here, since the main thread may set hints while the opener runs.
  const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  driver_ = driver != nullptr ? driver : "";
  opener_ = SDL_CreateThread(&SdlAudio::Open, "glumpo-audio-open", this);
  if (opener_ == nullptr)
    state_.store(State::kNone, std::memory_order_release);  // no thread, no sound
}

SdlAudio::~SdlAudio() {
  if (opener_ != nullptr)
    SDL_WaitThread(opener_, nullptr);
  if (device_ != 0)
    SDL_CloseAudioDevice(device_);
  if (driverUp_)
    SDL_AudioQuit();
}

// SDL_AudioInit rather than SDL_InitSubSystem: the latter also counts references of the event
// subsystem, which the main thread counts too, without a lock. The audio driver's own state is
// touched by nothing else in the program, so this part starts and ends it itself.
int SdlAudio::Open(void* self) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const std::string& driver = audio.driver_;
  if (driver.empty() || driver.find("alsa") != std::string::npos)
    SilenceAlsa();
  if (SDL_AudioInit(driver.empty() ? nullptr : driver.c_str()) != 0) {
    audio.state_.store(State::kNone, std::memory_order_release);
    return 0;
  }
  audio.driverUp_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = kFormat;
  want.channels = 1;
  want.samples = kBufferFrames;
  // No changes allowed: SDL converts to whatever the hardware wants, so the queue's format is ours.
  audio.device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audio.device_ == 0) {
    audio.state_.store(State::kNone, std::memory_order_release);
    return 0;
  }
  SDL_PauseAudioDevice(audio.device_, 0);
  audio.state_.store(State::kOpen, std::memory_order_release);
  return 0;
}

void SdlAudio::PlayWave(std::span<const std::uint8_t> wave) {
  if (wave.empty() || DeviceState() != State::kOpen)
    return;
  auto clip = clips_.find(wave.data());
  if (clip == clips_.end())
    clip = clips_.emplace(wave.data(), Convert(wave)).first;
  SDL_ClearQueuedAudio(device_);
  if (!clip->second.empty())
    SDL_QueueAudio(device_, clip->second.data(), static_cast<Uint32>(clip->second.size()));
}

void SdlAudio::Silence() {
  if (DeviceState() == State::kOpen)
    SDL_ClearQueuedAudio(device_);
}

}  // namespace glumpo::sdl

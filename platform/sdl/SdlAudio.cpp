// Sound on SDL's own audio device: a small mixer in the device's callback plays the clip started
// last, and lets the one it cut off fade out underneath it over a few milliseconds.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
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
std::vector<std::int16_t> Convert(std::span<const std::uint8_t> wave) {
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
  std::vector<std::int16_t> converted(out.size() / sizeof(std::int16_t));
  std::memcpy(converted.data(), out.data(), converted.size() * sizeof(std::int16_t));
  return converted;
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
  want.callback = &SdlAudio::Mix;
  want.userdata = &audio;
  // No changes allowed: SDL converts to whatever the hardware wants, so the mixer's format is ours.
  audio.device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audio.device_ == 0) {
    audio.state_.store(State::kNone, std::memory_order_release);
    return 0;
  }
  SDL_PauseAudioDevice(audio.device_, 0);
  audio.state_.store(State::kOpen, std::memory_order_release);
  return 0;
}

void SdlAudio::Mix(void* self, std::uint8_t* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  Voice& playing = audio.playing_;
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t));
  for (int i = 0; i < frames; ++i) {
    int sum = 0;
    if (playing.at < playing.length)
      sum += playing.samples[playing.at++];
    for (Voice& v : audio.fading_) {
      if (v.fade == 0)
        continue;
      // A straight ramp down: the first sample after the cut nearly whole, the last nearly gone.
      if (v.at < v.length)
        sum += v.samples[v.at++] * v.fade / (kFadeFrames + 1);
      --v.fade;
    }
    const auto out = static_cast<std::int16_t>(std::clamp(sum, INT16_MIN, INT16_MAX));
    std::memcpy(stream + i * sizeof out, &out, sizeof out);
  }
}

void SdlAudio::CutPlaying() {
  if (playing_.at < playing_.length) {
    // A free slot, else the one closest to silence.
    Voice* slot = &fading_[0];
    for (Voice& v : fading_)
      if (v.fade < slot->fade)
        slot = &v;
    *slot = playing_;
    slot->fade = kFadeFrames;
  }
  playing_ = Voice{};
}

void SdlAudio::PlayWave(std::span<const std::uint8_t> wave) {
  if (wave.empty() || DeviceState() != State::kOpen)
    return;
  auto clip = clips_.find(wave.data());
  if (clip == clips_.end())
    clip = clips_.emplace(wave.data(), Convert(wave)).first;
  SDL_LockAudioDevice(device_);
  CutPlaying();
  playing_ = Voice{clip->second.data(), clip->second.size(), 0, 0};
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Silence() {
  if (DeviceState() != State::kOpen)
    return;
  SDL_LockAudioDevice(device_);
  CutPlaying();
  SDL_UnlockAudioDevice(device_);
}

}  // namespace glumpo::sdl

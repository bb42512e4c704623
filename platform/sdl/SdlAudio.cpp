// Sound through SDL2_mixer: one fixed channel, so a new clip always cuts off the one before.
#include "platform/sdl/SdlAudio.h"

#include <dlfcn.h>

namespace glumpo::sdl {
namespace {

constexpr int kChannel = 0;
// About 23 ms at 44.1 kHz: short enough that a dot's click follows the dot.
constexpr int kBufferFrames = 1024;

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

}  // namespace

SdlAudio::SdlAudio() {
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(1);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_)
    return;
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::PlayWave(std::span<const std::uint8_t> wave) {
  if (!open_ || wave.empty())
    return;
  auto clip = clips_.find(wave.data());
  if (clip == clips_.end()) {
    SDL_RWops* bytes = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    // A clip that does not load stays an empty entry and plays as silence.
    clip =
        clips_.emplace(wave.data(), ChunkHandle(bytes ? Mix_LoadWAV_RW(bytes, 1) : nullptr)).first;
  }
  Mix_HaltChannel(kChannel);
  if (clip->second)
    Mix_PlayChannel(kChannel, clip->second.get(), 0);
}

}  // namespace glumpo::sdl

// The sound clips and the rule that keeps the dot sound from cutting off a longer clip.
#include <limits>

#include "assets/EmbeddedClips.h"
#include "model/Arithmetic.h"
#include "presentation/GameView.h"

namespace glumpo::presentation {

void LoadSounds(GameView& v) {
  for (int i = 0; i < clips::kClipCount; ++i) {
    v.Sound.Sounds[i] = clips::EmbeddedClip(i);
  }
}

void PlaySound(GameView& v, int index) {
  if (index < 0 || index >= static_cast<int>(v.Sound.Sounds.size())) {
    return;
  }
  SoundState& s = v.Sound;
  const std::int32_t now = v.Os.clock.NowMs();
  if (index == 0 && s.LastSound != 0 && s.SoundBusyUntil > now) {
    return;
  }
  s.LastSound = index;
  const std::int64_t deadline = model::RoundHalfEven(
      static_cast<double>(now) + static_cast<double>(s.Sounds[index].size()) / 14.0);
  // A deadline past the 32-bit range cannot be stored: the previous one stays.
  if (deadline <= std::numeric_limits<std::int32_t>::max()) {
    s.SoundBusyUntil = static_cast<std::int32_t>(deadline);
  }
  if (!s.Muted && !s.Sounds[index].empty()) {
    v.Os.audio.PlayWave(s.Sounds[index]);
  }
}

}  // namespace glumpo::presentation

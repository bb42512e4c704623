// Sound: each clip is turned into a Web Audio buffer the first time it plays and kept; a new clip
// or a silence stops the one that plays. Until the page's first key, click or touch no audio
// context exists (browsers allow one only after a gesture), and clips are skipped without a word.
#include <emscripten.h>

#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

EM_JS(void, web_play, (const std::uint8_t* wave, int length), { Module.glumpo.play(wave, length); });
EM_JS(void, web_silence, (), { Module.glumpo.silence(); });

}  // namespace

void WebAudio::PlayWave(std::span<const std::uint8_t> wave) {
  if (!wave.empty())
    web_play(wave.data(), static_cast<int>(wave.size()));
}

void WebAudio::Silence() {
  web_silence();
}

}  // namespace glumpo::web

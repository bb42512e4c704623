// The clock: emscripten_get_now (the page's performance clock); a sleep is a browser timer that
// the game's blocking loop waits for through ASYNCIFY. Sleeps and waits are where the game holds
// while the page is away, as the desktop's do while its window is.
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

// Each sleep's start and end, for the page's frame figures (bench/web-figures.mjs).
EM_JS(void, web_slept, (int ms, double start, double end), { Module.glumpo.slept(ms, start, end); });
EM_JS(int, web_away, (), { return Module.glumpo.away() ? 1 : 0; });
// Dims the canvas, resolves when the page is back, and brightens it again.
EM_ASYNC_JS(void, web_hold, (), { await Module.glumpo.hold(); });
// A timer, except right after a touch, when the browser holds timers back (see glumpo-pre.js).
EM_ASYNC_JS(void, web_sleep, (int ms), { await Module.glumpo.sleep(ms); });

}  // namespace

WebClock::WebClock() : start_(emscripten_get_now()) {}

std::int32_t WebClock::NowMs() {
  // Cut to the 32 bits the game reads; it compares times by their signed difference.
  const double elapsed = std::floor(emscripten_get_now() - start_ - heldMs_);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed)));
}

void WebClock::Settle() {
  if (web_away() == 0)
    return;
  const double start = emscripten_get_now();
  web_hold();
  heldMs_ += emscripten_get_now() - start;
}

void WebClock::SleepMs(int ms) {
  Settle();
  const double start = emscripten_get_now();
  web_sleep(std::max(ms, 0));
  web_slept(ms, start, emscripten_get_now());
}

}  // namespace glumpo::web

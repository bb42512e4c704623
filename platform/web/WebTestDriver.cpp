// The test driver's browser side: synthetic keyboard events (a press and its release), the canvas
// read back once the page has drawn.
#include "platform/web/WebTestDriver.h"

#include <emscripten.h>

namespace glumpo::web::testing {
namespace {

EM_JS(void, web_test_key, (int vk, int ms), {
  const c = Module.glumpo.contract;
  let code = Object.keys(c.placedKeys).find((name) => c.placedKeys[name] === vk), key = code;
  const digit = vk - c.firstDigitKey, letter = vk - c.firstLetterKey;
  if (digit >= 0 && digit <= 9) { code = 'Digit' + digit; key = String(digit); }
  if (letter >= 0 && letter < 26) {
    key = String.fromCharCode(97 + letter);
    code = 'Key' + String.fromCharCode(65 + letter);
  }
  const press = () => {
    window.dispatchEvent(new KeyboardEvent('keydown', { code, key, bubbles: true }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code, key, bubbles: true }));
  };
  if (ms > 0) setTimeout(press, ms); else press();
});
// Read after the page's own draw of what was presented before, at the next animation frame when
// one is still to come (waiting for one at every pixel would take a frame each).
EM_ASYNC_JS(int, web_test_pixel, (int x, int y), {
  if (Module.glumpo.drawPending()) await new Promise((resolve) => requestAnimationFrame(resolve));
  const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
  return (d[0] << 16) | (d[1] << 8) | d[2];
});
EM_JS(void, web_test_exit, (int status), { window.testExitStatus = status; });

}  // namespace

void PressKey(int keyCode) { web_test_key(keyCode, 0); }
void PressKeyLater(int keyCode, int ms) { web_test_key(keyCode, ms); }
std::uint32_t CanvasPixel(int x, int y) { return static_cast<std::uint32_t>(web_test_pixel(x, y)); }
void ReportExit(int status) { web_test_exit(status); }

}  // namespace glumpo::web::testing

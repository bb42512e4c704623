// Label text: the browser draws the line on an OffscreenCanvas in the page's fonts (loaded before
// the game starts); the alpha of what it drew is the coverage.
#include <emscripten.h>

#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

// out: width, height, ascent.
EM_JS(void, web_measure_text, (int face, int pixelSize, const char* text, int length, int* out),
      { Module.glumpo.measureText(face, pixelSize, UTF8ToString(text, length), out); });
EM_JS(void, web_draw_text,
      (int face, int pixelSize, const char* text, int length, int width, int height, int ascent,
       std::uint8_t* coverage),
      {
        Module.glumpo.drawText(face, pixelSize, UTF8ToString(text, length), width, height, ascent,
                               coverage);
      });

// Lines wider or taller than this are no label's.
constexpr int kMaxSide = 4096;

}  // namespace

platform::TextImage WebText::RenderText(platform::FontFace face, int pixelSize,
                                        std::string_view text) {
  platform::TextImage image;
  if (pixelSize <= 0 || pixelSize > kMaxSide)
    return image;
  const std::string line(text);
  int metrics[3] = {0, 0, 0};
  web_measure_text(static_cast<int>(face), pixelSize, line.c_str(), static_cast<int>(line.size()),
                   metrics);
  image.height = metrics[1];
  image.ascent = metrics[2];
  if (text.empty() || metrics[0] <= 0 || metrics[1] <= 0 || metrics[0] > kMaxSide ||
      metrics[1] > kMaxSide)
    return image;
  image.width = metrics[0];
  image.coverage.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  web_draw_text(static_cast<int>(face), pixelSize, line.c_str(), static_cast<int>(line.size()),
                image.width, image.height, image.ascent, image.coverage.data());
  return image;
}

}  // namespace glumpo::web

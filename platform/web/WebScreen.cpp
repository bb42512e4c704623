// The display: a present takes the dirty rectangles of the composed frame into the display's own
// copy (in the canvas's byte order) and hands them over; the page puts what changed on the canvas
// once per animation frame, off the game's frame, and shows it at the largest whole scale that
// fits.
#include <emscripten.h>

#include <algorithm>

#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

// rects: x, y, w, h for each of count rectangles, in frame pixels already clipped to the frame.
EM_JS(void, web_put, (const std::uint32_t* rgba, int width, int height, const int* rects, int count,
                      const std::uint32_t* frame),
      { Module.glumpo.put(rgba, width, height, rects, count, frame); });
EM_JS(void, web_display_gone, (), { Module.glumpo.displayGone(); });
EM_JS(void, web_cursor, (int shown), { Module.glumpo.cursor(shown); });
EM_JS(void, web_note, (const char* note, int length, int column),
      { Module.glumpo.note(UTF8ToString(note, length), column); });

// XRGB8888 as ImageData's bytes R, G, B, A read as one little-endian word.
constexpr std::uint32_t Rgba(std::uint32_t xrgb) {
  return 0xFF000000u | (xrgb & 0xFF) << 16 | (xrgb & 0xFF00) | (xrgb >> 16 & 0xFF);
}

}  // namespace

WebScreen::WebScreen(common::Size frame)
    : frame_(frame), rgba_(static_cast<std::size_t>(frame.w) * frame.h, Rgba(0)) {}

WebScreen::~WebScreen() {
  web_display_gone();
}

// The rectangles are taken in now, not at the page's next animation frame: the caller may change
// its frame after the next present, and a burst of presents may come before that frame.
void WebScreen::Present(const platform::Image& frame, std::span<const platform::Rect> dirty) {
  if (frame.width != frame_.w || frame.height != frame_.h ||
      frame.pixels.size() != rgba_.size())
    return;
  std::vector<int> rects;
  rects.reserve(dirty.size() * 4);
  for (const platform::Rect& r : dirty) {
    const int x0 = std::clamp(r.x, 0, frame_.w);
    const int y0 = std::clamp(r.y, 0, frame_.h);
    const int x1 = std::clamp(r.x + r.w, 0, frame_.w);
    const int y1 = std::clamp(r.y + r.h, 0, frame_.h);
    if (x0 >= x1 || y0 >= y1)
      continue;
    for (int y = y0; y < y1; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * frame_.w;
      std::transform(frame.pixels.begin() + row + x0, frame.pixels.begin() + row + x1,
                     rgba_.begin() + row + x0, Rgba);
    }
    rects.insert(rects.end(), {x0, y0, x1 - x0, y1 - y0});
  }
  if (!rects.empty())
    web_put(rgba_.data(), frame_.w, frame_.h, rects.data(), static_cast<int>(rects.size() / 4),
            frame.pixels.data());
}

void WebScreen::ShowNote(std::string_view note) {
  web_note(note.data(), static_cast<int>(note.size()), platform::kNoteColumn);
}

int WebScreen::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  web_cursor(cursorCount_ >= 0 ? 1 : 0);
  return cursorCount_;
}


}  // namespace glumpo::web

// The page's layout asks this for the size of the shown frame whenever the page changes size, in
// device pixels: in a page the largest whole scale, else the largest size that fits; in full
// screen the desktop's rule (a whole scale that fills nine tenths of the height, else the height
// filled). Returns width * 65536 + height.
extern "C" EMSCRIPTEN_KEEPALIVE int glumpo_web_fit(int frameW, int frameH, int areaW, int areaH,
                                                   int fullscreen) {
  const glumpo::common::Size frame{frameW, frameH};
  const glumpo::common::Size area{areaW, areaH};
  const glumpo::common::Placement p = fullscreen != 0 ? glumpo::common::FitFullscreen(frame, area)
                                                      : glumpo::common::FitWhole(frame, area);
  return std::clamp(p.shown.w, 0, 65535) * 65536 + std::clamp(p.shown.h, 0, 65535);
}

// The whole factor the page draws the frame at before the browser smooths it down to the shown
// size (sharp bilinear, as the desktop's).
extern "C" EMSCRIPTEN_KEEPALIVE int glumpo_web_prescale(int frameW, int frameH, int shownW,
                                                        int shownH) {
  return glumpo::common::PreScale({frameW, frameH}, {shownW, shownH});
}

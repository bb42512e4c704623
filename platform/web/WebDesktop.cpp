// The page stands in for the desktop: addresses open in a new tab, the caption is the page's
// title and the icon its icon.
#include <emscripten.h>

#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

EM_JS(void, web_open, (const char* address, int length),
      { Module.glumpo.open(UTF8ToString(address, length)); });
EM_JS(void, web_identity, (const char* caption, int length, const std::uint8_t* png, int size),
      { Module.glumpo.identity(UTF8ToString(caption, length), png, size); });
EM_JS(void, web_show, (int width, int height), { Module.glumpo.show(width, height); });
EM_JS(void, web_keep_awake, (int inGame, int paused),
      { Module.glumpo.keepAwake(inGame !== 0, paused !== 0); });

}  // namespace

void WebDesktop::OpenAddress(std::string_view address) {
  const std::string a(address);
  web_open(a.c_str(), static_cast<int>(a.size()));
}

void WebDesktop::SetWindowIdentity(std::string_view caption,
                                   std::span<const std::vector<std::uint8_t>> iconPngs) {
  const std::string c(caption);
  // The page's icon is one picture, which the browser scales: the largest.
  static const std::vector<std::uint8_t> kNone;
  const std::vector<std::uint8_t>& icon = iconPngs.empty() ? kNone : iconPngs.back();
  web_identity(c.c_str(), static_cast<int>(c.size()), icon.data(), static_cast<int>(icon.size()));
}

void WebDesktop::ShowWindow() { web_show(frame_.w, frame_.h); }

void WebDesktop::SetActivity(platform::Activity activity) {
  web_keep_awake(activity != platform::Activity::kIdle ? 1 : 0,
                 activity == platform::Activity::kPaused ? 1 : 0);
}

}  // namespace glumpo::web

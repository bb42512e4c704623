// The web backend assembled from its parts.
#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

EM_JS(void, web_ended, (), { Module.glumpo.ended(); });

// The backend is the list of its parts.
class WebBackend final : public platform::Backend {
 public:
  explicit WebBackend(common::Size frame) : screen_(frame), desktop_(frame) {}

  platform::Platform Services() override {
    return {clock_, input_, input_, screen_, files_, pictures_, text_, audio_, screen_, desktop_};
  }

 private:
  WebClock clock_;
  WebInput input_{clock_};
  WebScreen screen_;
  WebFiles files_;
  WebText text_;
  WebAudio audio_;
  WebPictures pictures_;
  WebDesktop desktop_;
};

}  // namespace

std::unique_ptr<platform::Backend> CreateWebBackend(common::Size frame) {
  return std::make_unique<WebBackend>(frame);
}

void ReportEnded() { web_ended(); }

}  // namespace glumpo::web

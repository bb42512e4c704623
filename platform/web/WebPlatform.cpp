// The web backend assembled: each service handed to its part.
#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include "platform/common/PlatformOverFiles.h"
#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

EM_JS(void, web_ended, (), { Module.glumpo.ended(); });

class WebPlatform final : public common::PlatformOverFiles<WebFiles> {
 public:
  explicit WebPlatform(common::Size frame) : screen_(frame) {}

  std::int32_t NowMs() override { return clock_.NowMs(); }
  void SleepMs(int ms) override { clock_.SleepMs(ms); }

  platform::KeyState PollKey(int keyCode) override { return input_.PollKey(keyCode); }
  bool EventPending() override { return input_.EventPending(); }
  std::optional<platform::InputEvent> NextEvent() override { return input_.NextEvent(); }
  void WaitForEvent(std::int32_t deadlineMs) override { input_.WaitForEvent(deadlineMs); }

  int ShowCursor(bool show) override { return screen_.ShowCursor(show); }

  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override {
    return pictures_.DecodePicture(file);
  }

  platform::TextImage RenderText(platform::FontFace face, int pixelSize,
                                 std::string_view text) override {
    return text_.RenderText(face, pixelSize, text);
  }

  void PlayWave(std::span<const std::uint8_t> wave) override { audio_.PlayWave(wave); }
  void Silence() override { audio_.Silence(); }

  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty) override {
    screen_.Present(frame, dirty);
  }

  void OpenAddress(std::string_view address) override { desktop_.OpenAddress(address); }
  void SetWindowIdentity(std::string_view caption, std::span<const std::uint8_t> iconPng) override {
    desktop_.SetWindowIdentity(caption, iconPng);
  }
  void ShowWindow() override { screen_.Show(); }

 private:
  WebClock clock_;
  WebInput input_{clock_};
  WebScreen screen_;
  WebText text_;
  WebAudio audio_;
  WebPictures pictures_;
  WebDesktop desktop_;
};

}  // namespace

std::unique_ptr<platform::Platform> CreateWebPlatform(common::Size frame) {
  return std::make_unique<WebPlatform>(frame);
}

void ReportEnded() { web_ended(); }

}  // namespace glumpo::web

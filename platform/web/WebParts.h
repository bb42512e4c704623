// The web backend's parts, one per service; each talks to its counterpart in glumpo-pre.js.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/ControllerMap.h"
#include "platform/common/DeadlineQueue.h"
#include "platform/common/Scaling.h"

namespace glumpo::web {

// Milliseconds since the page's clock started, less the time held; sleeps hand the thread back
// to the browser.
class WebClock final : public common::SettlingClock {
 public:
  WebClock();
  std::int32_t NowMs() override;
  void SleepMs(int ms) override;
  // While the page is away (hidden, or it lost the focus it had), the game holds: this returns
  // only when the page is back, the last frame shows dimmed meanwhile and the clock stands still.
  void Settle() override;

 private:
  double start_ = 0;
  double heldMs_ = 0;
};

// Keys and clicks from the page, controllers from the Gamepad API.
class WebInput final : public common::DeadlineQueue, public platform::Keyboard {
 public:
  explicit WebInput(WebClock& clock) : DeadlineQueue(clock) {}
  platform::KeyState PollKey(int keyCode) override;
  bool EventPending() override;
  std::optional<platform::InputEvent> NextEvent() override;

 private:
  // Yields to the browser until a page event comes or `ms` pass; while a controller is connected,
  // no longer than its sampling interval.
  void Block(std::int32_t ms) override;
  struct Pad {
    int index = 0;
    std::uint32_t buttons = 0;  // bit n: standard button n held
    int x = 0;
    int y = 0;
  };
  // Compares the pads with their last sample and feeds the differences to the tracker.
  void SamplePads();

  common::PadTracker pads_;
  std::vector<Pad> padState_;
  std::deque<platform::InputEvent> padEvents_;
  std::vector<int> padPressed_;  // keys a pad pressed since they were last polled
  bool padsSeen_ = false;
};

// The canvas: dirty rectangles taken into the display's copy at each present and put on the canvas
// by the page once per animation frame; the cursor.
class WebScreen final : public platform::Display, public platform::Cursor {
 public:
  explicit WebScreen(common::Size frame);
  ~WebScreen() override;
  WebScreen(const WebScreen&) = delete;
  WebScreen& operator=(const WebScreen&) = delete;
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty) override;
  // The page shows it over the canvas's right margin, outside the canvas's pixels.
  void ShowNote(std::string_view note) override;
  int ShowCursor(bool show) override;

 private:
  common::Size frame_;
  std::vector<std::uint32_t> rgba_;  // what was presented, in the byte order ImageData wants
  int cursorCount_ = 0;
};

// Label text drawn by the browser in the fonts the page loaded before the game started.
class WebText final : public platform::Text {
 public:
  platform::TextImage RenderText(platform::FontFace face, int pixelSize,
                                 std::string_view text) override;
};

// Web Audio: one voice; silent until the page's first gesture lets audio start.
class WebAudio final : public platform::Audio {
 public:
  void PlayWave(std::span<const std::uint8_t> wave) override;
  void Silence() override;
};

// The served folder, known from its build-time listing; files fetched as they are needed.
class WebFiles final : public platform::Files {
 public:
  bool ProgramFileExists(std::string_view name) override;
  std::optional<std::vector<std::uint8_t>> ReadProgramFile(std::string_view name,
                                                           std::size_t maxBytes) override;
  std::string ProgramFileAddress(std::string_view name) override;
};

// Pictures decoded by the browser after the shared size probe has let them through.
class WebPictures final : public platform::Pictures {
 public:
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override;
};

// The page as the game's desktop: its title and icon, new tabs for addresses, the canvas shown
// at the frame's size.
class WebDesktop final : public platform::Desktop {
 public:
  explicit WebDesktop(common::Size frame) : frame_(frame) {}
  void OpenAddress(std::string_view address) override;
  void SetWindowIdentity(std::string_view caption,
                         std::span<const std::vector<std::uint8_t>> iconPngs) override;
  void ShowWindow() override;
  void SetActivity(platform::Activity activity) override;

 private:
  common::Size frame_;
};

}  // namespace glumpo::web

// The headless backend's virtual time, scripted input and records.
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <limits>

#if GLUMPO_HEADLESS_PICTURES
#include "platform/codecs/PictureDecoder.h"
#endif

namespace glumpo::headless {

HeadlessPlatform::HeadlessPlatform(std::filesystem::path programFolder)
    : files_(std::move(programFolder)) {}

void HeadlessPlatform::Add(const ScriptEvent& e) {
  if (e.ms <= now_) {
    Apply(e);
  } else {
    script_.emplace(e.ms, e);
  }
}

void HeadlessPlatform::KeyDown(std::int32_t ms, int keyCode) {
  Add({ms, ScriptEvent::Kind::kKeyDown, keyCode});
}
void HeadlessPlatform::KeyUp(std::int32_t ms, int keyCode) {
  Add({ms, ScriptEvent::Kind::kKeyUp, keyCode});
}
void HeadlessPlatform::Tap(std::int32_t ms, int keyCode, std::int32_t holdMs) {
  KeyDown(ms, keyCode);
  KeyUp(ms + holdMs, keyCode);
}
void HeadlessPlatform::Click(std::int32_t ms, int x, int y) {
  Add({ms, ScriptEvent::Kind::kClick, 0, x, y});
}
void HeadlessPlatform::Pointer(std::int32_t ms, int x, int y) {
  Add({ms, ScriptEvent::Kind::kPointer, 0, x, y});
}
void HeadlessPlatform::Close(std::int32_t ms) { Add({ms, ScriptEvent::Kind::kClose}); }

void HeadlessPlatform::Apply(const ScriptEvent& e) {
  using Kind = platform::InputEvent::Kind;
  switch (e.kind) {
    case ScriptEvent::Kind::kKeyDown: {
      Key& k = keys_[e.keyCode];
      if (!k.down) {
        k.pressed = true;  // a real press, not an auto-repeat
      }
      k.down = true;
      queue_.push_back({Kind::kKeyDown, e.keyCode});
      break;
    }
    case ScriptEvent::Kind::kKeyUp:
      keys_[e.keyCode].down = false;
      break;
    case ScriptEvent::Kind::kClick:
      queue_.push_back({Kind::kClick, 0, e.x, e.y});
      break;
    case ScriptEvent::Kind::kClose:
      queue_.push_back({Kind::kClose});
      break;
    case ScriptEvent::Kind::kPointer:
      queue_.push_back({Kind::kPointer, 0, e.x, e.y});
      break;
  }
}

void HeadlessPlatform::At(std::int32_t ms, std::function<void()> fn) {
  alarms_.emplace(ms, std::move(fn));
}

void HeadlessPlatform::AdvanceTo(std::int32_t ms) {
  for (;;) {
    const bool alarmDue = !alarms_.empty() && alarms_.begin()->first <= ms;
    const bool inputDue = !script_.empty() && script_.begin()->first <= ms;
    if (alarmDue && (!inputDue || alarms_.begin()->first <= script_.begin()->first)) {
      now_ = std::max(now_, alarms_.begin()->first);
      const std::function<void()> fn = std::move(alarms_.begin()->second);
      alarms_.erase(alarms_.begin());
      fn();
    } else if (inputDue) {
      const ScriptEvent e = script_.begin()->second;
      script_.erase(script_.begin());
      now_ = std::max(now_, e.ms);
      Apply(e);
    } else {
      break;
    }
  }
  now_ = std::max(now_, ms);
}

void HeadlessPlatform::SleepMs(int ms) {
  const std::int64_t target = static_cast<std::int64_t>(now_) + std::max(ms, 0);
  AdvanceTo(static_cast<std::int32_t>(
      std::min<std::int64_t>(target, std::numeric_limits<std::int32_t>::max())));
}

platform::KeyState HeadlessPlatform::PollKey(int keyCode) {
  Key& k = keys_[keyCode];
  const platform::KeyState state{k.down, k.pressed};
  k.pressed = false;
  return state;
}

bool HeadlessPlatform::EventPending() { return !queue_.empty(); }

std::optional<platform::InputEvent> HeadlessPlatform::NextEvent() {
  if (queue_.empty()) {
    return std::nullopt;
  }
  const platform::InputEvent e = queue_.front();
  queue_.pop_front();
  return e;
}

void HeadlessPlatform::WaitForEvent(std::int32_t deadlineMs) {
  if (!queue_.empty()) {
    return;
  }
  // Jump to whichever comes first: the next scripted input that makes an event, or the deadline.
  while (queue_.empty() && !script_.empty() && script_.begin()->first <= deadlineMs) {
    AdvanceTo(script_.begin()->first);
  }
  if (queue_.empty()) {
    AdvanceTo(deadlineMs);
  }
}

int HeadlessPlatform::ShowCursor(bool show) {
  cursor_ += show ? 1 : -1;
  cursorRequests_.push_back(show ? 1 : -1);
  return cursor_;
}

std::optional<platform::Image> HeadlessPlatform::DecodePicture(std::span<const std::uint8_t> file) {
#if GLUMPO_HEADLESS_PICTURES
  return codecs::DecodePictureBytes(file);
#else
  static_cast<void>(file);
  return std::nullopt;
#endif
}

platform::TextImage HeadlessPlatform::RenderText(platform::FontFace face, int pixelSize,
                                                 std::string_view text) {
  if (text_ != nullptr) {
    return text_->RenderText(face, pixelSize, text);
  }
  return {};  // no fonts by default: tests stay independent of the installed fonts
}

void HeadlessPlatform::PlayWave(std::span<const std::uint8_t> wave) {
  sounds_.push_back({now_, wave.size(), wave.data()});
}

void HeadlessPlatform::Present(const platform::Image& frame,
                               std::span<const platform::Rect> dirty) {
  ++presents_;
  lastFrame_ = &frame;
  if (!keepScreen_) {
    return;
  }
  if (screen_.width != frame.width || screen_.height != frame.height) {
    screen_ = platform::Image{frame.width, frame.height,
                              std::vector<std::uint32_t>(frame.pixels.size(), 0u)};
  }
  for (const platform::Rect& r : dirty) {
    const int x0 = std::max(r.x, 0);
    const int y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, frame.width);
    const int y1 = std::min(r.y + r.h, frame.height);
    for (int y = y0; y < y1; ++y) {
      const auto row = static_cast<std::ptrdiff_t>(y) * frame.width;
      std::copy(frame.pixels.begin() + row + x0, frame.pixels.begin() + row + x1,
                screen_.pixels.begin() + row + x0);
    }
  }
}

void HeadlessPlatform::OpenAddress(std::string_view address) { addresses_.emplace_back(address); }

void HeadlessPlatform::SetWindowIdentity(std::string_view caption,
                                         std::span<const std::vector<std::uint8_t>> iconPngs) {
  caption_ = caption;
  icons_.assign(iconPngs.begin(), iconPngs.end());
}

}  // namespace glumpo::headless

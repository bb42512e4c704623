// Keys, clicks and pointer moves come from the page's listeners (glumpo-pre.js), which keep each
// key's state and a queue of events; controllers are sampled from the Gamepad API, which has no
// events of its own for buttons.
#include <emscripten.h>

#include <algorithm>
#include <array>

#include "platform/web/StandardPad.h"
#include "platform/web/WebContract.h"
#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

// How often a wait looks at the controllers while one is connected.
constexpr int kPadSampleMs = 16;
constexpr int kMaxPads = 8;

EM_JS(int, web_poll_key, (int vk), { return Module.glumpo.pollKey(vk); });
EM_JS(int, web_pending, (), { return Module.glumpo.pending(); });
EM_JS(int, web_next_event, (int* out), { return Module.glumpo.next(out); });
EM_ASYNC_JS(void, web_wait, (double ms), { await Module.glumpo.wait(ms); });
// Writes index, button mask (standard buttons 0..31), stick x, stick y (the Gamepad API's raw
// axes, which StickValue turns into the shared map's scale) for each connected pad with the
// standard mapping; returns how many.
EM_JS(int, web_sample_pads, (double* out, int max), { return Module.glumpo.samplePads(out, max); });

}  // namespace

void WebInput::SamplePads() {
  std::array<double, kMaxPads * 4> raw{};
  const int count = std::clamp(web_sample_pads(raw.data(), kMaxPads), 0, kMaxPads);
  if (count == 0 && !padsSeen_)
    return;
  padsSeen_ = count > 0;
  std::vector<Pad> now;
  for (int i = 0; i < count; ++i) {
    now.push_back({static_cast<int>(raw[4 * i]), static_cast<std::uint32_t>(raw[4 * i + 1]),
                   StickValue(raw[4 * i + 2]), StickValue(raw[4 * i + 3])});
  }
  const auto take = [&](const common::PadEvent& e) {
    for (const int vk : pads_.Apply(e)) {
      padEvents_.push_back({platform::InputEvent::Kind::kKeyDown, vk, 0, 0});
      padPressed_.push_back(vk);
    }
  };
  using Kind = common::PadEvent::Kind;
  for (const Pad& old : padState_) {
    if (std::none_of(now.begin(), now.end(), [&](const Pad& p) { return p.index == old.index; }))
      take({Kind::kRemoved, old.index, 0, 0});
  }
  for (const Pad& pad : now) {
    const auto was = std::find_if(padState_.begin(), padState_.end(),
                                  [&](const Pad& p) { return p.index == pad.index; });
    const Pad before = was != padState_.end() ? *was : Pad{pad.index, 0, 0, 0};
    for (int b = 0; b < 32; ++b) {
      const bool held = (pad.buttons >> b & 1u) != 0;
      if (held == ((before.buttons >> b & 1u) != 0))
        continue;
      if (const std::optional<common::PadButton> button = PadButtonOfStandard(b))
        take({held ? Kind::kButtonDown : Kind::kButtonUp, pad.index, static_cast<int>(*button), 0});
    }
    if (pad.x != before.x)
      take({Kind::kAxis, pad.index, static_cast<int>(common::PadAxis::kLeftX), pad.x});
    if (pad.y != before.y)
      take({Kind::kAxis, pad.index, static_cast<int>(common::PadAxis::kLeftY), pad.y});
  }
  padState_ = std::move(now);
}

platform::KeyState WebInput::PollKey(int keyCode) {
  SamplePads();
  const int bits = web_poll_key(keyCode);
  platform::KeyState state{(bits & 1) != 0 || pads_.Held(keyCode), (bits & 2) != 0};
  if (const auto it = std::find(padPressed_.begin(), padPressed_.end(), keyCode);
      it != padPressed_.end()) {
    state.pressedSincePreviousQuery = true;
    std::erase(padPressed_, keyCode);
  }
  return state;
}

bool WebInput::EventPending() {
  SamplePads();
  return !padEvents_.empty() || web_pending() > 0;
}

std::optional<platform::InputEvent> WebInput::NextEvent() {
  if (padEvents_.empty())
    SamplePads();
  if (!padEvents_.empty()) {
    const platform::InputEvent e = padEvents_.front();
    padEvents_.pop_front();
    return e;
  }
  std::array<int, 4> raw{};
  while (web_next_event(raw.data()) != 0) {
    // Only the kinds the page sends; anything else is dropped, never cast into a kind.
    for (const contract::NamedNumber& kind : contract::kEventKinds) {
      if (raw[0] == kind.value)
        return platform::InputEvent{static_cast<platform::InputEvent::Kind>(kind.value), raw[1],
                                    raw[2], raw[3]};
    }
  }
  return std::nullopt;
}

void WebInput::Block(std::int32_t ms) {
  // A page event ends the wait at once; controllers have to be looked at now and then.
  web_wait(padsSeen_ ? std::min(ms, kPadSampleMs) : ms);
}

}  // namespace glumpo::web

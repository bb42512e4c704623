// Start-up, shut-down, the attract screen's colour cycling, the credits link and the event pump.
#include <cstdint>
#include <string_view>
#include <limits>
#include <vector>

#include "frontend/Game.h"
#include "model/Arithmetic.h"

namespace glumpo::frontend {
namespace {

using platform::InputEvent;

// An icon file larger than this is not an icon.
constexpr std::size_t kMaxIconFileBytes = 1u << 20;

const char* const kEnhancedKeys =
    "(5) Insert Coin   (1) 1 Play   (2) 2 Play   (E) Enhanced/Original   (S) Speed   (Esc) Exit";

bool Due(Game& g, const Timer& t) {
  return t.enabled && g.Os.clock.NowMs() - t.due >= 0;
}

// Runs a due timer's handler once, with the next tick counted from now.
template <typename Handler>
void DispatchTimer(Game& g, Timer& t, Handler handler) {
  if (Due(g, t)) {
    t.due = g.Os.clock.NowMs() + t.intervalMs;
    handler(g);
  }
}

void PointerMoved(Game& g, int x, int y) {
  g.pointerX = x;
  g.pointerY = y;
  if (g.Win.LabelAt(g.Win.lblCredits, x, y)) {
    if (!g.Win.tip.visible) {
      StopTimer(g.tipTimer);  // the pointer must rest before the tip shows
      StartTimer(g, g.tipTimer);
    }
  } else {
    StopTimer(g.tipTimer);
    g.Win.HideToolTip();
  }
}

void ShowCreditsTip(Game& g) {
  StopTimer(g.tipTimer);
  if (g.Win.LabelAt(g.Win.lblCredits, g.pointerX, g.pointerY)) {
    g.Win.ShowToolTip(CreditsTip(g), g.pointerX + 2, g.pointerY + 20);
  }
}

}  // namespace

Game::Game(const platform::Platform& platform) : GamePlay(platform) {
  Host = this;
  tmrWibbet.enabled = true;
  tmrWibbet.due = platform.clock.NowMs() + tmrWibbet.intervalMs;
}

void Game::PumpEventsIfPending() {
  if (PendingEvents(*this) != 0) {
    DispatchEvents(*this);
  }
}

void StartTimer(Game& g, Timer& t) {
  if (!t.enabled) {
    t.enabled = true;
    t.due = g.Os.clock.NowMs() + t.intervalMs;
  }
}

void StopTimer(Timer& t) { t.enabled = false; }

std::uint32_t PendingEvents(Game& g) {
  std::uint32_t pending = 0;
  if (g.Os.events.EventPending()) {
    pending |= kPendingKey | kPendingButton | kPendingPosted;
  }
  if (Due(g, g.tmrGameOver) || Due(g, g.tmrReady) || Due(g, g.tmrWibbet) || Due(g, g.tipTimer)) {
    pending |= kPendingTimer;
  }
  if (g.Win.PaintPending()) {
    pending |= kPendingPaint;
  }
  return pending;
}

void DispatchEvents(Game& g) {
  while (std::optional<InputEvent> e = g.Os.events.NextEvent()) {
    switch (e->kind) {
      case InputEvent::Kind::kKeyDown:
        StopTimer(g.tipTimer);
        g.Win.HideToolTip();
        Form_KeyDown(g, e->keyCode);
        break;
      case InputEvent::Kind::kClick:
        StopTimer(g.tipTimer);
        g.Win.HideToolTip();
        if (g.Win.LabelAt(g.Win.lblCredits, e->x, e->y)) {
          lblCredits_Click(g);
        }
        break;
      case InputEvent::Kind::kPointer:
        PointerMoved(g, e->x, e->y);
        break;
      case InputEvent::Kind::kClose:
        Form_Unload(g);
      case InputEvent::Kind::kExpose:
        g.Win.InvalidateAll();
        break;
    }
  }
  g.Win.PresentPending();
  DispatchTimer(g, g.tmrGameOver, tmrGameOver_Timer);
  DispatchTimer(g, g.tmrReady, tmrReady_Timer);
  DispatchTimer(g, g.tmrWibbet, tmrWibbet_Timer);
  DispatchTimer(g, g.tipTimer, ShowCreditsTip);
  g.Win.PresentPending();
}

void WaitForPending(Game& g, std::int32_t limitMs) {
  if (PendingEvents(g) != 0) {
    return;
  }
  std::int32_t deadline = limitMs;
  for (const Timer* t : {&g.tmrGameOver, &g.tmrReady, &g.tmrWibbet, &g.tipTimer}) {
    if (t->enabled && t->due < deadline) {
      deadline = t->due;
    }
  }
  g.Os.events.WaitForEvent(deadline);
}

void Form_Load(Game& g) {
  g.Settings.Enhanced = model::AsFlag(g.Os.files.ProgramFileExists("Level1.jpg"));
  // The window's icon: the sizes task bars and window lists take (the page's first stage names the
  // same files). The 24, 192 and 512 pixel icons are for menus and the page's manifest.
  std::vector<std::vector<std::uint8_t>> icons;
  for (const char* name : {"glumpo-16.png", "glumpo-32.png", "glumpo-48.png", "glumpo-64.png",
                           "glumpo-128.png", "glumpo-256.png"}) {
    if (std::optional<std::vector<std::uint8_t>> png = g.Os.files.ReadProgramFile(name, kMaxIconFileBytes))
      icons.push_back(std::move(*png));
  }
  g.Os.desktop.SetWindowIdentity("Glumpo", icons);
  g.Os.desktop.ShowWindow();
  g.Win.InvalidateAll();
  g.PumpEventsIfPending();
  presentation::LoadSounds(g);
  presentation::LoadPicture(g, g.Win.pctTiles, "glumpopics.jpg", true);
  model::SetStartValues(g);
  g.Win.SetVisible(g.Win.pctStats, false);
  if (g.Settings.Enhanced == model::kTrue) {
    g.Win.SetCaption(g.Win.lblTitle, "ENHANCED GLUMPO");
    g.Win.SetCaption(g.Win.lblKeys, kEnhancedKeys);
  }
}

void Form_Unload(Game& g) {
  g.Os.cursor.ShowCursor(true);
  throw ProgramClosed{};
}

void RunWindow(Game& g) {
  Form_Load(g);
  for (;;) {
    WaitForPending(g);
    DispatchEvents(g);
  }
}

void tmrWibbet_Timer(Game& g) {
  const double r = g.Rng.Next();
  const double gr = g.Rng.Next();
  const double b = g.Rng.Next();
  auto component = [](double x) { return static_cast<int>(model::RoundHalfEven(x * 255.0)); };
  g.Win.SetColour(g.Win.lblWibbet,
                  presentation::Rgb(component(r), component(gr), component(b)));
}

std::string CreditsAddress(const Game& g) {
  return g.Os.files.ProgramFileAddress(kHelpPage);
}

std::string ReadableAddress(std::string_view address) {
  constexpr std::string_view kFile = "file://";
  if (address.substr(0, kFile.size()) != kFile)
    return std::string(address);
  const auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
  };
  std::string path;
  for (std::size_t i = kFile.size(); i < address.size(); ++i) {
    if (address[i] == '%' && i + 2 < address.size() && hex(address[i + 1]) >= 0 &&
        hex(address[i + 2]) >= 0) {
      path += static_cast<char>(hex(address[i + 1]) * 16 + hex(address[i + 2]));
      i += 2;
    } else {
      path += address[i];
    }
  }
  return path;
}

std::string CreditsTip(const Game& g) { return ReadableAddress(CreditsAddress(g)); }

void lblCredits_Click(Game& g) { g.Os.desktop.OpenAddress(CreditsAddress(g)); }

}  // namespace glumpo::frontend

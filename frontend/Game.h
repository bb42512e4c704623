// The window frmGlumpo's behaviour: start-up and shut-down, the event pump and its timers, the
// attract screen, the operator keys and the flow of a game.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "play/GamePlay.h"

namespace glumpo::frontend {

// A timer over platform time: enabling starts its interval; once due it is pending; a dispatch
// runs its handler once and schedules the next tick from then, so ticks never pile up.
struct Timer {
  int intervalMs = 0;
  bool enabled = false;
  std::int32_t due = 0;
};

// Thrown by Form_Unload to abandon every procedure still running; caught by main and tests.
struct ProgramClosed {};

class Game : public play::GamePlay, public play::FrameHost {
 public:
  explicit Game(const platform::Platform& platform);

  Timer tmrGameOver{500};
  Timer tmrReady{500};
  Timer tmrWibbet{100};
  // The credits line's tool tip shows when the pointer has rested on it this long.
  Timer tipTimer{500};
  int pointerX = 0;
  int pointerY = 0;
  std::string MessageText;
  std::int32_t ReadyTicks = 0;
  std::int32_t GameOverTicks = 0;

  void PumpEventsIfPending() override;
};

// Event classes of PendingEvents, one bit each.
inline constexpr std::uint32_t kPendingKey = 0x01;
inline constexpr std::uint32_t kPendingButton = 0x04;
inline constexpr std::uint32_t kPendingPosted = 0x08;
inline constexpr std::uint32_t kPendingTimer = 0x10;
inline constexpr std::uint32_t kPendingPaint = 0x20;

void StartTimer(Game& g, Timer& t);
void StopTimer(Timer& t);

std::uint32_t PendingEvents(Game& g);
// Dispatches every waiting event and due timer, each handler to its end.
void DispatchEvents(Game& g);
// Waits without spinning until an event is pending, a timer is due or the clock reaches limitMs.
void WaitForPending(Game& g, std::int32_t limitMs = std::numeric_limits<std::int32_t>::max());

// Start-up, the event loop of the attract screen, and the end.
void Form_Load(Game& g);
[[noreturn]] void Form_Unload(Game& g);
// Runs start-up and then the window's event loop until the program is closed.
void RunWindow(Game& g);

void Form_KeyDown(Game& g, int keyCode);
void UpdateCreditLabels(Game& g);
void tmrWibbet_Timer(Game& g);
void lblCredits_Click(Game& g);
// The address the credits line opens.
std::string CreditsAddress(const Game& g);
// What the credits line's tool tip shows: the address as a reader writes it, a file's path
// without its percent-encoding.
std::string CreditsTip(const Game& g);
std::string ReadableAddress(std::string_view address);

// Game flow.
void StartGame(Game& g);
void ShowReady(Game& g);
void ShowGameOver(Game& g);
void tmrReady_Timer(Game& g);
void tmrGameOver_Timer(Game& g);
void LoseLife(Game& g);

inline constexpr const char* kHelpPage = "how-to-play.html";

}  // namespace glumpo::frontend

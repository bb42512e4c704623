// The play context and the rules of one frame: muncher, ghosts, contact and scoring, the bonus
// item and the frame loop.
#pragma once

#include <cstdint>

#include "presentation/GameView.h"

namespace glumpo::play {

// The sleep between two frames of play, in milliseconds.
inline constexpr int kFrameSleepMs = 10;

// What the play loop needs from the window above it.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // Handles the window events already waiting (once per frame).
  virtual void PumpEventsIfPending() = 0;
};

// What the muncher's keyboard poll answered in a pass: arrows down now, P newly pressed.
struct PassKeys {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool p = false;
};

enum class PassEnd { kNone, kCaught, kCleared };

// Watches the play loop from outside (replays, soaks); never changes a record.
class PlayObserver {
 public:
  virtual ~PlayObserver() = default;
  virtual void OnPlayEntered() {}
  virtual void OnPass(const PassKeys& /*keys*/, PassEnd /*end*/) {}
};

struct GamePlay : presentation::GameView {
  using GameView::GameView;
  FrameHost* Host = nullptr;
  PlayObserver* Observer = nullptr;
  PassKeys LastKeys;  // the answers of the latest MoveMuncher poll
};

// How a call of RunPlay ended; the caller runs LoseLife or ShowReady next.
enum class PlayOutcome { kCaught, kCleared };

void MoveMuncher(GamePlay& g);
void MoveGhosts(GamePlay& g, bool extra);
void CheckContacts(GamePlay& g);
void AddScore(GamePlay& g, std::int32_t points);
void AwardExtraLife(GamePlay& g);

// The bonus item's three steps.
void BonusEatingTest(GamePlay& g);
void BonusRemovalStep(GamePlay& g);
void BonusAppearanceStep(GamePlay& g);
std::int32_t BonusValue(int level);

PlayOutcome RunPlay(GamePlay& g);

}  // namespace glumpo::play

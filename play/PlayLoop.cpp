// The frame loop: one life of the current player, from the end of "READY!" until the muncher is
// caught or the board is empty.
#include "play/GamePlay.h"

namespace glumpo::play {
namespace {

void Pump(GamePlay& g) {
  if (g.Host != nullptr) {
    g.Host->PumpEventsIfPending();
  }
}

void Notify(GamePlay& g, PassEnd end) {
  if (g.Observer != nullptr) {
    g.Observer->OnPass(g.LastKeys, end);
  }
}

// Steps 1 to 8 of the level-cleared sequence; the caller shows "READY!" next.
void ClearLevel(GamePlay& g) {
  model::PlayerState& p = g.Player;
  p.BonusClock = 0;
  ++p.Level;
  p.FreshStart = model::kTrue;
  AddScore(g, 1000);
  presentation::DrawStatusStrip(g);
  presentation::BuildMaze(g);
  presentation::ResetActors(g);
  presentation::PlaySound(g, g.Settings.Enhanced != 0 ? 5 : 6);
}

}  // namespace

PlayOutcome RunPlay(GamePlay& g) {
  model::PlayerState& p = g.Player;
  p.Direction = model::kLeft;
  std::int32_t skipCounter = 0;
  if (g.Observer != nullptr) {
    g.Observer->OnPlayEntered();
  }
  for (;;) {
    MoveMuncher(g);
    if (p.Paused != 0) {
      // A paused game still rests and lets the window handle its events (the coin key, Esc, a
      // close request), so it can be closed while paused.
      g.Os.clock.SleepMs(kFrameSleepMs);
      Pump(g);
      Notify(g, PassEnd::kNone);
      continue;
    }
    MoveGhosts(g, false);
    if (p.Level >= 8) {
      --skipCounter;
      if (skipCounter < 1) {
        skipCounter = 16 - p.Level / 2;
        MoveGhosts(g, true);
      }
    }
    CheckContacts(g);
    presentation::EraseSprites(g);
    BonusRemovalStep(g);
    if (p.Died != 0) {
      Notify(g, PassEnd::kCaught);
      return PlayOutcome::kCaught;
    }
    if (p.DotsLeft < 1) {
      Notify(g, PassEnd::kCleared);
      ClearLevel(g);
      return PlayOutcome::kCleared;
    }
    if (p.AteDot != 0) {
      presentation::RestoreEatenDot(g);
    }
    BonusAppearanceStep(g);
    presentation::DrawSprites(g);
    g.Win.Refresh(g.Win.pctScreen);
    g.Os.clock.SleepMs(kFrameSleepMs);
    Pump(g);
    Notify(g, PassEnd::kNone);
  }
}

}  // namespace glumpo::play

// A game from its start through "READY!", lives, turns and levels to "GAME OVER!".
#include <string>

#include "frontend/Game.h"

namespace glumpo::frontend {
namespace {

// The blink step shared by both message timers: the message on odd ticks, blank on even ones.
void Blink(Game& g, std::int32_t ticks) {
  presentation::Window& w = g.Win;
  if (ticks % 2 != 0) {
    w.SetCaption(w.lblReady, g.MessageText);
    if (g.Settings.Players == 2) {
      w.SetCaption(w.lblPlayer, "PLAYER " + std::to_string(g.Settings.CurrentPlayer + 1));
    }
  } else {
    w.SetCaption(w.lblReady, "");
    w.SetCaption(w.lblPlayer, "");
  }
  w.Refresh(w.lblReady);
}

void ClearMessage(Game& g) {
  g.Win.SetCaption(g.Win.lblReady, "");
  g.Win.SetCaption(g.Win.lblPlayer, "");
  g.Win.Refresh(g.Win.lblReady);
}

}  // namespace

void StartGame(Game& g) {
  presentation::Window& w = g.Win;
  model::PlayerState& p = g.Player;
  if (g.Settings.InGame == 0) {
    g.Os.cursor.ShowCursor(false);  // one hide per game, matched by the show at its end
  }
  StopTimer(g.tmrWibbet);
  w.SetVisible(w.pctScreen, true);
  w.SetVisible(w.lblKeys, false);
  p.Lives = 3;
  p.Level = 1;
  p.Score = 0;
  w.SetVisible(w.pctStats, true);
  w.SetCaption(w.lblHiscore, std::to_string(g.Settings.HighScore));
  presentation::Label& score = w.lblScore[g.Settings.CurrentPlayer & 1];
  w.SetCaption(score, "00");
  w.Refresh(w.lblHiscore);
  w.Refresh(score);
  p.FreshStart = model::kTrue;
  presentation::LoadPicture(g, w.pctTiles, "glumpopics.jpg", true);
  presentation::BuildMaze(g);
  presentation::ResetActors(g);
  presentation::DrawStatusStrip(g);
  presentation::PlaySound(g, g.Settings.Enhanced != 0 ? 5 : 6);
  ShowReady(g);
}

void ShowReady(Game& g) {
  g.Win.SetColour(g.Win.lblReady, presentation::Rgb(255, 255, 0));
  StartTimer(g, g.tmrReady);
  g.MessageText = "READY!";
}

void ShowGameOver(Game& g) {
  StartTimer(g, g.tmrGameOver);
  g.MessageText = "GAME OVER!";
}

void tmrReady_Timer(Game& g) {
  int limit = 6;
  if (g.Player.FreshStart == model::kTrue) {
    limit = g.Settings.Enhanced == model::kTrue ? 12 : 14;
  }
  ++g.ReadyTicks;
  if (g.ReadyTicks == limit) {
    ClearMessage(g);
    g.ReadyTicks = 0;
    StopTimer(g.tmrReady);
    if (play::RunPlay(g) == play::PlayOutcome::kCaught) {
      LoseLife(g);
    } else {
      ShowReady(g);
    }
  }
  Blink(g, g.ReadyTicks);
}

void tmrGameOver_Timer(Game& g) {
  ++g.GameOverTicks;
  if (g.GameOverTicks == 6) {
    ClearMessage(g);
    g.GameOverTicks = 0;
    StopTimer(g.tmrGameOver);
    return;
  }
  Blink(g, g.GameOverTicks);
}

void LoseLife(Game& g) {
  model::PlayerState& p = g.Player;
  model::GameSettings& s = g.Settings;
  presentation::Window& w = g.Win;
  p.Died = model::kFalse;
  --p.Lives;
  g.SavedPlayers[s.CurrentPlayer] = p;
  if (p.Lives <= 0) {
    presentation::LoadLevelPicture(g);
    ShowGameOver(g);
    // The blinking goes on in the timer; wait for it without spinning.
    while (g.tmrGameOver.enabled) {
      WaitForPending(g);
      g.PumpEventsIfPending();
    }
  }
  if (s.Players == 2 && g.SavedPlayers[1 - s.CurrentPlayer].Lives > 0) {
    model::SwapBoards(g);
    s.CurrentPlayer = static_cast<std::int16_t>(1 - s.CurrentPlayer);
    p = g.SavedPlayers[s.CurrentPlayer];
    if (p.FreshStart == model::kTrue) {
      StartGame(g);
      return;
    }
    presentation::LoadLevelPicture(g);
  }
  if (p.Lives > 0) {
    presentation::DrawStatusStrip(g);
    play::AddScore(g, 0);
    presentation::ResetActors(g);
    ShowReady(g);
    return;
  }
  s.InGame = model::kFalse;
  g.Os.desktop.SetActivity(platform::Activity::kIdle);
  w.SetVisible(w.pctScreen, false);
  g.Stats().Fill(w.pctStats.background);
  w.SetVisible(w.lblKeys, true);
  StartTimer(g, g.tmrWibbet);
  w.SetVisible(w.pctStats, false);
  g.Os.cursor.ShowCursor(true);
}

}  // namespace glumpo::frontend

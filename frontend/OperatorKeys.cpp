// The cabinet's front panel: coins, the start keys, speed, look and Esc; and the sound's M key.
#include <string>

#include "frontend/Game.h"

namespace glumpo::frontend {

using namespace platform::vk;

void Form_KeyDown(Game& g, int keyCode) {
  model::GameSettings& s = g.Settings;
  presentation::Window& w = g.Win;
  switch (keyCode) {
    case kEscape:
      Form_Unload(g);
    case kE:
      if (s.InGame == 0 && g.Os.files.ProgramFileExists("Level1.jpg")) {
        s.Enhanced = s.Enhanced != 0 ? model::kFalse : model::kTrue;
        w.SetCaption(w.lblTitle,
                     s.Enhanced == model::kTrue ? "ENHANCED GLUMPO" : "GLUMPO CLASSIC");
      }
      break;
    case kS:
      if (s.InGame == 0) {
        s.Speed = static_cast<std::int16_t>(s.Speed * 2);
        if (s.Speed == 8) {
          s.Speed = 1;
        }
        w.SetCaption(w.lblSpeed, s.Speed == 1   ? "NORMAL SPEED"
                                 : s.Speed == 2 ? "TURBO SPEED!"
                                                : "INSANE SPEED!!");
      }
      break;
    case k5:
      if (s.Credits < 99) {
        ++s.Credits;
        presentation::PlaySound(g, 2);
        UpdateCreditLabels(g);
      }
      break;
    case k1:
      if (s.Credits > 0 && s.InGame == 0) {
        --s.Credits;
        s.Players = 1;
        s.CurrentPlayer = 0;
        UpdateCreditLabels(g);
        w.SetVisible(w.lblScore[1], false);
        w.SetVisible(w.lbl2up, false);
        StartGame(g);
        s.InGame = model::kTrue;
        g.Os.desktop.SetActivity(platform::Activity::kPlaying);
      }
      break;
    case k2:
      if (s.Credits > 1 && s.InGame == 0) {
        s.Credits = static_cast<std::int16_t>(s.Credits - 2);
        s.Players = 2;
        s.CurrentPlayer = 0;
        w.SetVisible(w.lblScore[1], true);
        w.SetVisible(w.lbl2up, true);
        g.SavedPlayers[1].Lives = 3;
        g.SavedPlayers[1].FreshStart = model::kTrue;
        UpdateCreditLabels(g);
        StartGame(g);
        s.InGame = model::kTrue;
        g.Os.desktop.SetActivity(platform::Activity::kPlaying);
      }
      break;
    case kM:
      // An addition of ours to the panel: in every phase, touching no record of the game.
      g.Sound.Muted = !g.Sound.Muted;
      // Muting silences the clip that plays too; its busy time still counts.
      if (g.Sound.Muted)
        g.Os.audio.Silence();
      break;
    default:
      break;
  }
}

void UpdateCreditLabels(Game& g) {
  const int credits = g.Settings.Credits;
  g.Win.SetCaption(g.Win.lblCoins,
                   (credits < 10 ? "CREDIT  " : "CREDIT ") + std::to_string(credits));
  g.Win.SetCaption(g.Win.lblPlayers, credits == 0   ? ""
                                     : credits == 1 ? "1 PLAY ONLY"
                                                    : "1 OR 2 PLAY");
}

}  // namespace glumpo::frontend

// Contact between the muncher and the ghosts, the score and the extra lives.
#include <cstdlib>
#include <limits>
#include <string>

#include "model/SheetMap.h"
#include "play/GamePlay.h"

namespace glumpo::play {
namespace {

constexpr std::int32_t kThresholds[] = {10000, 20000, 40000, 80000, 160000};

// The alignment mask of an eaten ghost, by speed: X, Y and Step become multiples of the new stride.
int AlignmentMask(int speed) {
  switch (speed) {
    case 1:
      return 4094;
    case 2:
      return 4092;
    case 4:
      return 4088;
    default:
      return -1;
  }
}

}  // namespace

void CheckContacts(GamePlay& g) {
  model::PlayerState& p = g.Player;
  const int mX = p.X;
  const int mY = p.Y;
  for (int i = 1; i <= 4; ++i) {
    model::GhostState& ghost = g.Ghosts[i];
    const int dX = std::abs(mX - ghost.X);
    const int dY = std::abs(mY - ghost.Y);
    const bool touches = (dX < 16 && dY == 0) || (dY < 16 && dX == 0);
    if (touches && ghost.FrightTimer > 0) {
      presentation::PlaySound(g, 3);
      model::ScorePopup& popup = g.Popups[p.GhostChain];
      AddScore(g, popup.Points);
      popup.X = mX - 16;
      popup.Y = mY - 24;
      popup.Frames = 40;
      ++p.GhostChain;
      ghost.Eaten = model::kTrue;
      ghost.FrightTimer = 0;
      ghost.Stride = static_cast<std::int16_t>(ghost.Stride * 2);
      const int mask = AlignmentMask(g.Settings.Speed);
      if (mask >= 0) {
        ghost.Step = static_cast<std::int16_t>(ghost.Step & mask);
        ghost.X = static_cast<std::int16_t>(ghost.X & mask);
        ghost.Y = static_cast<std::int16_t>(ghost.Y & mask);
      }
    } else if (touches && ghost.Eaten == 0 && p.Died == 0) {
      p.Died = model::kTrue;
      presentation::PlaySound(g, 4);
      presentation::PlayDeathAnimation(g);
    }
    if (ghost.Eaten != 0) {
      g.Sprites[i].SrcX = model::sheet::kEyesX;
    }
  }
  BonusEatingTest(g);
}

void AddScore(GamePlay& g, std::int32_t points) {
  model::PlayerState& p = g.Player;
  // A score past the 32-bit range stays at its largest value instead of turning negative.
  const std::int64_t before = p.Score;
  const std::int64_t sum = before + points;
  p.Score = sum > std::numeric_limits<std::int32_t>::max()
                ? std::numeric_limits<std::int32_t>::max()
                : static_cast<std::int32_t>(sum);
  for (const std::int32_t threshold : kThresholds) {
    if (p.Score >= threshold && before < threshold) {
      AwardExtraLife(g);
    }
  }
  const std::string text = p.Score == 0 ? "00" : std::to_string(p.Score);
  presentation::Label& label = g.Win.lblScore[g.Settings.CurrentPlayer & 1];
  g.Win.SetCaption(label, text);
  g.Win.Refresh(label);
  if (p.Score > g.Settings.HighScore) {
    g.Settings.HighScore = p.Score;
    g.Win.SetCaption(g.Win.lblHiscore, std::to_string(g.Settings.HighScore));
    g.Win.Refresh(g.Win.lblHiscore);
  }
}

void AwardExtraLife(GamePlay& g) {
  ++g.Player.Lives;
  presentation::PlaySound(g, 1);
  presentation::DrawStatusStrip(g);
}

}  // namespace glumpo::play

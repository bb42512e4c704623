// The bonus item below the ghost house: eaten, timed out and shown on a cycle of frames.
#include <cmath>
#include <cstdlib>

#include "model/Arithmetic.h"
#include "model/SheetMap.h"
#include "play/GamePlay.h"

namespace glumpo::play {
namespace {

constexpr int kAreaX = 216;
constexpr int kAreaY = 264;
constexpr int kItemX = 232;
constexpr int kItemY = 280;
// From this level on the value would pass the 32-bit score: it stays at this level's value.
constexpr int kLastValueLevel = 25;

double Limit(const GamePlay& g, double frames) { return frames / g.Settings.Speed; }

}  // namespace

std::int32_t BonusValue(int level) {
  const int exponent = (level < kLastValueLevel ? level : kLastValueLevel) - 1;
  return static_cast<std::int32_t>(model::RoundHalfEven(100.0 * std::pow(2.0, exponent)));
}

void BonusEatingTest(GamePlay& g) {
  model::PlayerState& p = g.Player;
  if (p.BonusShown == model::kTrue && p.BonusCleared == 0 && std::abs(p.X - kItemX) < 16 &&
      p.Y == kItemY) {
    model::ScorePopup& popup = g.Popups[4];
    popup.X = p.X - 16;
    popup.Y = p.Y - 24;
    popup.Frames = 40;
    popup.SrcX = 32 * (p.Level - 1);
    p.BonusShown = model::kFalse;
    AddScore(g, BonusValue(p.Level));
    presentation::PlaySound(g, 2);
  }
}

void BonusRemovalStep(GamePlay& g) {
  model::PlayerState& p = g.Player;
  if (p.BonusClock == Limit(g, 4000) ||
      (p.BonusClock >= Limit(g, 2000) && p.BonusShown == 0 && p.BonusCleared == 0)) {
    presentation::Blit(g.WithDots(), kAreaX, kAreaY, 32, 32, g.Picture(), kAreaX, kAreaY,
                       presentation::Raster::kCopy);
    presentation::EraseSprite(g, kAreaX, kAreaY);
    p.BonusCleared = model::kTrue;
  }
  const auto cycle = static_cast<std::int32_t>(model::RoundHalfEven(Limit(g, 5000)));
  p.BonusClock = (p.BonusClock + 1) % cycle;
}

void BonusAppearanceStep(GamePlay& g) {
  model::PlayerState& p = g.Player;
  if (p.BonusClock != Limit(g, 2000)) {
    return;
  }
  const int k = p.Level - 1;
  const int srcX = model::sheet::ItemX(k);
  const int srcY = model::sheet::ItemY(k);
  presentation::MaskedBlit(g.WithDots(), kAreaX, kAreaY, 32, 32, g.Tiles(), srcX, srcY,
                           srcX + model::sheet::kMaskOffset, srcY);
  presentation::EraseSprite(g, kAreaX, kAreaY);
  p.BonusShown = model::kTrue;
  p.BonusCleared = model::kFalse;
}

}  // namespace glumpo::play

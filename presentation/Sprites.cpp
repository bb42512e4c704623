// Erasing and drawing the sprites and score popups of a frame, by block copies between surfaces.
#include "model/SheetMap.h"
#include "presentation/GameView.h"

namespace glumpo::presentation {
namespace sheet = model::sheet;

void EraseSprite(GameView& v, int x, int y) {
  Blit(v.Screen(), x, y, 32, 32, v.WithDots(), x, y, Raster::kCopy);
}

void DrawSprite(GameView& v, int x, int y, int srcX, int srcY, int index) {
  const int maskX = index == 0 ? srcX + sheet::kMaskOffset : sheet::kBodyMaskX;
  MaskedBlit(v.Screen(), x, y, 32, 32, v.Tiles(), srcX, srcY, maskX, srcY);
}

void DrawGhost(GameView& v, int x, int y, int srcX, int srcY, int index) {
  const model::GhostState& g = v.Ghosts[index];
  const int maskX = g.Eaten != 0 ? sheet::kEyesMaskX : sheet::kBodyMaskX;
  MaskedBlit(v.Screen(), x, y, 32, sheet::kBodyRows, v.Tiles(), srcX, srcY, maskX, srcY);
  if (maskX == sheet::kEyesMaskX) {
    return;
  }
  const int skirtY = sheet::SkirtY(g.SkirtFrame);
  MaskedBlit(v.Screen(), x, y + sheet::kBodyRows, 32, sheet::kSkirtRows, v.Tiles(), srcX, skirtY,
             sheet::kBodyMaskX, skirtY);
}

void EraseSprites(GameView& v) {
  auto erasePopup = [&v](const model::ScorePopup& p) {
    Blit(v.Screen(), p.X, p.Y, 32, 32, v.WithDots(), p.X, p.Y, Raster::kCopy);
  };
  if (v.Popups[4].Frames > 0) {
    erasePopup(v.Popups[4]);
  }
  for (int k = 4; k >= 0; --k) {
    if (k > 0 && v.Popups[k - 1].Frames > 0) {
      erasePopup(v.Popups[k - 1]);
    }
    EraseSprite(v, v.Sprites[k].DrawnX, v.Sprites[k].DrawnY);
  }
}

namespace {

// A popup shows while more than one frame is left, rising one pixel every second draw.
void DrawPopup(GameView& v, model::ScorePopup& p, int srcX) {
  if (p.Frames <= 1) {
    return;
  }
  --p.Frames;
  MaskedBlit(v.Screen(), p.X, p.Y, 32, sheet::kPopupHeight, v.Tiles(), srcX, sheet::kPopupY, srcX,
             sheet::kPopupMaskY);
  --p.RiseTimer;
  if (p.RiseTimer < 1) {
    p.RiseTimer = 2;
    --p.Y;
  }
}

}  // namespace

void DrawSprites(GameView& v) {
  v.Player.FlashClock = static_cast<std::int16_t>((v.Player.FlashClock + 1) % 16);
  model::SpriteSlot& m = v.Sprites[0];
  DrawSprite(v, m.X, m.Y, m.SrcX, m.SrcY, 0);
  m.DrawnX = m.X;
  m.DrawnY = m.Y;

  const double flashLimit = 200.0 / v.Settings.Speed;
  for (int i = 1; i <= 4; ++i) {
    model::GhostState& g = v.Ghosts[i];
    model::SpriteSlot& s = v.Sprites[i];
    --g.SkirtTimer;
    if (g.SkirtTimer < 1) {
      g.SkirtFrame = (g.SkirtFrame + 1) % 10;
      g.SkirtTimer = 3;
    }
    if (g.FrightTimer > 0 &&
        (g.FrightTimer >= flashLimit || (g.FrightTimer < flashLimit && v.Player.FlashClock > 7))) {
      s.SrcX = sheet::kFrightBodyX;
    }
    DrawGhost(v, s.X, s.Y, s.SrcX, s.SrcY, i);
    s.DrawnX = s.X;
    s.DrawnY = s.Y;
    DrawPopup(v, v.Popups[i - 1], sheet::PopupX(i));
  }
  DrawPopup(v, v.Popups[4], v.Popups[4].SrcX);
}

}  // namespace glumpo::presentation

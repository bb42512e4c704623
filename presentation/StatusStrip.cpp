// The status strip below the field and the muncher's death animation.
#include <algorithm>

#include "model/SheetMap.h"
#include "presentation/GameView.h"

namespace glumpo::presentation {
namespace sheet = model::sheet;

void DrawStatusStrip(GameView& v) {
  const int items = std::min(v.Player.Level - 1, 7);
  v.Stats().Fill(v.Win.pctStats.background);
  for (int i = 1; i <= v.Player.Lives - 1; ++i) {
    Blit(v.Stats(), 32 * (i - 1), 0, 32, 32, v.Tiles(), sheet::kLifeIconX, sheet::kLifeIconY,
         Raster::kCopy);
  }
  for (int k = 0; k <= items; ++k) {
    Blit(v.Stats(), 416 - 32 * k, 0, 32, 32, v.Tiles(), sheet::ItemX(k), sheet::ItemY(k),
         Raster::kCopy);
  }
  v.Win.Refresh(v.Win.pctStats);
}

void PlayDeathAnimation(GameView& v) {
  EraseSprites(v);
  v.Win.Refresh(v.Win.pctScreen);
  const int x = v.Player.X - 16;
  const int y = v.Player.Y - 16;
  for (int n = 0; n < 16; ++n) {
    Blit(v.Screen(), x, y, 32, 32, v.WithDots(), x, y, Raster::kCopy);
    const int srcX = sheet::DeathX(n);
    MaskedBlit(v.Screen(), x, y, 32, 32, v.Tiles(), srcX, sheet::DeathY(n),
               srcX + sheet::kMaskOffset, sheet::DeathY(n));
    v.Win.Refresh(v.Win.pctScreen);
    v.Os.clock.SleepMs(55);
  }
}

}  // namespace glumpo::presentation

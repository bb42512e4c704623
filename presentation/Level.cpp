// The level picture with its dots, the eaten dot's restore, and the maze and actor resets that
// draw them.
#include <string>

#include "model/SheetMap.h"
#include "presentation/GameView.h"

namespace glumpo::presentation {
namespace sheet = model::sheet;

void LoadLevelPicture(GameView& v) {
  const int level = v.Player.Level;
  int scheme = ((level - 1) % 8) + 1;
  PictureBox& screen = v.Win.pctScreen;
  std::optional<platform::Image> picture;
  if (v.Settings.Enhanced == 0) {
    scheme = 3;
    picture = LoadPicture(v, screen, "levelold.gif");
  } else {
    const std::string jpeg = "level" + std::to_string(level) + ".jpg";
    const std::string gif = "level" + std::to_string(level) + ".gif";
    if (v.Os.files.ProgramFileExists(jpeg)) {
      picture = LoadPicture(v, screen, jpeg);
    } else if (v.Os.files.ProgramFileExists(gif)) {
      picture = LoadPicture(v, screen, gif);
    } else {
      picture = LoadPicture(v, screen, "level" + std::to_string(scheme) + ".jpg");
    }
  }
  // The clean copy takes the picture last loaded, not the drawn image: a failed load leaves it
  // as the last good one made it.
  PictureBox& clean = v.Win.pctpicture;
  if (picture) {
    clean.image.Assign(*picture, clean.background, false);
  } else if (!screen.pictureLoaded) {
    clean.image.Fill(clean.background);
  }
  for (int row = 1; row <= 29; ++row) {
    for (int column = 1; column <= 26; ++column) {
      const int content = v.Maze[row][column].Content;
      if (content != model::kDot && content != model::kPill) {
        continue;
      }
      const int srcX = content == model::kDot ? sheet::DotX(scheme) : sheet::PillX(scheme);
      MaskedBlit(v.Screen(), 16 * column, 16 * row, sheet::kDotSize, sheet::kDotSize, v.Tiles(),
                 srcX, sheet::kDotY, srcX, sheet::kDotMaskY);
    }
  }
  v.WithDots() = v.Screen();
}

void RestoreEatenDot(GameView& v) {
  const int d = v.Player.Direction;
  const auto x = static_cast<std::int16_t>(v.Sprites[0].DrawnX + 16 * v.Dir.DirX[d] + 8);
  const auto y = static_cast<std::int16_t>(v.Sprites[0].DrawnY + 16 * v.Dir.DirY[d] + 8);
  Blit(v.WithDots(), x, y, 16, 16, v.Picture(), x, y, Raster::kCopy);
}

void BuildMaze(GameView& v) {
  model::BuildMazeCells(v);
  LoadLevelPicture(v);
}

void ResetActors(GameView& v) {
  model::PlaceActors(v);
  const model::PlayerState& p = v.Player;
  DrawSprite(v, p.X - 16, p.Y - 16, sheet::MuncherX(p.Direction), sheet::MuncherY(3), 0);
  for (int i = 1; i <= 4; ++i) {
    const model::GhostState& g = v.Ghosts[i];
    DrawSprite(v, g.X - 16, g.Y - 16, sheet::GhostBodyX(i), sheet::BodyY(g.Direction), i);
  }
  v.Win.Refresh(v.Win.pctScreen);
}

}  // namespace glumpo::presentation

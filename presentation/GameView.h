// The presentation context: the model plus the window with its surfaces, the sound clips and
// the platform that shows and plays them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "model/GameModel.h"
#include "platform/Platform.h"
#include "presentation/Window.h"

namespace glumpo::presentation {

struct SoundState {
  std::array<std::span<const std::uint8_t>, 7> Sounds{};
  std::int32_t LastSound = 0;
  std::int32_t SoundBusyUntil = 0;
  // The M key: no clip starts, but the busy rule counts on, so a muted game is the same game.
  bool Muted = false;
};

struct GameView : model::GameModel {
  explicit GameView(const platform::Platform& p) : Os(p), Win(p) {}

  platform::Platform Os;
  Window Win;
  SoundState Sound;

  Surface& Screen() { return Win.pctScreen.image; }
  Surface& WithDots() { return Win.pctWithDots.image; }
  Surface& Picture() { return Win.pctpicture.image; }
  Surface& Tiles() { return Win.pctTiles.image; }
  Surface& Stats() { return Win.pctStats.image; }
};

// Loads a picture file of the program folder into a picture box; a failed load keeps the image.
// Returns the decoded picture for one more use by the caller; the box keeps no copy of it.
std::optional<platform::Image> LoadPicture(GameView& v, PictureBox& box, const std::string& name,
                                           bool resize = false);

// Sprites (the sheet cells come from the sprite slots).
void EraseSprite(GameView& v, int x, int y);
void DrawSprite(GameView& v, int x, int y, int srcX, int srcY, int index);
void DrawGhost(GameView& v, int x, int y, int srcX, int srcY, int index);
void EraseSprites(GameView& v);
void DrawSprites(GameView& v);

// The level picture with its dots, and the restore of an eaten dot's tile.
void LoadLevelPicture(GameView& v);
void RestoreEatenDot(GameView& v);

// ResetActors and BuildMaze: their data side and their drawing.
void ResetActors(GameView& v);
void BuildMaze(GameView& v);

// Status strip and death animation.
void DrawStatusStrip(GameView& v);
void PlayDeathAnimation(GameView& v);

// Sound clips and the busy rule.
void LoadSounds(GameView& v);
void PlaySound(GameView& v, int index);

}  // namespace glumpo::presentation

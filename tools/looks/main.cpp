// glumpo-looks OUTDIR: the contact sheet of the looks. For every maze look (the eight themes and
// the classic one) it stages the phases of play with the game's own drawing code on the
// headless backend (attract, READY!, a popup over a wall, fright, a run of two ghost popups, the
// level-13 bonus, the level-17 bonus popup, death, game over) and writes looks.png (each scene
// at 1x) and looks-3x.png (the middle of each scene, every pixel a 3 x 3 block).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Game.h"
#include "model/SheetMap.h"
#include "platform/common/ProgramFiles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "tools/replay/PngWriter.h"

namespace {

using namespace glumpo;
namespace vk = platform::vk;

constexpr int kCellW = 264, kCellH = 180;  // one scene in the sheet
constexpr int kZoom = 3;
// The play field's place in the window.
constexpr int kFieldX = 38, kFieldY = 60;

struct Scene {
  const char* name;
  int centreX, centreY;  // what the scene is about, in window coordinates
  std::function<void(frontend::Game&)> stage;
};

// A ghost (1..4) standing at centre (x, y) facing d, drawn as the play loop places it.
void PlaceGhost(frontend::Game& g, int i, int x, int y, int d) {
  model::SpriteSlot& s = g.Sprites[i];
  s.X = static_cast<std::int16_t>(x - 16);
  s.Y = static_cast<std::int16_t>(y - 16);
  s.SrcX = static_cast<std::int16_t>(model::sheet::GhostBodyX(i));
  s.SrcY = static_cast<std::int16_t>(model::sheet::BodyY(d));
}

void PlaceMuncher(frontend::Game& g, int x, int y, int d, int mouth) {
  model::SpriteSlot& s = g.Sprites[0];
  s.X = static_cast<std::int16_t>(x - 16);
  s.Y = static_cast<std::int16_t>(y - 16);
  s.SrcX = static_cast<std::int16_t>(model::sheet::MuncherX(d));
  s.SrcY = static_cast<std::int16_t>(model::sheet::MuncherY(mouth));
}

void StartPopup(model::ScorePopup& p, int x, int y, int srcX) {
  p.X = static_cast<std::int16_t>(x);
  p.Y = static_cast<std::int16_t>(y);
  p.Frames = 40;
  p.RiseTimer = 2;
  p.SrcX = static_cast<std::int16_t>(srcX);
}

// The actors of the top left corner: the muncher in the corridor below the first wall block,
// the ghosts spread along it, out of the house.
void PlaceActors(frontend::Game& g) {
  PlaceMuncher(g, 136, 88, 2, 2);
  PlaceGhost(g, 1, 40, 88, 3);
  PlaceGhost(g, 2, 88, 136, 0);
  PlaceGhost(g, 3, 200, 88, 2);
  PlaceGhost(g, 4, 24, 40, 1);
}

void Draw(frontend::Game& g) {
  presentation::EraseSprites(g);
  presentation::DrawSprites(g);
  g.Win.Refresh(g.Win.pctScreen);
}

// A fresh game of the look at level `level`, its field clean and its actors placed.
void FreshField(frontend::Game& g, int level) {
  g.Player.Level = static_cast<std::int16_t>(level);
  g.Player.Lives = 5;
  for (model::ScorePopup& p : g.Popups) p.Frames = 0;
  for (int i = 1; i <= 4; ++i) {
    g.Ghosts[i].FrightTimer = 0;
    g.Ghosts[i].Eaten = model::kFalse;
  }
  g.Win.SetCaption(g.Win.lblReady, "");
  g.Win.SetCaption(g.Win.lblPlayer, "");
  presentation::BuildMaze(g);
  presentation::DrawStatusStrip(g);
  PlaceActors(g);
  for (model::SpriteSlot& s : g.Sprites) s.DrawnX = s.X, s.DrawnY = s.Y;
  Draw(g);
}

std::vector<Scene> Scenes(int theme) {
  // Field coordinates to window coordinates.
  const auto wx = [](int x) { return kFieldX + x; };
  const auto wy = [](int y) { return kFieldY + y; };
  return {
      {"attract", 263, 280, [](frontend::Game&) {}},
      {"READY!", wx(224), wy(290),
       [theme](frontend::Game& g) {
         frontend::Form_KeyDown(g, vk::k5);
         frontend::Form_KeyDown(g, vk::k5);
         frontend::Form_KeyDown(g, vk::k2);
         FreshField(g, theme);
         frontend::tmrReady_Timer(g);  // the first blink: READY! and PLAYER 1
         g.ReadyTicks = 0;
       }},
      {"popup over a wall", wx(52), wy(56),
       [theme](frontend::Game& g) {
         FreshField(g, theme);
         StartPopup(g.Popups[3], 36, 44, model::sheet::PopupX(4));  // 1600 on the first block
         Draw(g);
       }},
      {"fright", wx(136), wy(88),
       [theme](frontend::Game& g) {
         FreshField(g, theme);
         PlaceGhost(g, 1, 104, 88, 2);
         PlaceGhost(g, 3, 168, 88, 3);
         for (int i = 1; i <= 4; ++i) g.Ghosts[i].FrightTimer = 400;
         Draw(g);
       }},
      {"two popups", wx(56), wy(56),
       [theme](frontend::Game& g) {
         FreshField(g, theme);
         // Two ghosts eaten one after the other: the newer figure 8 px beside the older one.
         StartPopup(g.Popups[0], 30, 40, model::sheet::PopupX(1));
         StartPopup(g.Popups[1], 38, 44, model::sheet::PopupX(2));
         Draw(g);
       }},
      {"level-13 bonus", wx(232), wy(280),
       [theme](frontend::Game& g) {
         FreshField(g, theme);
         g.Player.Level = 13;  // on this look's maze
         g.Player.BonusClock = 1999;
         play::BonusRemovalStep(g);
         play::BonusAppearanceStep(g);
         PlaceMuncher(g, 264, 280, 2, 1);
         Draw(g);
       }},
      {"level-17 bonus popup", wx(232), wy(280),
       [theme](frontend::Game& g) {
         FreshField(g, theme);
         g.Player.Level = 17;
         g.Player.BonusClock = 1999;
         play::BonusRemovalStep(g);
         play::BonusAppearanceStep(g);
         // Eaten: its popup (from outside the sheet: nothing) rises over the house's wall.
         PlaceMuncher(g, 232, 280, 2, 3);
         g.Player.X = 232;
         g.Player.Y = 280;
         play::BonusEatingTest(g);
         play::BonusRemovalStep(g);
         PlaceMuncher(g, 216, 280, 2, 2);
         Draw(g);
       }},
      {"death", wx(136), wy(88),
       [theme](frontend::Game& g) {
         FreshField(g, theme);
         presentation::EraseSprites(g);
         // The third frame of the death, where the muncher was caught.
         const int n = 2, x = 136 - 16, y = 88 - 16;
         presentation::MaskedBlit(g.Screen(), x, y, 32, 32, g.Tiles(), model::sheet::DeathX(n),
                                  model::sheet::DeathY(n), model::sheet::DeathX(n) + model::sheet::kMaskOffset,
                                  model::sheet::DeathY(n));
         g.Win.Refresh(g.Win.pctScreen);
       }},
      {"game over", wx(224), wy(290),
       [theme](frontend::Game& g) {
         FreshField(g, theme);
         presentation::EraseSprites(g);
         presentation::LoadLevelPicture(g);
         g.Win.Refresh(g.Win.pctScreen);
         frontend::ShowGameOver(g);
         frontend::tmrGameOver_Timer(g);
       }},
  };
}

// Copies the w x h block of `frame` centred on (cx, cy), each pixel `zoom` times, to (x, y) of
// `sheet`.
void Paste(platform::Image& sheet, int x, int y, const platform::Image& frame, int cx, int cy, int zoom) {
  const int w = kCellW / zoom, h = kCellH / zoom;
  const int left = std::clamp(cx - w / 2, 0, frame.width - w), top = std::clamp(cy - h / 2, 0, frame.height - h);
  for (int r = 0; r < kCellH; ++r)
    for (int c = 0; c < kCellW; ++c)
      sheet.pixels[static_cast<std::size_t>(y + r) * sheet.width + x + c] =
          frame.pixels[static_cast<std::size_t>(top + r / zoom) * frame.width + left + c / zoom];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glumpo-looks OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::unique_ptr<platform::Text> text = sdl::CreateTextRenderer();
  constexpr int kLooks = 9;  // themes 1..8, then the classic look
  const int columns = static_cast<int>(Scenes(1).size());
  platform::Image sheets[2];
  for (platform::Image& s : sheets) {
    s.width = columns * kCellW + (columns - 1) * 2;
    s.height = kLooks * kCellH + (kLooks - 1) * 2;
    s.pixels.assign(static_cast<std::size_t>(s.width) * s.height, 0x404040);
  }
  for (int look = 0; look < kLooks; ++look) {
    const int theme = look < 8 ? look + 1 : 3;
    const std::vector<Scene> scenes = Scenes(theme);
    for (int k = 0; k < columns; ++k) {
      headless::HeadlessPlatform os(common::ExecutableFolder());
      os.UseText(text.get());
      frontend::Game game(os.Services());
      frontend::Form_Load(game);
      if (look == 8) frontend::Form_KeyDown(game, vk::kE);  // the classic look
      if (k > 0) scenes[0].stage(game), scenes[1].stage(game);  // every scene is during a game
      if (k > 1) scenes[k].stage(game);
      game.Win.InvalidateAll();
      game.Win.PresentPending();
      for (int z = 0; z < 2; ++z)
        Paste(sheets[z], k * (kCellW + 2), look * (kCellH + 2), game.Win.Frame(), scenes[k].centreX,
              scenes[k].centreY, z == 0 ? 1 : kZoom);
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const bool ok = replay::WritePng(out / "looks.png", sheets[0]) && replay::WritePng(out / "looks-3x.png", sheets[1]);
  if (!ok) std::fprintf(stderr, "glumpo-looks: cannot write into %s\n", out.c_str());
  return ok ? 0 : 1;
}

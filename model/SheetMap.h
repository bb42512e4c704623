// Where each picture lies on the 512 x 416 sprite sheet; read by the drawing code and the
// artwork generator alike. The first 288 rows hold every region the game names; the rows below
// hold the bonus items of levels 13 to 28 where the item formula finds them.
#pragma once

namespace glumpo::model::sheet {

inline constexpr int kWidth = 512;
inline constexpr int kHeight = 416;
inline constexpr int kCell = 32;

// d: direction 0 up, 1 down, 2 left, 3 right; i: ghost 1..4; f: skirt frame 0..9;
// m: mouth frame 0..3; n: death frame 0..15; k: bonus item 0..7 and 12..27; j: popup 0..7 (100 << j
// points); s: dot colour scheme 1..8.
constexpr int GhostBodyX(int i) { return 32 * (i - 1); }
constexpr int BodyY(int d) { return 32 * d; }
inline constexpr int kFrightBodyX = 128;
inline constexpr int kEyesX = 160;
inline constexpr int kBodyMaskX = 192;
inline constexpr int kEyesMaskX = 224;
inline constexpr int kBodyRows = 26;
inline constexpr int kSkirtRows = 4;
constexpr int SkirtY(int f) { return 128 + 4 * f; }

constexpr int MuncherX(int d) { return 256 + 32 * d; }
constexpr int MuncherY(int m) { return 32 * m; }
inline constexpr int kMaskOffset = 128;  // mask of a muncher, death or item cell lies this far right

inline constexpr int kLifeIconX = 352;
inline constexpr int kLifeIconY = 96;

constexpr int DeathX(int n) { return 256 + 32 * (n / 4); }
constexpr int DeathY(int n) { return 128 + 32 * (n % 4); }

constexpr int ItemX(int k) { return 32 * (k % 4); }
constexpr int ItemY(int k) { return 192 + 32 * (k / 4); }

constexpr int PopupX(int j) { return 32 * j; }
inline constexpr int kPopupY = 256;
inline constexpr int kPopupMaskY = 272;
inline constexpr int kPopupHeight = 16;

constexpr int DotX(int s) { return 224 + 32 * s; }
constexpr int PillX(int s) { return 240 + 32 * s; }
inline constexpr int kDotY = 256;
inline constexpr int kDotMaskY = 272;
inline constexpr int kDotSize = 16;

}  // namespace glumpo::model::sheet

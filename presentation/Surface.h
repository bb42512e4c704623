// A persistent XRGB8888 picture and the three block operations every drawing step is made of.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace glumpo::presentation {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

enum class Raster { kCopy, kAnd, kOr };

// Every change is remembered as a changed rectangle until the surface's owner takes them, so a
// refresh can send only what changed. A surface of one colour that nobody has drawn into or read
// the pixels of holds only that colour: the play field's pictures, say, cost no memory until a
// game starts.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, std::uint32_t fill);
  Surface(const Surface&) = default;
  Surface(Surface&&) noexcept = default;
  // A copied or moved image counts as changed everywhere.
  Surface& operator=(const Surface& other);
  Surface& operator=(Surface&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Black outside the surface (a query only; no drawing reads it).
  std::uint32_t At(int x, int y) const;
  void Set(int x, int y, std::uint32_t colour);
  void Fill(std::uint32_t colour);
  // Replaces the image with a picture drawn at its own size from the top-left corner; the rest
  // takes `background`. With resize, the surface takes the picture's size.
  void Assign(const platform::Image& picture, std::uint32_t background, bool resize);
  const std::vector<std::uint32_t>& Pixels() const {
    Materialize();
    return pixels_;
  }
  std::vector<std::uint32_t>& MutablePixels() {
    Materialize();
    return pixels_;
  }

  void MarkChanged(const platform::Rect& r);
  // The rectangles changed since the last call, clipped to the surface.
  std::vector<platform::Rect> TakeChanged();

 private:
  // Makes the pixels of a surface that held only its colour.
  void Materialize() const;

  std::vector<platform::Rect> changed_;
  int width_ = 0;
  int height_ = 0;
  // Empty while every pixel is `fill_`.
  mutable std::vector<std::uint32_t> pixels_;
  std::uint32_t fill_ = 0;
};

// dst(x, y, w, h) = dst op src(sx, sy, w, h). Where the rectangle reaches outside `src` (past
// the sheet, for the bonus pictures of high levels) it draws nothing: the destination is left as
// it was there, as under a white mask and a black picture, never a black box. Destination pixels
// outside `dst` are left alone.
void Blit(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, Raster op);

// Mask AND, then picture OR, on the same destination rectangle.
void MaskedBlit(Surface& dst, int x, int y, int w, int h, const Surface& sheet, int srcX, int srcY,
                int maskX, int maskY);

}  // namespace glumpo::presentation

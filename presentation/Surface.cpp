// Surfaces and their clipped block operations.
#include "presentation/Surface.h"

#include <algorithm>

namespace glumpo::presentation {

Surface::Surface(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), fill_(fill) {}

Surface& Surface::operator=(const Surface& other) {
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  fill_ = other.fill_;
  changed_.assign(1, {0, 0, width_, height_});
  return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = std::move(other.pixels_);
  fill_ = other.fill_;
  changed_.assign(1, {0, 0, width_, height_});
  return *this;
}

void Surface::Materialize() const {
  const std::size_t area = static_cast<std::size_t>(width_) * height_;
  if (pixels_.size() != area)
    pixels_.assign(area, fill_);
}

void Surface::MarkChanged(const platform::Rect& r) {
  const int x0 = std::max(r.x, 0);
  const int y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, width_);
  const int y1 = std::min(r.y + r.h, height_);
  if (x0 >= x1 || y0 >= y1) {
    return;
  }
  if (changed_.size() >= 64) {
    changed_.assign(1, {0, 0, width_, height_});  // so much changed: take it all
    return;
  }
  changed_.push_back({x0, y0, x1 - x0, y1 - y0});
}

std::vector<platform::Rect> Surface::TakeChanged() {
  std::vector<platform::Rect> out;
  out.swap(changed_);
  return out;
}

std::uint32_t Surface::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return 0;
  }
  if (pixels_.empty())
    return fill_;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Surface::Set(int x, int y, std::uint32_t colour) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) {
    MutablePixels()[static_cast<std::size_t>(y) * width_ + x] = colour;
    MarkChanged({x, y, 1, 1});
  }
}

void Surface::Fill(std::uint32_t colour) {
  // One colour again: the pixels can wait for their next use.
  fill_ = colour;
  if (!pixels_.empty())
    std::fill(pixels_.begin(), pixels_.end(), colour);
  MarkChanged({0, 0, width_, height_});
}

void Surface::Assign(const platform::Image& picture, std::uint32_t background, bool resize) {
  if (resize) {
    *this = Surface(picture.width, picture.height, background);
  }
  Fill(background);
  const int w = std::min(width_, picture.width);
  const int h = std::min(height_, picture.height);
  std::vector<std::uint32_t>& pixels = MutablePixels();
  for (int y = 0; y < h; ++y) {
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width, w,
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
}

namespace {

// One row of a block operation, the operation chosen outside the pixel loop.
void BlitRow(std::uint32_t* out, const std::uint32_t* in, int n, Raster op) {
  if (n <= 0) {
    return;
  }
  switch (op) {
    case Raster::kCopy:
      std::copy_n(in, n, out);
      break;
    case Raster::kAnd:
      for (int i = 0; i < n; ++i) out[i] &= in[i];
      break;
    case Raster::kOr:
      for (int i = 0; i < n; ++i) out[i] |= in[i];
      break;
  }
}

}  // namespace

void Blit(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, Raster op) {
  // Clip the destination; of what remains, only the part that the source covers is drawn.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + w, dst.Width());
  const int y1 = std::min(y + h, dst.Height());
  if (x0 >= x1 || y0 >= y1) {
    return;
  }
  dst.MarkChanged({x0, y0, x1 - x0, y1 - y0});
  // The part of the row that the source covers: columns [cx0, cx1) of the destination.
  const int cx0 = std::clamp(x0, x - sx, x1);
  const int cx1 = std::clamp(x1, x0, x - sx + src.Width());
  if (cx0 >= cx1) {
    return;
  }
  std::uint32_t* out = dst.MutablePixels().data();
  const std::uint32_t* in = src.Pixels().data();
  for (int dy = y0; dy < y1; ++dy) {
    const int srcRow = sy + (dy - y);
    if (srcRow < 0 || srcRow >= src.Height()) {
      continue;
    }
    BlitRow(out + static_cast<std::size_t>(dy) * dst.Width() + cx0,
            in + static_cast<std::size_t>(srcRow) * src.Width() + (sx + cx0 - x), cx1 - cx0, op);
  }
}

void MaskedBlit(Surface& dst, int x, int y, int w, int h, const Surface& sheet, int srcX, int srcY,
                int maskX, int maskY) {
  Blit(dst, x, y, w, h, sheet, maskX, maskY, Raster::kAnd);
  Blit(dst, x, y, w, h, sheet, srcX, srcY, Raster::kOr);
}

}  // namespace glumpo::presentation

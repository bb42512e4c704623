// Builds the wall outline by exact Euclidean distance transforms on a 4x finer grid: erode the
// wall tiles, grow them back by the corner radius, and measure the distance to that shape.
#include "tools/artgen/MazeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Layout.h"

namespace glumpo::artgen {
namespace {

constexpr int kScale = 4;    // sub-samples per pixel on each axis
constexpr int kPad = 8;      // floor margin around the field, pixels
constexpr int kGridW = (kFieldWidth + 2 * kPad) * kScale;
constexpr int kGridH = (kFieldHeight + 2 * kPad) * kScale;
constexpr double kFar = 1e20;

bool IsDoorTile(int row, int column) { return row == 12 && (column == 13 || column == 14); }

bool IsWallSample(int i, int j) {
  const double x = (i + 0.5) / kScale - kPad;
  const double y = (j + 0.5) / kScale - kPad;
  if (x < 0 || y < 0 || x >= kFieldWidth || y >= kFieldHeight) return false;
  const int column = static_cast<int>(x) / model::kTile;
  const int row = static_cast<int>(y) / model::kTile;
  return model::IsWallTile(row, column) && !IsDoorTile(row, column);
}

// One-dimensional squared distance transform of sampled function f (Felzenszwalb and
// Huttenlocher), in place over a strided line.
void Transform1D(double* f, int n, int stride, std::vector<double>& d, std::vector<int>& v,
                 std::vector<double>& z) {
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    const double fq = f[q * stride] + double(q) * q;
    double s = (fq - (f[v[k] * stride] + double(v[k]) * v[k])) / (2.0 * (q - v[k]));
    while (s <= z[k]) {
      --k;
      s = (fq - (f[v[k] * stride] + double(v[k]) * v[k])) / (2.0 * (q - v[k]));
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const int p = v[k];
    d[q] = double(q - p) * (q - p) + f[p * stride];
  }
  for (int q = 0; q < n; ++q) f[q * stride] = d[q];
}

// Distance from every sample to the nearest sample where `inside` is true, in samples.
std::vector<double> DistanceTo(const std::vector<bool>& inside) {
  std::vector<double> f(inside.size());
  for (std::size_t p = 0; p < inside.size(); ++p) f[p] = inside[p] ? 0.0 : kFar;
  const int longest = std::max(kGridW, kGridH);
  std::vector<double> d(longest);
  std::vector<int> v(longest);
  std::vector<double> z(longest + 1);
  for (int i = 0; i < kGridW; ++i) Transform1D(&f[i], kGridH, kGridW, d, v, z);
  for (int j = 0; j < kGridH; ++j) Transform1D(&f[static_cast<std::size_t>(j) * kGridW], kGridW, 1, d, v, z);
  for (double& value : f) value = std::sqrt(value);
  return f;
}

}  // namespace

MazeField::MazeField() : distance_(static_cast<std::size_t>(kFieldWidth) * kFieldHeight) {
  const std::size_t samples = static_cast<std::size_t>(kGridW) * kGridH;
  std::vector<bool> floor(samples);
  for (int j = 0; j < kGridH; ++j)
    for (int i = 0; i < kGridW; ++i) floor[static_cast<std::size_t>(j) * kGridW + i] = !IsWallSample(i, j);

  // Erode by inset + radius, then grow back by the radius: every corner comes out round and
  // every edge sits kWallInset inside its wall tiles.
  const std::vector<double> toFloor = DistanceTo(floor);
  std::vector<bool> core(samples);
  for (std::size_t p = 0; p < samples; ++p)
    core[p] = (toFloor[p] - 0.5) / kScale >= kWallInset + kCornerRadius;
  const std::vector<double> toCore = DistanceTo(core);
  std::vector<bool> wall(samples), open(samples);
  for (std::size_t p = 0; p < samples; ++p) {
    wall[p] = toCore[p] / kScale <= kCornerRadius;
    open[p] = !wall[p];
  }
  const std::vector<double> toWall = DistanceTo(wall);
  const std::vector<double> toOpen = DistanceTo(open);

  // The mean over a pixel's samples is the signed distance at its centre.
  for (int y = 0; y < kFieldHeight; ++y) {
    for (int x = 0; x < kFieldWidth; ++x) {
      double sum = 0;
      for (int sj = 0; sj < kScale; ++sj) {
        for (int si = 0; si < kScale; ++si) {
          const std::size_t p = static_cast<std::size_t>((y + kPad) * kScale + sj) * kGridW +
                                (x + kPad) * kScale + si;
          sum += wall[p] ? -(toOpen[p] - 0.5) : (toWall[p] - 0.5);
        }
      }
      distance_[static_cast<std::size_t>(y) * kFieldWidth + x] =
          static_cast<float>(sum / (kScale * kScale) / kScale);
    }
  }
}

double MazeField::Distance(int x, int y) const {
  if (x < 0 || y < 0 || x >= kFieldWidth || y >= kFieldHeight) return 100.0;
  return distance_[static_cast<std::size_t>(y) * kFieldWidth + x];
}

void MazeField::Normal(int x, int y, double& nx, double& ny) const {
  const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, kFieldWidth - 1);
  const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, kFieldHeight - 1);
  nx = (Distance(x1, y) - Distance(x0, y)) / std::max(1, x1 - x0);
  ny = (Distance(x, y1) - Distance(x, y0)) / std::max(1, y1 - y0);
  const double length = std::hypot(nx, ny);
  if (length > 1e-6) {
    nx /= length;
    ny /= length;
  } else {
    nx = 0;
    ny = 0;
  }
}

const MazeField& TheMazeField() {
  static const MazeField field;
  return field;
}

}  // namespace glumpo::artgen

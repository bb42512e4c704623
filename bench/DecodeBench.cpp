// glumpo-decode-bench: how long the picture decoder takes over the costliest pictures a file can
// hold within the side limit (a 4096 x 4096 progressive JPEG of hundreds of scans, a 4096 x 4096
// PNG of one colour, which packs into a few KB) and over pictures of the game's own sizes.
// Prints one line per picture: its size, bytes, scans, whether it was accepted and the time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/codecs/PictureDecoder.h"
#include "tools/encoders/Encoders.h"

namespace {

using glumpo::encoders::Bytes;
namespace encoders = glumpo::encoders;

encoders::Samples Card(int width, int height) {
  encoders::Samples card{width, height, 3, {}};
  card.data.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &card.data[(static_cast<std::size_t>(y) * width + x) * 3];
      p[0] = std::uint8_t(x * 255 / width), p[1] = std::uint8_t(y * 255 / height), p[2] = std::uint8_t((x ^ y) & 0xFF);
    }
  return card;
}

// Every AC coefficient a band of its own, refined bit by bit: luma in three passes, chroma in two.
std::vector<encoders::JpegScan> ManyScans() {
  std::vector<encoders::JpegScan> scans = {{3, {0, 1, 2, 0}, 0, 0, 0, 1}, {3, {0, 1, 2, 0}, 0, 0, 1, 0}};
  for (int component = 0; component < 3; ++component) {
    const int passes = component == 0 ? 3 : 2;
    for (int k = 1; k <= 63; ++k) {
      scans.push_back({1, {component, 0, 0, 0}, k, k, 0, passes - 1});
      for (int al = passes - 2; al >= 0; --al) scans.push_back({1, {component, 0, 0, 0}, k, k, al + 1, al});
    }
  }
  return scans;
}

struct Case {
  std::string name;
  int width, height, scans;
  Bytes bytes;
};

}  // namespace

int main() {
  const std::vector<encoders::JpegScan> many = ManyScans();
  std::vector<Case> cases;
  auto jpeg = [&](const std::string& name, int w, int h, std::span<const encoders::JpegScan> scans, int count) {
    cases.push_back({name, w, h, count, encoders::EncodeJpeg(Card(w, h), {.quality = 90, .progressive = true, .scans = scans})});
  };
  jpeg("maze-size progressive JPEG", 448, 496, {}, 10);
  jpeg("1024 x 1024 progressive JPEG", 1024, 1024, {}, 10);
  jpeg("maze-size JPEG of many scans", 448, 496, many, static_cast<int>(many.size()));
  jpeg("many scans within 16 M pixel-scans", 192, 192, many, static_cast<int>(many.size()));
  jpeg("4096 x 4096 JPEG of many scans", 4096, 4096, many, static_cast<int>(many.size()));
  const encoders::Samples flat{4096, 4096, 3, std::vector<std::uint8_t>(4096u * 4096u * 3u, 0x40)};
  cases.push_back({"4096 x 4096 PNG of one colour", 4096, 4096, 0, encoders::EncodePng(flat, {})});
  const encoders::Samples flatSheet{1024, 1024, 3, std::vector<std::uint8_t>(1024u * 1024u * 3u, 0x40)};
  cases.push_back({"1024 x 1024 PNG of one colour", 1024, 1024, 0, encoders::EncodePng(flatSheet, {})});

  std::printf("%-36s %11s %9s %6s %9s %12s\n", "picture", "size", "bytes", "scans", "accepted", "median ms");
  for (const Case& c : cases) {
    std::vector<double> times;
    bool accepted = false;
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      accepted = glumpo::codecs::DecodePictureBytes(c.bytes).has_value();
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-36s %5d x %-4d %9zu %6d %9s %12.2f\n", c.name.c_str(), c.width, c.height, c.bytes.size(),
                c.scans, accepted ? "yes" : "no", times[1]);
  }
  return 0;
}

// glumpo-fuzz-seeds: writes small pictures of every variant the decoder meets (progressive,
// greyscale, subsampled, arithmetic-coded and CMYK JPEG; interlaced, transparent, multi-frame,
// offset and local-palette GIF; grey, alpha and interlaced PNG) and broken ones, and replays in
// checked blocks made by the recording writer itself (so a change of its bytes shows in the kept
// corpus), as fuzz seeds. Names: ok-* must decode or read, bad-* must be refused; seed-* are
// recordings that read but come from no game (the game asks otherwise than they answer).
#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/common/DeadlineQueue.h"
#include "platform/common/Recording.h"
#include "tools/encoders/Encoders.h"

namespace {

namespace fs = std::filesystem;
using glumpo::encoders::Bytes;
using glumpo::encoders::Samples;
namespace encoders = glumpo::encoders;

// A small test card: gradients with a diagonal, so every block has detail.
std::uint8_t Sample(int x, int y, int channel) {
  return static_cast<std::uint8_t>((x * 7 + y * 3 + channel * 85 + (x == y ? 128 : 0)) & 0xFF);
}

// Channels: 1 grey, 3 RGB, 4 CMYK.
Bytes Jpeg(const encoders::JpegOptions& options, int channels = 3, int width = 24, int height = 16) {
  Samples card{width, height, channels, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) card.data.push_back(Sample(x, y, c));
  encoders::JpegOptions o = options;
  o.quality = 85;
  return encoders::EncodeJpeg(card, o);
}

// Sixteen colours, the same for the screen and any frame that carries its own.
constexpr std::array<std::uint32_t, 16> kGifPalette = [] {
  std::array<std::uint32_t, 16> p{};
  for (std::uint32_t i = 0; i < 16; ++i) p[i] = (i * 16) << 16 | (255 - i * 16) << 8 | i * 5;
  return p;
}();

struct GifFrame {
  int left = 0, top = 0, width = 16, height = 12;
  bool interlaced = false;
  bool localPalette = false;
  int transparent = -1;
  int delay = 0;
};

Bytes Gif(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames,
          bool gif87 = false, bool comment = false, bool loop = false) {
  std::vector<std::vector<std::uint8_t>> indices;
  std::vector<encoders::GifFrame> out;
  for (const GifFrame& f : frames) {
    std::vector<std::uint8_t>& pixels = indices.emplace_back();
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) pixels.push_back(static_cast<std::uint8_t>((x + y) % 16));
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const GifFrame& f = frames[i];
    out.push_back({.left = f.left, .top = f.top, .width = f.width, .height = f.height,
                   .indices = indices[i], .interlaced = f.interlaced, .localPalette = f.localPalette,
                   .transparentIndex = f.transparent, .delay = f.delay,
                   .disposal = encoders::GifDisposal::kBackground});
  }
  return encoders::EncodeGif({.width = screenWidth, .height = screenHeight, .palette = kGifPalette,
                              .colourResolution = 4, .gif87 = gif87, .loop = loop,
                              .comment = comment ? "glumpo seed" : ""},
                             out);
}

enum class PngColours { kGrey, kGreyAlpha, kRgb, kRgba, kPalette };

struct PngOptions {
  int width = 20, height = 14;
  PngColours colours = PngColours::kRgb;
  int bitDepth = 8;
  bool interlaced = false;
};

Bytes Png(const PngOptions& o) {
  static constexpr int kChannels[] = {1, 2, 3, 4, 1};
  const bool indexed = o.colours == PngColours::kPalette;
  Samples picture{o.width, o.height, kChannels[static_cast<int>(o.colours)], {}};
  const std::size_t rowBytes =
      (static_cast<std::size_t>(o.width) * picture.channels * o.bitDepth + 7) / 8;
  picture.data.resize(rowBytes * o.height);
  for (std::size_t i = 0; i < picture.data.size(); ++i)
    picture.data[i] = indexed ? static_cast<std::uint8_t>(i % 16)
                              : Sample(static_cast<int>(i % 97), static_cast<int>(i / 97), 0);
  // Two pixels a byte.
  if (indexed && o.bitDepth == 4) picture.data.assign(picture.data.size(), 0x12);
  std::array<std::uint32_t, 16> palette{};
  for (std::uint32_t i = 0; i < 16; ++i)
    palette[i] = (i * 17) << 24 | (i * 16) << 16 | (i * 8) << 8 | (255 - i * 16);
  return encoders::EncodePng(picture, {.bitDepth = o.bitDepth, .interlaced = o.interlaced,
                                       .palette = indexed ? std::span<const std::uint32_t>(palette)
                                                          : std::span<const std::uint32_t>()});
}

Bytes Cut(Bytes b, std::size_t keep) {
  b.resize(std::min(b.size(), keep));
  return b;
}

// Sets the first frame header's (JPEG) or the screen's (GIF) width and height.
Bytes Resize(Bytes b, int width, int height, bool gif) {
  if (gif) {
    b[6] = static_cast<std::uint8_t>(width & 0xFF);
    b[7] = static_cast<std::uint8_t>(width >> 8);
    b[8] = static_cast<std::uint8_t>(height & 0xFF);
    b[9] = static_cast<std::uint8_t>(height >> 8);
    return b;
  }
  for (std::size_t at = 2; at + 9 < b.size() && b[at] == 0xFF;) {
    const int marker = b[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      b[at + 5] = static_cast<std::uint8_t>(height >> 8);
      b[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
      b[at + 7] = static_cast<std::uint8_t>(width >> 8);
      b[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
      break;
    }
    at += 2 + static_cast<std::size_t>((b[at + 2] << 8) | b[at + 3]);
  }
  return b;
}

namespace rec = glumpo::common;

// A start as the game's: the clock, two files found and read, a picture, a coin, a key held.
std::vector<std::pair<rec::Answer, rec::Question>> StartOfAGame() {
  std::vector<std::pair<rec::Answer, rec::Question>> run;
  const auto add = [&run](rec::Answer a, rec::Question q) { run.emplace_back(a, q); };
  rec::Answer a;
  a.ask = rec::Ask::kNow;
  a.clock = 36;
  add(a, {rec::Ask::kNow});
  a = {};
  a.ask = rec::Ask::kExists;
  a.yes = true;
  add(a, {rec::Ask::kExists, "level1.jpg"});
  a = {};
  a.ask = rec::Ask::kRead;
  a.read = {4321, 0x0123456789abcdefull};
  add(a, {rec::Ask::kRead, "glumpopics.jpg", 4u << 20});
  a = {};
  a.ask = rec::Ask::kPicture;
  a.width = 448;
  a.height = 496;
  add(a, {rec::Ask::kPicture});
  std::int32_t ms = 36;
  for (int i = 0; i < 300; ++i) {
    a = {};
    a.ask = rec::Ask::kSleep;
    a.clock = ms += 10 + (i % 7 == 0 ? 1 : 0);
    add(a, {rec::Ask::kSleep, 10});
    a = {};
    a.ask = rec::Ask::kKey;
    a.key = {i >= 150, i == 150};
    add(a, {rec::Ask::kKey, 37});
    a = {};
    a.ask = rec::Ask::kEvent;
    if (i == 20)
      a.event = glumpo::platform::InputEvent{glumpo::platform::InputEvent::Kind::kKeyDown, 53};
    add(a, {rec::Ask::kEvent});
  }
  return run;
}

// The run written by the writer: `answers` of them (all: -1), a block ended at every second of
// its clock, finished or not.
Bytes Recording(int answers, bool finish) {
  rec::RecordingHeader header;
  header.build = "glumpo-fuzz-seeds";
  header.settings = {{"program", "glumpo-fuzz-seeds"}};
  rec::RecordingWriter writer(header);
  const auto run = StartOfAGame();
  const std::size_t n = answers < 0 ? run.size() : static_cast<std::size_t>(answers);
  for (std::size_t i = 0; i < n && i < run.size(); ++i) {
    writer.Add(run[i].first, run[i].second);
    if (glumpo::common::MsUntil(writer.Clock(), writer.BlockStart()) >= rec::kBlockMs)
      writer.EndBlock();
  }
  writer.EndBlock();
  if (finish)
    writer.Finish();
  return writer.Take();
}

Bytes Flip(Bytes b, std::size_t at, std::uint8_t bits) {
  b.at(at) ^= bits;
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: glumpo-fuzz-seeds OUTDIR   (writes OUTDIR/jpeg, OUTDIR/gif, OUTDIR/png, "
                 "OUTDIR/recording)\n";
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* sub : {"jpeg", "gif", "png", "recording"})
    fs::create_directories(root / sub);
  bool ok = true;
  auto put = [&](const char* sub, const std::string& name, const Bytes& bytes) {
    ok = !bytes.empty() && encoders::WriteBytes(root / sub / name, bytes) && ok;
  };

  const Bytes baseline = Jpeg({});
  put("jpeg", "ok-baseline.jpg", baseline);
  put("jpeg", "ok-progressive.jpg", Jpeg({.progressive = true}));
  put("jpeg", "ok-grey.jpg", Jpeg({}, 1));
  put("jpeg", "ok-grey-progressive.jpg", Jpeg({.progressive = true}, 1));
  put("jpeg", "ok-subsampled.jpg", Jpeg({.subsample = true}, 3, 33, 17));
  put("jpeg", "ok-arithmetic.jpg", Jpeg({.arithmetic = true}));
  put("jpeg", "ok-arithmetic-progressive.jpg",
      Jpeg({.progressive = true, .arithmetic = true}));
  put("jpeg", "ok-cmyk.jpg", Jpeg({}, 4));
  put("jpeg", "ok-restarts.jpg",
      Jpeg({.optimise = true, .restartRows = 1}, 3, 40, 40));
  put("jpeg", "ok-1x1.jpg", Jpeg({}, 3, 1, 1));
  put("jpeg", "ok-4096x1.jpg", Jpeg({}, 1, 4096, 1));
  put("jpeg", "bad-truncated.jpg", Cut(baseline, baseline.size() / 2));
  put("jpeg", "bad-header-only.jpg", Cut(baseline, 20));
  put("jpeg", "bad-huge.jpg", Resize(baseline, 20000, 20000, false));
  put("jpeg", "bad-4097-wide.jpg", Resize(baseline, 4097, 16, false));
  put("jpeg", "bad-zero-high.jpg", Resize(baseline, 24, 0, false));

  const Bytes plain = Gif(16, 12, {GifFrame{}});
  put("gif", "ok-plain.gif", plain);
  put("gif", "ok-87a.gif", Gif(16, 12, {GifFrame{}}, true));
  put("gif", "ok-interlaced.gif", Gif(16, 12, {GifFrame{.interlaced = true}}));
  put("gif", "ok-interlaced-3rows.gif",
      Gif(16, 3, {GifFrame{.height = 3, .interlaced = true}}));
  put("gif", "ok-transparent.gif", Gif(16, 12, {GifFrame{.transparent = 3}}));
  put("gif", "ok-local-palette.gif",
      Gif(16, 12, {GifFrame{.localPalette = true}}, false, true));
  put("gif", "ok-offset.gif", Gif(30, 20, {GifFrame{.left = 9, .top = 5}}));
  put("gif", "ok-overhanging.gif", Gif(12, 8, {GifFrame{.left = 4, .top = 2}}));
  put("gif", "ok-multi-frame.gif",
      Gif(
          16, 12,
          {GifFrame{.delay = 10},
           GifFrame{.left = 2, .top = 2, .width = 8, .height = 6, .transparent = 0, .delay = 10}},
          false, false, true));
  put("gif", "bad-truncated.gif", Cut(plain, plain.size() - 8));
  put("gif", "bad-screen-only.gif", Cut(plain, 13 + 48));
  put("gif", "bad-huge.gif", Resize(plain, 20000, 20000, true));
  put("gif", "bad-zero-wide.gif", Resize(plain, 0, 12, true));

  put("png", "ok-rgb.png", Png({}));
  put("png", "ok-rgba.png", Png({.colours = PngColours::kRgba}));
  put("png", "ok-grey.png", Png({.colours = PngColours::kGrey}));
  put("png", "ok-grey-alpha.png", Png({.colours = PngColours::kGreyAlpha}));
  put("png", "ok-palette-trns.png", Png({.colours = PngColours::kPalette}));
  put("png", "ok-palette-4bit.png",
      Png({.width = 9, .colours = PngColours::kPalette, .bitDepth = 4}));
  put("png", "ok-rgb16-interlaced.png", Png({.bitDepth = 16, .interlaced = true}));
  const Bytes png = Png({});
  put("png", "bad-truncated.png", Cut(png, png.size() / 2));
  // The first block after the header: magic and format (5 bytes), the header block's framing
  // and payload.
  const Bytes blocks = Recording(-1, true);
  const std::size_t first = 5 + rec::kBlockFraming + (blocks[5] | blocks[6] << 8);
  put("recording", "seed-blocks-start.replay", blocks);
  put("recording", "ok-blocks-header-only.replay", Recording(0, false));
  put("recording", "ok-blocks-one-answer.replay", Recording(1, false));
  put("recording", "seed-blocks-cut.replay", Cut(blocks, blocks.size() - 7));
  put("recording", "bad-blocks-damaged-answer.replay", Flip(blocks, first + 14, 0x04));
  put("recording", "bad-blocks-damaged-header.replay",
      Flip(blocks, 5 + rec::kBlockFraming + 3, 0x20));
  put("recording", "bad-blocks-broken-length.replay", Flip(blocks, first + 1, 0x01));
  if (!ok)
    std::cerr << "glumpo-fuzz-seeds: cannot write into " << root << "\n";
  return ok ? 0 : 1;
}

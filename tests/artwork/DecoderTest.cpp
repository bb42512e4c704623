// The picture decoder: small pictures of every format come back pixel for pixel (JPEG within
// its loss), and broken, hostile or missing files give nothing without crashing or hanging.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codecs/PictureDecoder.h"
#include "tools/artgen/Bitmap.h"
#include "tools/encoders/Encoders.h"

namespace glumpo {
namespace {

using artgen::Bitmap;
using encoders::Bytes;

// A small test card: four coloured quadrants with a diagonal, and an alpha ramp across.
Bitmap TestCard(int w, int h, bool withAlpha) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      int r = right ? 230 : 20, g = bottom ? 200 : 40, bl = (right != bottom) ? 250 : 10;
      if (x == y) r = g = bl = 255;
      const int a = withAlpha ? (x * 255) / (w - 1) : 255;
      b.At(x, y) = artgen::Argb(a, r, g, bl);
    }
  return b;
}

Bytes Jpeg(const Bitmap& card, int quality, encoders::JpegOptions options = {}) {
  options.quality = quality;
  return encoders::EncodeJpeg(encoders::FromArgb(card.width, card.height, card.argb, encoders::Layout::kRgb), options);
}

Bytes Png(const Bitmap& card, encoders::Layout layout) {
  return encoders::EncodePng(encoders::FromArgb(card.width, card.height, card.argb, layout), {});
}

std::uint32_t OverBlack(std::uint32_t argb) {
  const unsigned a = argb >> 24;
  const auto ch = [a](unsigned c) { return (c * a + 127) / 255; };
  return (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

Bitmap Expected(const Bitmap& card, const std::function<std::uint32_t(std::uint32_t)>& f) {
  Bitmap e = card;
  for (std::uint32_t& p : e.argb) p = f(p);
  return e;
}

// Packs LZW codes the way a GIF decoder reads them: least significant bit first, the code
// width growing as the table fills and starting over at each clear code.
Bytes GifWithCodes(int width, int height, const std::vector<int>& codes) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
             std::uint8_t(height >> 8), 0x81, 0, 0};
  for (const std::uint32_t c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu})
    b.insert(b.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
  b.insert(b.end(), {0x2C, 0, 0, 0, 0, std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                     std::uint8_t(height >> 8), 0x00, 2});
  constexpr int kClear = 4;
  int bits = 3, running = 6, limit = 8;
  Bytes data;
  std::uint32_t accumulator = 0;
  int filled = 0;
  for (const int code : codes) {
    accumulator |= static_cast<std::uint32_t>(code) << filled;
    filled += bits;
    while (filled >= 8) {
      data.push_back(std::uint8_t(accumulator));
      accumulator >>= 8;
      filled -= 8;
    }
    if (running < 4097 && ++running > limit && bits < 12) {
      limit <<= 1;
      ++bits;
    }
    if (code == kClear) bits = 3, running = 6, limit = 8;
  }
  if (filled > 0) data.push_back(std::uint8_t(accumulator));
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    b.push_back(std::uint8_t(n));
    b.insert(b.end(), data.begin() + at, data.begin() + at + n);
  }
  b.insert(b.end(), {0x00, 0x3B});
  return b;
}

// The codes followed by enough single-pixel codes to fill the picture, and the end code.
std::vector<int> PixelRun(std::vector<int> codes, int pixels, int colour = 0) {
  for (int k = 0; k < pixels; ++k) codes.push_back(colour);
  codes.push_back(5);
  return codes;
}

struct GoodCase {
  const char* name;
  std::function<Bytes()> bytes;
  std::function<Bitmap()> expected;  // 0x00RRGGBB per pixel
  int tolerance;                    // per channel
};

std::vector<std::uint8_t> Indices(int w, int h) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) indices[y * w + x] = static_cast<std::uint8_t>((x + 3 * y) % 5);
  return indices;
}
constexpr std::array<std::uint32_t, 5> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x2040FF, 0xFFFFFF};

// The indexed picture as the decoder should show it, on a screen of sw x sh at (left, top).
Bitmap IndexedExpected(int w, int h, int sw, int sh, int left, int top, int transparent) {
  Bitmap e(sw, sh, 0u);
  const std::vector<std::uint8_t> indices = Indices(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (left + x >= sw || top + y >= sh) continue;
      const int i = indices[y * w + x];
      e.At(left + x, top + y) = i == transparent ? 0u : kPalette[i];
    }
  return e;
}

struct GifLayout {
  bool interlaced = false;
  int transparentIndex = -1;
  bool localPalette = false;  // the palette goes with the image instead of the screen
  int left = 0;
  int top = 0;
  int screenWidth = 0;  // 0: the image's own size
  int screenHeight = 0;
};

Bytes Gif(int w, int h, GifLayout layout) {
  const std::vector<std::uint8_t> indices = Indices(w, h);
  const encoders::GifFrame frame{.left = layout.left, .top = layout.top, .width = w, .height = h,
                                 .indices = indices, .interlaced = layout.interlaced,
                                 .localPalette = layout.localPalette,
                                 .transparentIndex = layout.transparentIndex};
  return encoders::EncodeGif({.width = layout.screenWidth > 0 ? layout.screenWidth : w,
                              .height = layout.screenHeight > 0 ? layout.screenHeight : h,
                              .palette = kPalette, .screenPalette = !layout.localPalette},
                             {&frame, 1});
}

// The card's RGB as CMYK samples the way Adobe stores them (inverted: full ink is 255, black 255
// meaning none), which the decoder multiplies out again.
Bytes CmykJpeg(const Bitmap& card) {
  encoders::Samples samples{card.width, card.height, 4, {}};
  for (const std::uint32_t p : card.argb)
    samples.data.insert(samples.data.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 255});
  return encoders::EncodeJpeg(samples, {.quality = 100});
}

// The palette with alpha on every entry but the first, and the indexed card drawn through it.
constexpr std::array<std::uint32_t, 5> kTranslucentPalette = {0xFF000000, 0x80FF0000, 0x4000FF00, 0xC02040FF, 0x00FFFFFF};
Bytes PalettePng(int w, int h, int bitDepth) {
  const std::vector<std::uint8_t> indices = Indices(w, h);
  encoders::Samples samples{w, h, 1, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; x += 8 / bitDepth) {
      std::uint8_t packed = 0;
      for (int k = 0; k < 8 / bitDepth && x + k < w; ++k)
        packed |= std::uint8_t(indices[y * w + x + k] << (8 - bitDepth * (k + 1)));
      samples.data.push_back(packed);
    }
  }
  return encoders::EncodePng(samples, {.bitDepth = bitDepth, .palette = kTranslucentPalette});
}
Bitmap PaletteExpected(int w, int h) {
  Bitmap e(w, h, 0u);
  const std::vector<std::uint8_t> indices = Indices(w, h);
  for (std::size_t p = 0; p < indices.size(); ++p) e.argb[p] = OverBlack(kTranslucentPalette[indices[p]]);
  return e;
}

// Sixteen bits a sample, each the card's 8-bit value repeated (v * 257); marked sRGB, or the
// reader would take sixteen bits for linear light.
Bytes DeepPng(const Bitmap& card) {
  const encoders::Samples rgb = encoders::FromArgb(card.width, card.height, card.argb, encoders::Layout::kRgb);
  encoders::Samples deep{card.width, card.height, 3, {}};
  for (const std::uint8_t v : rgb.data) deep.data.insert(deep.data.end(), {v, v});
  return encoders::EncodePng(deep, {.bitDepth = 16, .srgb = true});
}

std::vector<GoodCase> GoodCases() {
  const Bitmap card = TestCard(13, 11, false);
  const Bitmap alphaCard = TestCard(13, 11, true);
  const auto grey = [](std::uint32_t p) { const std::uint32_t g = (p >> 8) & 0xFF; return (g << 16) | (g << 8) | g; };
  return {
      {"PngRgba", [=] { return Png(alphaCard, encoders::Layout::kRgba); },
       [=] { return Expected(alphaCard, OverBlack); }, 0},
      {"PngRgb", [=] { return Png(card, encoders::Layout::kRgb); },
       [=] { return Expected(card, [](std::uint32_t p) { return p & 0xFFFFFFu; }); }, 0},
      {"PngGrey", [=] { return Png(card, encoders::Layout::kGrey); },
       [=] { return Expected(card, grey); }, 0},
      {"PngGreyAlpha", [=] { return Png(alphaCard, encoders::Layout::kGreyAlpha); },
       [=] { return Expected(alphaCard, [&](std::uint32_t p) { return OverBlack((p & 0xFF000000u) | grey(p)); }); }, 0},
      {"Jpeg", [=] { return Jpeg(TestCard(32, 24, false), 100); },
       [=] { return Expected(TestCard(32, 24, false), [](std::uint32_t p) { return p & 0xFFFFFFu; }); }, 40},
      {"GifGlobalPalette", [] { return Gif(13, 11, {}); }, [] { return IndexedExpected(13, 11, 13, 11, 0, 0, -1); }, 0},
      {"GifLocalPalette", [] { return Gif(13, 11, {.localPalette = true}); },
       [] { return IndexedExpected(13, 11, 13, 11, 0, 0, -1); }, 0},
      {"GifInterlaced", [] { return Gif(13, 19, {.interlaced = true}); },
       [] { return IndexedExpected(13, 19, 13, 19, 0, 0, -1); }, 0},
      {"GifTransparentOverBlack", [] { return Gif(13, 11, {.transparentIndex = 4}); },
       [] { return IndexedExpected(13, 11, 13, 11, 0, 0, 4); }, 0},
      {"GifHandPackedCodes", [] { return GifWithCodes(8, 8, PixelRun({4}, 64, 1)); },
       [] { return Bitmap(8, 8, 0xFF0000u); }, 0},
      {"JpegGrey",
       [] {
         const Bitmap c = TestCard(32, 24, false);
         return encoders::EncodeJpeg(encoders::FromArgb(c.width, c.height, c.argb, encoders::Layout::kGrey), {.quality = 100});
       },
       [=] { return Expected(TestCard(32, 24, false), grey); }, 8},
      {"JpegProgressive", [] { return Jpeg(TestCard(32, 24, false), 100, {.progressive = true}); },
       [] { return Expected(TestCard(32, 24, false), [](std::uint32_t p) { return p & 0xFFFFFFu; }); }, 40},
      {"JpegArithmeticWithRestarts", [] { return Jpeg(TestCard(32, 24, false), 100, {.arithmetic = true, .restartRows = 1}); },
       [] { return Expected(TestCard(32, 24, false), [](std::uint32_t p) { return p & 0xFFFFFFu; }); }, 40},
      {"JpegCmyk", [] { return CmykJpeg(TestCard(32, 24, false)); },
       [] { return Expected(TestCard(32, 24, false), [](std::uint32_t p) { return p & 0xFFFFFFu; }); }, 40},
      {"PngPaletteWithTransparency", [] { return PalettePng(13, 11, 8); }, [] { return PaletteExpected(13, 11); }, 0},
      {"PngPaletteFourBits", [] { return PalettePng(13, 11, 4); }, [] { return PaletteExpected(13, 11); }, 0},
      {"PngSixteenBits", [=] { return DeepPng(card); },
       [=] { return Expected(card, [](std::uint32_t p) { return p & 0xFFFFFFu; }); }, 0},
      {"PngInterlaced",
       [=] {
         return encoders::EncodePng(encoders::FromArgb(alphaCard.width, alphaCard.height, alphaCard.argb, encoders::Layout::kRgba),
                                    {.interlaced = true});
       },
       [=] { return Expected(alphaCard, OverBlack); }, 0},
      {"GifPlacedOnALargerScreen",
       [] { return Gif(7, 5, {.left = 3, .top = 2, .screenWidth = 12, .screenHeight = 9}); },
       [] { return IndexedExpected(7, 5, 12, 9, 3, 2, -1); }, 0},
  };
}

class DecodeGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(DecodeGoodTest, ComesBackAsDrawn) {
  const Bytes bytes = GetParam().bytes();
  ASSERT_FALSE(bytes.empty());
  const std::optional<platform::Image> image = codecs::DecodePictureBytes(bytes);
  ASSERT_TRUE(image.has_value());
  const Bitmap expected = GetParam().expected();
  ASSERT_EQ(image->width, expected.width);
  ASSERT_EQ(image->height, expected.height);
  int worst = 0;
  for (std::size_t p = 0; p < expected.argb.size(); ++p) {
    const std::uint32_t a = image->pixels[p], b = expected.argb[p] & 0xFFFFFFu;
    EXPECT_EQ(a >> 24, 0u) << "pixel " << p << " has bits above RGB";
    for (const int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  }
  EXPECT_LE(worst, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeGoodTest, ::testing::ValuesIn(GoodCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Hostile and broken input ---------------------------------------------------------------

// Overwrites the size a JPEG's frame header declares.
Bytes JpegDeclaring(int width, int height) {
  Bytes b = Jpeg(TestCard(16, 16, false), 90);
  for (std::size_t p = 2; p + 8 < b.size(); ++p) {
    if (b[p] == 0xFF && (b[p + 1] == 0xC0 || b[p + 1] == 0xC1 || b[p + 1] == 0xC2)) {
      b[p + 5] = std::uint8_t(height >> 8), b[p + 6] = std::uint8_t(height);
      b[p + 7] = std::uint8_t(width >> 8), b[p + 8] = std::uint8_t(width);
      return b;
    }
  }
  ADD_FAILURE() << "no frame header";
  return b;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites the size in a PNG's header chunk, with a correct checksum.
Bytes PngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes b = Png(TestCard(8, 8, false), encoders::Layout::kRgb);
  for (int k = 0; k < 4; ++k) {
    b[16 + k] = std::uint8_t(width >> (24 - 8 * k));
    b[20 + k] = std::uint8_t(height >> (24 - 8 * k));
  }
  const std::uint32_t crc = Crc32(&b[12], 17);
  for (int k = 0; k < 4; ++k) b[29 + k] = std::uint8_t(crc >> (24 - 8 * k));
  return b;
}

Bytes FlatPng(int width, int height) {
  const encoders::Samples flat{width, height, 1, std::vector<std::uint8_t>(std::size_t(width) * height, 0x40)};
  return encoders::EncodePng(flat, {});
}

// Every AC coefficient of the one grey component a band of its own, in two passes: 128 scans.
std::vector<encoders::JpegScan> ManyScans() {
  std::vector<encoders::JpegScan> scans = {{1, {0}, 0, 0, 0, 1}, {1, {0}, 0, 0, 1, 0}};
  for (int k = 1; k <= 63; ++k) {
    scans.push_back({1, {0}, k, k, 0, 1});
    scans.push_back({1, {0}, k, k, 1, 0});
  }
  return scans;
}

Bytes ManyScanJpeg(int width, int height) {
  const std::vector<encoders::JpegScan> scans = ManyScans();
  const Bitmap card = TestCard(width, height, false);
  return encoders::EncodeJpeg(encoders::FromArgb(width, height, card.argb, encoders::Layout::kGrey),
                              {.quality = 90, .scans = scans});
}

Bytes GifScreenDeclaring(int width, int height) {
  Bytes b = Gif(8, 8, {});
  b[6] = std::uint8_t(width), b[7] = std::uint8_t(width >> 8), b[8] = std::uint8_t(height), b[9] = std::uint8_t(height >> 8);
  return b;
}

// A small screen whose one image declares itself 65535 x 65535.
Bytes GifImageDeclaringHuge() {
  Bytes b = Gif(8, 8, {});
  for (std::size_t p = 13 + 3 * 8; p + 9 < b.size(); ++p)
    if (b[p] == 0x2C) {
      b[p + 5] = b[p + 6] = b[p + 7] = b[p + 8] = 0xFF;
      return b;
    }
  ADD_FAILURE() << "no image descriptor";
  return b;
}

Bytes Truncated(Bytes b, std::size_t keep) {
  b.resize(std::min(keep, b.size()));
  return b;
}

Bytes RandomBytes(std::size_t n, std::uint32_t seed, Bytes prefix = {}) {
  Bytes b = std::move(prefix);
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    b.push_back(std::uint8_t(seed >> 24));
  }
  return b;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct BadCase {
  const char* name;
  const char* file;                 // the name it is stored under
  std::function<Bytes()> bytes;     // empty function: nothing is written
};

std::vector<BadCase> BadCases() {
  const Bytes jpeg = Jpeg(TestCard(64, 48, false), 90);
  const Bytes png = Png(TestCard(64, 48, true), encoders::Layout::kRgba);
  const Bytes gif = Gif(64, 48, {});
  return {
      // Codes 8 and 9 end up each other's prefix, then 8 is used: tracing it would never end.
      {"GifCodesPointingAtEachOther", "cycle.gif", [] { return GifWithCodes(64, 64, PixelRun({4, 0, 1, 9, 8, 9, 8}, 64 * 64)); }},
      {"GifCodeThatIsItsOwnPrefix", "self.gif", [] { return GifWithCodes(64, 64, PixelRun({4, 0, 7, 6, 7, 7, 7}, 64 * 64)); }},
      {"GifEndsBeforeItsPixels", "short.gif", [] { return GifWithCodes(64, 64, PixelRun({4}, 10)); }},
      {"JpegDeclaring65535Square", "huge.jpg", [] { return JpegDeclaring(65535, 65535); }},
      {"JpegDeclaring5000Square", "big.jpg", [] { return JpegDeclaring(5000, 5000); }},
      {"JpegDeclaringZeroWidth", "zero.jpg", [] { return JpegDeclaring(0, 16); }},
      {"GifScreenDeclaring65535Square", "huge.gif", [] { return GifScreenDeclaring(65535, 65535); }},
      {"GifScreenDeclaringZero", "zero.gif", [] { return GifScreenDeclaring(0, 0); }},
      // Within the side limit, but more pixels than so few bytes could ever hold.
      {"GifScreenLargerThanItsBytes", "tiny4096.gif", [] { return GifScreenDeclaring(4096, 4096); }},
      {"GifImageDeclaring65535Square", "hugeimage.gif", [] { return GifImageDeclaringHuge(); }},
      {"PngDeclaring5000Square", "big.png", [] { return PngDeclaring(5000, 5000); }},
      // Within the side limit, above the pixel limit: a few KB that would take 134 MB.
      {"PngOf4096SquareOfOneColour", "flat.png", [] { return FlatPng(4096, 4096); }},
      {"PngOneRowAboveThePixelLimit", "tall.png", [] { return FlatPng(1024, 1025); }},
      {"JpegDeclaring4096Square", "square.jpg", [] { return JpegDeclaring(4096, 4096); }},
      {"GifScreenDeclaring2048Square", "square.gif", [] { return GifScreenDeclaring(2048, 2048); }},
      // Within the pixel limit, but more pixel-scans than a few frames could decode.
      {"ProgressiveJpegOfTooManyScans", "scans.jpg", [] { return ManyScanJpeg(512, 512); }},
      {"TextUnderAJpegName", "notes.jpg", [] { return Text("these are not the pixels you are looking for\n"); }},
      {"EmptyFile", "empty.jpg", [] { return Bytes{}; }},
      {"TruncatedJpeg", "cut.jpg", [=] { return Truncated(jpeg, jpeg.size() / 2); }},
      {"JpegHeaderOnly", "head.jpg", [=] { return Truncated(jpeg, 20); }},
      {"TruncatedPng", "cut.png", [=] { return Truncated(png, png.size() / 2); }},
      {"TruncatedGif", "cut.gif", [=] { return Truncated(gif, gif.size() / 2); }},
      {"RandomBytes", "noise.jpg", [] { return RandomBytes(5000, 7); }},
      {"RandomBytesAfterJpegSignature", "noise2.jpg", [] { return RandomBytes(5000, 8, {0xFF, 0xD8, 0xFF}); }},
      {"RandomBytesAfterGifSignature", "noise3.gif", [] { return RandomBytes(5000, 9, Text("GIF89a")); }},
      {"RandomBytesAfterPngSignature", "noise4.png", [] { return RandomBytes(5000, 10, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }},
      {"MissingFile", "missing.jpg", nullptr},
  };
}

class DecoderFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("glumpo-decoder-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path file = folder_ / name;
    EXPECT_TRUE(encoders::WriteBytes(file, bytes));
    return file;
  }
  std::filesystem::path folder_;
};

class DecodeBadTest : public DecoderFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DecodeBadTest, GivesNothing) {
  const BadCase& c = GetParam();
  const std::filesystem::path file = c.bytes ? Write(c.file, c.bytes()) : folder_ / c.file;
  EXPECT_FALSE(codecs::DecodePictureFile(file).has_value());
  if (c.bytes) {
    const Bytes bytes = c.bytes();
    EXPECT_FALSE(codecs::DecodePictureBytes(bytes).has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Hostile, DecodeBadTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Thousands of damaged copies of one good file per format: each either decodes to a picture
// within the limits or gives nothing. Run under the sanitizers, this catches reads past the
// end, leaks and hangs in the damaged-input paths.
TEST(DecodeDamagedTest, CorruptedCopiesDecodeWithinLimitsOrNotAtAll) {
  const std::vector<Bytes> originals = {
      Jpeg(TestCard(24, 16, false), 90),
      Png(TestCard(24, 16, true), encoders::Layout::kRgba),
      Gif(24, 16, {.interlaced = true, .transparentIndex = 2}),
  };
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const Bytes& original : originals) {
    for (int trial = 0; trial < 4000; ++trial) {
      Bytes damaged = original;
      const int flips = 1 + static_cast<int>(next() >> 29);
      for (int f = 0; f < flips; ++f) damaged[(next() >> 8) % damaged.size()] = static_cast<std::uint8_t>(next() >> 24);
      if (trial % 5 == 0) damaged.resize((next() >> 8) % damaged.size());
      const std::optional<platform::Image> image = codecs::DecodePictureBytes(damaged);
      if (image) {
        ASSERT_GT(image->width, 0);
        ASSERT_LE(image->width, codecs::kMaxPictureSide);
        ASSERT_LE(image->height, codecs::kMaxPictureSide);
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height);
      }
    }
  }
}

TEST_F(DecoderFileTest, FolderInPlaceOfAFileGivesNothing) {
  std::filesystem::create_directories(folder_ / "level1.jpg");
  EXPECT_FALSE(codecs::DecodePictureFile(folder_ / "level1.jpg").has_value());
}

TEST_F(DecoderFileTest, FormatComesFromTheBytesNotTheName) {
  const Bitmap card = TestCard(9, 7, false);
  const std::optional<platform::Image> png = codecs::DecodePictureFile(Write("picture.jpg", Png(card, encoders::Layout::kRgb)));
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 9);
  EXPECT_EQ(png->pixels[0], card.argb[0] & 0xFFFFFFu);
  const std::optional<platform::Image> gif = codecs::DecodePictureFile(Write("picture.png", Gif(5, 4, {})));
  ASSERT_TRUE(gif.has_value());
  EXPECT_EQ(gif->width, 5);
}

TEST_F(DecoderFileTest, FileAboveTheSizeCapGivesNothing) {
  // A valid picture padded (sparsely) past 64 MiB is not read at all.
  const std::filesystem::path file = Write("padded.png", Png(TestCard(8, 8, false), encoders::Layout::kRgb));
  ASSERT_TRUE(codecs::DecodePictureFile(file).has_value());
  std::filesystem::resize_file(file, (64u << 20) + 1);
  EXPECT_FALSE(codecs::DecodePictureFile(file).has_value());
}

// The largest pictures the limits let through still decode: 1024 x 1024 (the pixel limit), and a
// progressive JPEG of 128 scans at 360 x 360 (just below 16 M pixel-scans).
TEST(DecodeLimitTest, PicturesAtTheLimitsStillDecode) {
  const Bytes png = FlatPng(1024, 1024);
  const std::optional<platform::Image> flat = codecs::DecodePictureBytes(png);
  ASSERT_TRUE(flat.has_value());
  EXPECT_EQ(flat->width * flat->height, codecs::kMaxPicturePixels);
  EXPECT_EQ(flat->pixels.back(), 0x404040u);
  const Bytes jpeg = ManyScanJpeg(360, 360);
  ASSERT_TRUE(codecs::PictureSizeAcceptable(jpeg));
  const std::optional<platform::Image> scanned = codecs::DecodePictureBytes(jpeg);
  ASSERT_TRUE(scanned.has_value());
  EXPECT_EQ(scanned->width, 360);
  // The same picture one scan's worth larger is refused by the probe, before any decoding.
  EXPECT_FALSE(codecs::PictureSizeAcceptable(ManyScanJpeg(368, 368)));
}

TEST_F(DecoderFileTest, LargestAllowedSideStillDecodes) {
  // A 4096 x 1 strip sits exactly at the limit.
  Bitmap strip(codecs::kMaxPictureSide, 1, 0xFF336699u);
  const std::optional<platform::Image> image = codecs::DecodePictureFile(Write("strip.png", Png(strip, encoders::Layout::kRgb)));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, codecs::kMaxPictureSide);
  EXPECT_EQ(image->pixels.back(), 0x336699u);
}

}  // namespace
}  // namespace glumpo

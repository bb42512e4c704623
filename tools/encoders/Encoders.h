// Encoders for the three picture formats the game reads (JPEG, GIF, PNG), to bytes in memory:
// the artwork generator, the fuzz seed maker and the decoder tests all write through these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace glumpo::encoders {

using Bytes = std::vector<std::uint8_t>;

// A picture as rows of interleaved samples, top row first, each row starting on a byte. Channels:
// 1 grey (or palette indices), 2 grey and alpha, 3 RGB, 4 RGBA (PNG) or CMYK (JPEG). Samples are
// 8 bits unless a PNG asks for another depth (16 bits big-endian, 4 bits two to a byte).
struct Samples {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<std::uint8_t> data{};
};

// Which channels to take from 0xAARRGGBB pixels; the grey layouts take green as the grey level.
enum class Layout { kGrey, kGreyAlpha, kRgb, kRgba };
Samples FromArgb(int width, int height, std::span<const std::uint32_t> argb, Layout layout);

// The index of the nearest palette entry (0x00RRGGBB, alpha ignored) for every pixel, by a
// distance weighted for the eye.
std::vector<std::uint8_t> NearestIndices(std::span<const std::uint32_t> argb,
                                         std::span<const std::uint32_t> palette);

// One scan of a progressive JPEG: its components, spectral band and bit positions.
struct JpegScan {
  int componentCount = 1;
  int components[4] = {0, 0, 0, 0};
  int spectralStart = 0;
  int spectralEnd = 0;
  int bitHigh = 0;  // 0 on the first scan of a band, else the previous scan's bitLow
  int bitLow = 0;
};

struct JpegOptions {
  int quality = 90;
  bool progressive = false;
  bool arithmetic = false;
  bool subsample = false;  // 4:2:0 chroma instead of full resolution (4:4:4)
  bool optimise = false;   // optimised Huffman tables
  int restartRows = 0;     // a restart marker every so many MCU rows; 0: none
  std::span<const JpegScan> scans{};  // a scan script of its own (progressive); empty: the usual one
};
// One, three or four channels: grey, RGB, or CMYK (stored as YCCK with an Adobe marker).
Bytes EncodeJpeg(const Samples& picture, const JpegOptions& options);

struct PngOptions {
  int bitDepth = 8;
  bool interlaced = false;
  bool srgb = false;  // an sRGB chunk (perceptual intent)
  // Not empty: a palette picture of one channel of indices. Entries are 0xAARRGGBB; when any is
  // not opaque, every entry's alpha goes into a tRNS chunk.
  std::span<const std::uint32_t> palette{};
};
Bytes EncodePng(const Samples& picture, const PngOptions& options);

enum class GifDisposal { kUnspecified, kBackground };

struct GifFrame {
  int left = 0;  // where the image lies on the logical screen
  int top = 0;
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> indices{};  // width * height palette indices
  bool interlaced = false;
  bool localPalette = false;   // the image carries the palette itself
  int transparentIndex = -1;   // -1: none
  int delay = 0;               // hundredths of a second; a control block goes with a delay or a transparency
  GifDisposal disposal = GifDisposal::kUnspecified;
};

struct GifScreen {
  int width = 0;
  int height = 0;
  std::span<const std::uint32_t> palette{};  // 0x00RRGGBB, at most 256, padded to a power of two
  bool screenPalette = true;               // false: only the frames that carry it have one
  int colourResolution = 8;                // bits per primary the screen descriptor claims
  bool gif87 = false;                      // the 87a signature instead of 89a
  bool loop = false;                       // the looping application extension
  std::string_view comment{};              // a comment extension unless empty
};
// Empty bytes when giflib refuses any part.
Bytes EncodeGif(const GifScreen& screen, std::span<const GifFrame> frames);

bool WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace glumpo::encoders

// JPEG through libjpeg, GIF through giflib, PNG through libpng.
#include "tools/encoders/Encoders.h"

#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

// clang-format off
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
// clang-format on

namespace glumpo::encoders {
namespace {

int Red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
int Alpha(std::uint32_t c) { return static_cast<int>(c >> 24); }

bool Fits(const Samples& picture, std::size_t rowBytes) {
  return picture.width > 0 && picture.height > 0 &&
         picture.data.size() >= rowBytes * static_cast<std::size_t>(picture.height);
}

}  // namespace

Samples FromArgb(int width, int height, std::span<const std::uint32_t> argb, Layout layout) {
  Samples samples{width, height, 0, {}};
  switch (layout) {
    case Layout::kGrey: samples.channels = 1; break;
    case Layout::kGreyAlpha: samples.channels = 2; break;
    case Layout::kRgb: samples.channels = 3; break;
    case Layout::kRgba: samples.channels = 4; break;
  }
  samples.data.reserve(argb.size() * samples.channels);
  for (const std::uint32_t c : argb) {
    const auto r = std::uint8_t(Red(c)), g = std::uint8_t(Green(c)), b = std::uint8_t(Blue(c));
    const auto a = std::uint8_t(Alpha(c));
    switch (layout) {
      case Layout::kGrey: samples.data.push_back(g); break;
      case Layout::kGreyAlpha: samples.data.insert(samples.data.end(), {g, a}); break;
      case Layout::kRgb: samples.data.insert(samples.data.end(), {r, g, b}); break;
      case Layout::kRgba: samples.data.insert(samples.data.end(), {r, g, b, a}); break;
    }
  }
  return samples;
}

std::vector<std::uint8_t> NearestIndices(std::span<const std::uint32_t> argb,
                                         std::span<const std::uint32_t> palette) {
  std::vector<std::uint8_t> indices(argb.size());
  for (std::size_t p = 0; p < argb.size(); ++p) {
    const std::uint32_t c = argb[p];
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const int dr = Red(c) - Red(palette[i]);
      const int dg = Green(c) - Green(palette[i]);
      const int db = Blue(c) - Blue(palette[i]);
      const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<int>(i);
      }
    }
    indices[p] = static_cast<std::uint8_t>(best);
  }
  return indices;
}

Bytes EncodeJpeg(const Samples& picture, const JpegOptions& options) {
  const int channels = picture.channels;
  if ((channels != 1 && channels != 3 && channels != 4) ||
      !Fits(picture, static_cast<std::size_t>(picture.width) * channels))
    return {};
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = channels;
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options.quality, TRUE);
  if (channels == 4) {
    jpeg_set_colorspace(&info, JCS_YCCK);
    info.write_Adobe_marker = TRUE;
  }
  if (channels >= 3) {
    // Full-resolution chroma unless asked: masked sprites must not pick up colour from their
    // neighbours.
    const int luma = options.subsample ? 2 : 1;
    info.comp_info[0].h_samp_factor = luma;
    info.comp_info[0].v_samp_factor = luma;
    for (int c = 1; c < info.num_components; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
  }
  std::vector<jpeg_scan_info> script;
  for (const JpegScan& scan : options.scans) {
    jpeg_scan_info one{};
    one.comps_in_scan = scan.componentCount;
    for (int c = 0; c < 4; ++c) one.component_index[c] = scan.components[c];
    one.Ss = scan.spectralStart;
    one.Se = scan.spectralEnd;
    one.Ah = scan.bitHigh;
    one.Al = scan.bitLow;
    script.push_back(one);
  }
  if (!script.empty()) {
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  } else if (options.progressive) {
    jpeg_simple_progression(&info);
  }
  info.arith_code = options.arithmetic ? TRUE : FALSE;
  info.optimize_coding = options.optimise ? TRUE : FALSE;
  info.restart_in_rows = options.restartRows;
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(picture.width) * channels;
  std::vector<JSAMPLE> row(stride);
  while (info.next_scanline < info.image_height) {
    const auto* from = picture.data.data() + info.next_scanline * stride;
    row.assign(from, from + stride);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  Bytes bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Everything libpng may jump out of, with nothing here that needs destroying on the way.
bool WritePng(png_structp png, png_infop info, const Samples& picture, int colourType,
              const PngOptions& options, const png_color* palette, const png_byte* alpha,
              png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), options.bitDepth, colourType,
               options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (options.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  const int entries = static_cast<int>(options.palette.size());
  if (palette != nullptr) png_set_PLTE(png, info, palette, entries);
  if (alpha != nullptr) png_set_tRNS(png, info, alpha, entries, nullptr);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

Bytes EncodePng(const Samples& picture, const PngOptions& options) {
  const bool indexed = !options.palette.empty();
  int colourType = PNG_COLOR_TYPE_RGB;
  switch (picture.channels) {
    case 1: colourType = indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY; break;
    case 2: colourType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case 3: colourType = PNG_COLOR_TYPE_RGB; break;
    case 4: colourType = PNG_COLOR_TYPE_RGB_ALPHA; break;
    default: return {};
  }
  if ((indexed && (picture.channels != 1 || options.palette.size() > 256)) || options.bitDepth < 1)
    return {};
  const std::size_t rowBytes =
      (static_cast<std::size_t>(picture.width) * picture.channels * options.bitDepth + 7) / 8;
  if (!Fits(picture, rowBytes)) return {};

  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  bool translucent = false;
  for (const std::uint32_t entry : options.palette) {
    palette.push_back({png_byte(Red(entry)), png_byte(Green(entry)), png_byte(Blue(entry))});
    alpha.push_back(png_byte(Alpha(entry)));
    translucent = translucent || Alpha(entry) != 255;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  // libpng reads the rows only; its interface is not const.
  auto* first = const_cast<png_bytep>(picture.data.data());
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = first + y * rowBytes;

  Bytes bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (info != nullptr) {
    png_set_write_fn(png, &bytes, AppendPngBytes, nullptr);
    ok = WritePng(png, info, picture, colourType, options, indexed ? palette.data() : nullptr,
                  indexed && translucent ? alpha.data() : nullptr, rows.data());
  }
  png_destroy_write_struct(&png, &info);
  return ok ? bytes : Bytes{};
}

namespace {

int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<Bytes*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

// Frees a giflib colour map when it goes out of scope.
struct ColourMap {
  ColorMapObject* map = nullptr;
  explicit ColourMap(std::span<const std::uint32_t> palette) {
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) {
      colours[i] = GifColorType{static_cast<GifByteType>(Red(palette[i])),
                                static_cast<GifByteType>(Green(palette[i])),
                                static_cast<GifByteType>(Blue(palette[i]))};
    }
    map = GifMakeMapObject(size, colours.data());
  }
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
};

bool PutLoop(GifFileType* gif) {
  static constexpr GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static constexpr GifByteType kForever[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kForever, kForever) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const GifFrame& frame, const ColourMap& colours) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.indices.size() < static_cast<std::size_t>(frame.width) * frame.height)
    return false;
  if (frame.transparentIndex >= 0 || frame.delay > 0) {
    GraphicsControlBlock control{};
    control.DisposalMode =
        frame.disposal == GifDisposal::kBackground ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
    control.DelayTime = frame.delay;
    control.TransparentColor = frame.transparentIndex >= 0 ? frame.transparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK)
      return false;
  }
  if (EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                       frame.localPalette ? colours.map : nullptr) != GIF_OK)
    return false;
  // An interlaced image is sent in four passes: every 8th row from 0, every 8th from 4, every
  // 4th from 2, every 2nd from 1.
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width));
  for (int pass = 0; pass < (frame.interlaced ? 4 : 1); ++pass) {
    const int start = frame.interlaced ? kStart[pass] : 0;
    const int step = frame.interlaced ? kStep[pass] : 1;
    for (int y = start; y < frame.height; y += step) {
      const auto* from = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
      line.assign(from, from + frame.width);
      if (EGifPutLine(gif, line.data(), frame.width) != GIF_OK) return false;
    }
  }
  return true;
}

}  // namespace

Bytes EncodeGif(const GifScreen& screen, std::span<const GifFrame> frames) {
  if (screen.palette.size() > 256) return {};
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &error);
  if (gif == nullptr) return {};
  ColourMap colours(screen.palette);
  EGifSetGifVersion(gif, !screen.gif87);
  bool ok = EGifPutScreenDesc(gif, screen.width, screen.height, screen.colourResolution, 0,
                              screen.screenPalette ? colours.map : nullptr) == GIF_OK;
  if (ok && screen.loop) ok = PutLoop(gif);
  if (ok && !screen.comment.empty())
    ok = EGifPutComment(gif, std::string(screen.comment).c_str()) == GIF_OK;
  for (const GifFrame& frame : frames) ok = ok && PutFrame(gif, frame, colours);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? bytes : Bytes{};
}

bool WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace glumpo::encoders

// JPEG through libjpeg, GIF through giflib, PNG through libpng's simplified writer.
#include "tools/artgen/Encoders.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace glumpo::artgen {

Bytes EncodeJpeg(const Bitmap& picture, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Full-resolution chroma: masked sprites must not pick up colour from their neighbours.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t c = picture.At(x, y);
      row[3 * x] = static_cast<JSAMPLE>(Red(c));
      row[3 * x + 1] = static_cast<JSAMPLE>(Green(c));
      row[3 * x + 2] = static_cast<JSAMPLE>(Blue(c));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  Bytes bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

Bytes EncodePng(const Bitmap& picture, PngKind kind) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  int channels = 4;
  switch (kind) {
    case PngKind::kGrey: image.format = PNG_FORMAT_GRAY; channels = 1; break;
    case PngKind::kGreyAlpha: image.format = PNG_FORMAT_GA; channels = 2; break;
    case PngKind::kRgb: image.format = PNG_FORMAT_RGB; channels = 3; break;
    case PngKind::kRgba: image.format = PNG_FORMAT_RGBA; channels = 4; break;
  }
  std::vector<std::uint8_t> samples;
  samples.reserve(picture.argb.size() * channels);
  for (const std::uint32_t c : picture.argb) {
    switch (kind) {
      case PngKind::kGrey: samples.push_back(Green(c)); break;
      case PngKind::kGreyAlpha: samples.insert(samples.end(), {std::uint8_t(Green(c)), std::uint8_t(Alpha(c))}); break;
      case PngKind::kRgb: samples.insert(samples.end(), {std::uint8_t(Red(c)), std::uint8_t(Green(c)), std::uint8_t(Blue(c))}); break;
      case PngKind::kRgba:
        samples.insert(samples.end(), {std::uint8_t(Red(c)), std::uint8_t(Green(c)), std::uint8_t(Blue(c)), std::uint8_t(Alpha(c))});
        break;
    }
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  Bytes bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, samples.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  bytes.resize(size);
  return bytes;
}

namespace {

int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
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

}  // namespace

Bytes EncodeGif(int width, int height, std::span<const std::uint8_t> indices,
                std::span<const std::uint32_t> palette, const GifOptions& options) {
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendToBytes, &error);
  if (gif == nullptr) return {};
  ColourMap colours(palette);
  const int screenWidth = options.screenWidth > 0 ? options.screenWidth : width;
  const int screenHeight = options.screenHeight > 0 ? options.screenHeight : height;
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0,
                              options.localPalette ? nullptr : colours.map) == GIF_OK;
  if (ok && options.transparentIndex >= 0) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = options.transparentIndex;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, options.left, options.top, width, height, options.interlaced,
                              options.localPalette ? colours.map : nullptr) == GIF_OK;
  // An interlaced image is sent in four passes: every 8th row from 0, every 8th from 4, every
  // 4th from 2, every 2nd from 1.
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  std::vector<GifPixelType> line(width);
  for (int pass = 0; ok && pass < (options.interlaced ? 4 : 1); ++pass) {
    const int start = options.interlaced ? kStart[pass] : 0;
    const int step = options.interlaced ? kStep[pass] : 1;
    for (int y = start; ok && y < height; y += step) {
      for (int x = 0; x < width; ++x) line[x] = indices[static_cast<std::size_t>(y) * width + x];
      ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
  }
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? bytes : Bytes{};
}

Bytes EncodeGifNearest(const Bitmap& picture, std::span<const std::uint32_t> palette) {
  std::vector<std::uint8_t> indices(picture.argb.size());
  for (std::size_t p = 0; p < picture.argb.size(); ++p) {
    const std::uint32_t c = picture.argb[p];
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
  return EncodeGif(picture.width, picture.height, indices, palette);
}

bool WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace glumpo::artgen

// glumpo-fuzz-seeds: writes small pictures of every variant the decoder meets (progressive,
// greyscale, subsampled, arithmetic-coded and CMYK JPEG; interlaced, transparent, multi-frame,
// offset and local-palette GIF; grey, alpha and interlaced PNG) and broken ones, as fuzz seeds.
// Names: ok-* must decode, bad-* must be refused.
#include <cstdio>  // before jpeglib.h, which uses FILE
// clang-format off
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A small test card: gradients with a diagonal, so every block has detail.
std::uint8_t Sample(int x, int y, int channel) {
  return static_cast<std::uint8_t>((x * 7 + y * 3 + channel * 85 + (x == y ? 128 : 0)) & 0xFF);
}

struct JpegOptions {
  int width = 24;
  int height = 16;
  J_COLOR_SPACE space = JCS_RGB;  // JCS_GRAYSCALE, JCS_CMYK
  bool progressive = false;
  bool arithmetic = false;
  bool subsample = false;  // 4:2:0 instead of 4:4:4
  int restartRows = 0;
  bool optimise = false;
};

Bytes EncodeJpeg(const JpegOptions& o) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  const int channels = o.space == JCS_GRAYSCALE ? 1 : o.space == JCS_CMYK ? 4 : 3;
  info.image_width = static_cast<JDIMENSION>(o.width);
  info.image_height = static_cast<JDIMENSION>(o.height);
  info.input_components = channels;
  info.in_color_space = o.space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  if (o.space == JCS_CMYK) {
    jpeg_set_colorspace(&info, JCS_YCCK);
    info.write_Adobe_marker = TRUE;
  }
  if (channels >= 3) {
    const int h = o.subsample ? 2 : 1;
    info.comp_info[0].h_samp_factor = h;
    info.comp_info[0].v_samp_factor = h;
    for (int c = 1; c < info.num_components; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
  }
  if (o.progressive)
    jpeg_simple_progression(&info);
  info.arith_code = o.arithmetic ? TRUE : FALSE;
  info.optimize_coding = o.optimise ? TRUE : FALSE;
  info.restart_in_rows = o.restartRows;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(o.width) * channels);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < o.width; ++x)
      for (int c = 0; c < channels; ++c)
        row[static_cast<std::size_t>(x) * channels + c] = Sample(x, y, c);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  Bytes bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

struct GifFrame {
  int left = 0, top = 0, width = 16, height = 12;
  bool interlaced = false;
  bool localPalette = false;
  int transparent = -1;
  int delay = 0;
};

int WriteGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

Bytes EncodeGif(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames,
                bool gif87 = false, bool comment = false, bool loop = false) {
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteGifBytes, &error);
  EGifSetGifVersion(gif, !gif87);
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = {static_cast<GifByteType>(i * 16), static_cast<GifByteType>(255 - i * 16),
                  static_cast<GifByteType>(i * 5)};
  ColorMapObject* screenMap = GifMakeMapObject(16, colours);
  EGifPutScreenDesc(gif, screenWidth, screenHeight, 4, 0, screenMap);
  if (loop) {
    const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType sub[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, sizeof app, app);
    EGifPutExtensionBlock(gif, sizeof sub, sub);
    EGifPutExtensionTrailer(gif);
  }
  if (comment) {
    const char text[] = "glumpo seed";
    EGifPutComment(gif, text);
  }
  for (const GifFrame& f : frames) {
    if (f.transparent >= 0 || f.delay > 0) {
      GraphicsControlBlock control{};
      control.DisposalMode = DISPOSE_BACKGROUND;
      control.DelayTime = f.delay;
      control.TransparentColor = f.transparent >= 0 ? f.transparent : NO_TRANSPARENT_COLOR;
      GifByteType block[4];
      const auto length = EGifGCBToExtension(&control, block);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block);
    }
    ColorMapObject* local = f.localPalette ? GifMakeMapObject(16, colours) : nullptr;
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local);
    std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
    // Interlaced images are written in the four passes' row order.
    std::vector<int> rows;
    if (f.interlaced) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < f.height; y += step)
          rows.push_back(y);
    } else {
      for (int y = 0; y < f.height; ++y)
        rows.push_back(y);
    }
    for (const int y : rows) {
      for (int x = 0; x < f.width; ++x)
        line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>((x + y) % 16);
      EGifPutLine(gif, line.data(), f.width);
    }
    if (local)
      GifFreeMapObject(local);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(screenMap);
  return bytes;
}

struct PngOptions {
  int width = 20, height = 14;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
};

void WritePngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

Bytes EncodePng(const PngOptions& o) {
  Bytes bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &bytes, WritePngBytes, nullptr);
  png_set_IHDR(png, info, o.width, o.height, o.bitDepth, o.colourType,
               o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (o.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[16];
    png_byte alpha[16];
    for (int i = 0; i < 16; ++i) {
      palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(i * 8),
                    static_cast<png_byte>(255 - i * 16)};
      alpha[i] = static_cast<png_byte>(i * 17);
    }
    png_set_PLTE(png, info, palette, 16);
    png_set_tRNS(png, info, alpha, 16, nullptr);
  }
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const int bytesPerSample = o.bitDepth == 16 ? 2 : 1;
  std::vector<png_byte> pixels(static_cast<std::size_t>(o.width) * o.height * channels *
                               bytesPerSample);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = o.colourType == PNG_COLOR_TYPE_PALETTE
                    ? static_cast<png_byte>(i % 16)
                    : Sample(static_cast<int>(i % 97), static_cast<int>(i / 97), 0);
  if (o.colourType == PNG_COLOR_TYPE_PALETTE && o.bitDepth == 4) {
    // Two pixels a byte.
    pixels.assign(static_cast<std::size_t>((o.width + 1) / 2) * o.height, 0x12);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(o.height));
  const std::size_t stride = png_get_rowbytes(png, info);
  for (int y = 0; y < o.height; ++y)
    rows[static_cast<std::size_t>(y)] = pixels.data() + y * stride;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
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

bool Write(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: glumpo-fuzz-seeds OUTDIR   (writes OUTDIR/jpeg, OUTDIR/gif, OUTDIR/png)\n";
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* sub : {"jpeg", "gif", "png"})
    fs::create_directories(root / sub);
  bool ok = true;
  auto put = [&](const char* sub, const std::string& name, const Bytes& bytes) {
    ok = Write(root / sub / name, bytes) && ok;
  };

  const Bytes baseline = EncodeJpeg({});
  put("jpeg", "ok-baseline.jpg", baseline);
  put("jpeg", "ok-progressive.jpg", EncodeJpeg({.progressive = true}));
  put("jpeg", "ok-grey.jpg", EncodeJpeg({.space = JCS_GRAYSCALE}));
  put("jpeg", "ok-grey-progressive.jpg", EncodeJpeg({.space = JCS_GRAYSCALE, .progressive = true}));
  put("jpeg", "ok-subsampled.jpg", EncodeJpeg({.width = 33, .height = 17, .subsample = true}));
  put("jpeg", "ok-arithmetic.jpg", EncodeJpeg({.arithmetic = true}));
  put("jpeg", "ok-arithmetic-progressive.jpg",
      EncodeJpeg({.progressive = true, .arithmetic = true}));
  put("jpeg", "ok-cmyk.jpg", EncodeJpeg({.space = JCS_CMYK}));
  put("jpeg", "ok-restarts.jpg",
      EncodeJpeg({.width = 40, .height = 40, .restartRows = 1, .optimise = true}));
  put("jpeg", "ok-1x1.jpg", EncodeJpeg({.width = 1, .height = 1}));
  put("jpeg", "ok-4096x1.jpg", EncodeJpeg({.width = 4096, .height = 1, .space = JCS_GRAYSCALE}));
  put("jpeg", "bad-truncated.jpg", Cut(baseline, baseline.size() / 2));
  put("jpeg", "bad-header-only.jpg", Cut(baseline, 20));
  put("jpeg", "bad-huge.jpg", Resize(baseline, 20000, 20000, false));
  put("jpeg", "bad-4097-wide.jpg", Resize(baseline, 4097, 16, false));
  put("jpeg", "bad-zero-high.jpg", Resize(baseline, 24, 0, false));

  const Bytes plain = EncodeGif(16, 12, {GifFrame{}});
  put("gif", "ok-plain.gif", plain);
  put("gif", "ok-87a.gif", EncodeGif(16, 12, {GifFrame{}}, true));
  put("gif", "ok-interlaced.gif", EncodeGif(16, 12, {GifFrame{.interlaced = true}}));
  put("gif", "ok-interlaced-3rows.gif",
      EncodeGif(16, 3, {GifFrame{.height = 3, .interlaced = true}}));
  put("gif", "ok-transparent.gif", EncodeGif(16, 12, {GifFrame{.transparent = 3}}));
  put("gif", "ok-local-palette.gif",
      EncodeGif(16, 12, {GifFrame{.localPalette = true}}, false, true));
  put("gif", "ok-offset.gif", EncodeGif(30, 20, {GifFrame{.left = 9, .top = 5}}));
  put("gif", "ok-overhanging.gif", EncodeGif(12, 8, {GifFrame{.left = 4, .top = 2}}));
  put("gif", "ok-multi-frame.gif",
      EncodeGif(
          16, 12,
          {GifFrame{.delay = 10},
           GifFrame{.left = 2, .top = 2, .width = 8, .height = 6, .transparent = 0, .delay = 10}},
          false, false, true));
  put("gif", "bad-truncated.gif", Cut(plain, plain.size() - 8));
  put("gif", "bad-screen-only.gif", Cut(plain, 13 + 48));
  put("gif", "bad-huge.gif", Resize(plain, 20000, 20000, true));
  put("gif", "bad-zero-wide.gif", Resize(plain, 0, 12, true));

  put("png", "ok-rgb.png", EncodePng({}));
  put("png", "ok-rgba.png", EncodePng({.colourType = PNG_COLOR_TYPE_RGBA}));
  put("png", "ok-grey.png", EncodePng({.colourType = PNG_COLOR_TYPE_GRAY}));
  put("png", "ok-grey-alpha.png", EncodePng({.colourType = PNG_COLOR_TYPE_GRAY_ALPHA}));
  put("png", "ok-palette-trns.png", EncodePng({.colourType = PNG_COLOR_TYPE_PALETTE}));
  put("png", "ok-palette-4bit.png",
      EncodePng({.width = 9, .colourType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 4}));
  put("png", "ok-rgb16-interlaced.png", EncodePng({.bitDepth = 16, .interlaced = true}));
  const Bytes png = EncodePng({});
  put("png", "bad-truncated.png", Cut(png, png.size() / 2));
  if (!ok)
    std::cerr << "glumpo-fuzz-seeds: cannot write into " << root << "\n";
  return ok ? 0 : 1;
}

// Decodes JPEG, GIF and PNG into XRGB8888 images with libjpeg, giflib and libpng, chosen by the
// first bytes. Damaged, truncated or oversized pictures give nothing; they never crash or hang.
// Each library is loaded the first time a picture of its kind is decoded, not at the start.
#include "platform/codecs/PictureDecoder.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/ProgramFiles.h"
#include "platform/common/SharedLibrary.h"

namespace glumpo::codecs {
namespace {

using platform::Image;

#define GLUMPO_FIND(library, function) library.Find<decltype(function)>(#function)

// --- The libraries, each opened once, at its first picture ------------------------------------

struct JpegLibrary {
  decltype(&jpeg_std_error) std_error;
  decltype(&jpeg_CreateDecompress) CreateDecompress;
  decltype(&jpeg_destroy_decompress) destroy_decompress;
  decltype(&jpeg_mem_src) mem_src;
  decltype(&jpeg_read_header) read_header;
  decltype(&jpeg_start_decompress) start_decompress;
  decltype(&jpeg_read_scanlines) read_scanlines;
  decltype(&jpeg_finish_decompress) finish_decompress;
  std::string error;  // why it cannot be had; empty when every function was found
};

const JpegLibrary& Jpeg() {
  static const JpegLibrary library = [] {
    common::SharedLibrary so(GLUMPO_JPEG_SONAME);
    JpegLibrary l{GLUMPO_FIND(so, jpeg_std_error),
                  GLUMPO_FIND(so, jpeg_CreateDecompress),
                  GLUMPO_FIND(so, jpeg_destroy_decompress),
                  GLUMPO_FIND(so, jpeg_mem_src),
                  GLUMPO_FIND(so, jpeg_read_header),
                  GLUMPO_FIND(so, jpeg_start_decompress),
                  GLUMPO_FIND(so, jpeg_read_scanlines),
                  GLUMPO_FIND(so, jpeg_finish_decompress),
                  so.Error()};
    return l;
  }();
  return library;
}

struct GifLibrary {
  decltype(&DGifOpen) Open;
  decltype(&DGifCloseFile) CloseFile;
  decltype(&DGifGetRecordType) GetRecordType;
  decltype(&DGifGetExtension) GetExtension;
  decltype(&DGifGetExtensionNext) GetExtensionNext;
  decltype(&DGifExtensionToGCB) ExtensionToGCB;
  decltype(&DGifGetImageDesc) GetImageDesc;
  decltype(&DGifGetLine) GetLine;
  std::string error;
};

const GifLibrary& Gif() {
  static const GifLibrary library = [] {
    common::SharedLibrary so(GLUMPO_GIF_SONAME);
    GifLibrary l{GLUMPO_FIND(so, DGifOpen),
                 GLUMPO_FIND(so, DGifCloseFile),
                 GLUMPO_FIND(so, DGifGetRecordType),
                 GLUMPO_FIND(so, DGifGetExtension),
                 GLUMPO_FIND(so, DGifGetExtensionNext),
                 GLUMPO_FIND(so, DGifExtensionToGCB),
                 GLUMPO_FIND(so, DGifGetImageDesc),
                 GLUMPO_FIND(so, DGifGetLine),
                 so.Error()};
    return l;
  }();
  return library;
}

struct PngLibrary {
  decltype(&png_image_begin_read_from_memory) begin_read_from_memory;
  decltype(&png_image_finish_read) finish_read;
  decltype(&png_image_free) free;
  std::string error;
};

const PngLibrary& Png() {
  static const PngLibrary library = [] {
    common::SharedLibrary so(GLUMPO_PNG_SONAME);
    PngLibrary l{GLUMPO_FIND(so, png_image_begin_read_from_memory),
                 GLUMPO_FIND(so, png_image_finish_read), GLUMPO_FIND(so, png_image_free),
                 so.Error()};
    return l;
  }();
  return library;
}

#undef GLUMPO_FIND

// Says why in `why` (when asked) and gives no picture.
template <typename Picture>
std::optional<Picture> Refuse(std::string* why, std::string reason) {
  if (why != nullptr)
    *why = std::move(reason);
  return std::nullopt;
}

// Progressive JPEGs of thousands of scans decode for minutes; real ones have a dozen.
constexpr int kMaxJpegScans = 500;

bool SideOk(long long side) { return side > 0 && side <= kMaxPictureSide; }

Image BlackImage(int width, int height) {
  return Image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0u)};
}

constexpr std::uint32_t Xrgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

// --- JPEG ---------------------------------------------------------------------------------
// libjpeg reports a fatal error through error_exit, which must not return. It throws this,
// private to the decoder and caught in DecodeJpeg; libjpeg is built with unwind tables and
// holds no resources of its own across the throw that jpeg_destroy_decompress does not free.

struct JpegFailure {};

[[noreturn]] void JpegErrorExit(j_common_ptr) { throw JpegFailure{}; }

// Warnings (level -1) are corrupt data, such as a file that ends early: refuse the picture.
void JpegMessage(j_common_ptr, int level) {
  if (level < 0) throw JpegFailure{};
}

void JpegSilent(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) throw JpegFailure{};
}

class JpegDecoder {
 public:
  explicit JpegDecoder(const JpegLibrary& jpeg) : jpeg_(jpeg) {
    info_.err = jpeg_.std_error(&errors_);
    errors_.error_exit = JpegErrorExit;
    errors_.emit_message = JpegMessage;
    errors_.output_message = JpegSilent;
    progress_.progress_monitor = JpegProgress;
    jpeg_.CreateDecompress(&info_, JPEG_LIB_VERSION, sizeof(info_));
    info_.progress = &progress_;
    info_.mem->max_memory_to_use = 256L << 20;
  }
  ~JpegDecoder() { jpeg_.destroy_decompress(&info_); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  std::optional<Image> Decode(std::span<const std::uint8_t> bytes) {
    jpeg_.mem_src(&info_, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_.read_header(&info_, TRUE) != JPEG_HEADER_OK)
      return std::nullopt;
    if (!SideOk(info_.image_width) || !SideOk(info_.image_height)) return std::nullopt;
    const bool cmyk = info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    info_.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_.start_decompress(&info_);
    const int width = static_cast<int>(info_.output_width);
    const int height = static_cast<int>(info_.output_height);
    const int channels = info_.output_components;
    if (!SideOk(width) || !SideOk(height) || channels != (cmyk ? 4 : 3)) return std::nullopt;
    Image image = BlackImage(width, height);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * channels);
    while (info_.output_scanline < info_.output_height) {
      const int y = static_cast<int>(info_.output_scanline);
      JSAMPROW rows[1] = {row.data()};
      if (jpeg_.read_scanlines(&info_, rows, 1) != 1)
        return std::nullopt;
      std::uint32_t* out = &image.pixels[static_cast<std::size_t>(y) * width];
      for (int x = 0; x < width; ++x) {
        const JSAMPLE* p = &row[static_cast<std::size_t>(x) * channels];
        if (cmyk) {
          // Stored inverted, as Adobe writes them: each ink value times black.
          out[x] = Xrgb(p[0] * p[3] / 255u, p[1] * p[3] / 255u, p[2] * p[3] / 255u);
        } else {
          out[x] = Xrgb(p[0], p[1], p[2]);
        }
      }
    }
    jpeg_.finish_decompress(&info_);
    return image;
  }

 private:
  const JpegLibrary& jpeg_;
  jpeg_decompress_struct info_{};
  jpeg_error_mgr errors_{};
  jpeg_progress_mgr progress_{};
};

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string* why) {
  const JpegLibrary& jpeg = Jpeg();
  if (!jpeg.error.empty())
    return Refuse<Image>(why, "no JPEG decoder: " + jpeg.error);
  std::optional<Image> image;
  try {
    JpegDecoder decoder(jpeg);
    image = decoder.Decode(bytes);
  } catch (const JpegFailure&) {
  }
  if (!image)
    return Refuse<Image>(why, "a broken JPEG picture");
  return image;
}

// --- GIF ----------------------------------------------------------------------------------

struct GifSource {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const std::size_t left = source->bytes.size() - source->position;
  const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(length, 0)));
  std::memcpy(out, source->bytes.data() + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    Gif().CloseFile(gif, &error);
  }
};

// LZW gives at most 4096 pixels for a 12-bit code, about 2731 pixels a byte: a picture (or
// screen) larger than its file could hold is refused before its pixels are allocated.
bool GifAreaPossible(long long width, long long height, std::size_t fileBytes) {
  constexpr long long kPixelsPerByte = 2731;
  return width * height <= static_cast<long long>(fileBytes) * kPixelsPerByte;
}

// Skips an extension block, noting the transparent colour of a graphics control block.
bool ReadGifExtension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  const GifLibrary& library = Gif();
  if (library.GetExtension(gif, &code, &block) != GIF_OK)
    return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
    GraphicsControlBlock control{};
    if (library.ExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
      transparent = control.TransparentColor;
  }
  while (block != nullptr) {
    if (library.GetExtensionNext(gif, &block) != GIF_OK)
      return false;
  }
  return true;
}

// The first image, drawn where its descriptor puts it on the logical screen (clipped to it)
// over black; transparent pixels stay black.
std::optional<Image> ReadGifImage(GifFileType* gif, int transparent, std::size_t fileBytes) {
  const GifLibrary& library = Gif();
  if (library.GetImageDesc(gif) != GIF_OK)
    return std::nullopt;
  const GifImageDesc& desc = gif->Image;
  if (!SideOk(desc.Width) || !SideOk(desc.Height) || desc.Left < 0 || desc.Top < 0) return std::nullopt;
  if (!GifAreaPossible(desc.Width, desc.Height, fileBytes)) return std::nullopt;
  const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (colours == nullptr || colours->Colors == nullptr || colours->ColorCount <= 0) return std::nullopt;
  std::array<std::uint32_t, 256> palette{};
  std::array<bool, 256> opaque{};
  for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
    const GifColorType& c = colours->Colors[i];
    palette[i] = Xrgb(c.Red, c.Green, c.Blue);
    opaque[i] = i != transparent;
  }
  Image image = BlackImage(gif->SWidth, gif->SHeight);
  std::vector<GifPixelType> line(desc.Width);
  // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th from
  // 2 and every 2nd from 1.
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = desc.Interlace ? kStart[pass] : 0;
    const int step = desc.Interlace ? kStep[pass] : 1;
    for (int row = start; row < desc.Height; row += step) {
      if (library.GetLine(gif, line.data(), desc.Width) != GIF_OK)
        return std::nullopt;
      const long long y = static_cast<long long>(desc.Top) + row;
      if (y >= image.height) continue;
      std::uint32_t* out = &image.pixels[static_cast<std::size_t>(y) * image.width];
      for (int column = 0; column < desc.Width; ++column) {
        const long long x = static_cast<long long>(desc.Left) + column;
        if (x >= image.width) break;
        const GifPixelType index = line[column];
        if (opaque[index]) out[x] = palette[index];
      }
    }
  }
  return image;
}

std::optional<Image> ReadGif(std::span<const std::uint8_t> bytes) {
  GifSource source{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(Gif().Open(&source, ReadGifBytes, &error));
  if (!gif) return std::nullopt;
  if (!SideOk(gif->SWidth) || !SideOk(gif->SHeight)) return std::nullopt;
  if (!GifAreaPossible(gif->SWidth, gif->SHeight, bytes.size())) return std::nullopt;
  int transparent = NO_TRANSPARENT_COLOR;
  while (true) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (Gif().GetRecordType(gif.get(), &record) != GIF_OK)
      return std::nullopt;
    switch (record) {
      case EXTENSION_RECORD_TYPE:
        if (!ReadGifExtension(gif.get(), transparent)) return std::nullopt;
        break;
      case IMAGE_DESC_RECORD_TYPE:
        return ReadGifImage(gif.get(), transparent, bytes.size());
      default:
        return std::nullopt;  // the end, or something that is not a GIF record
    }
  }
}

std::optional<Image> DecodeGif(std::span<const std::uint8_t> bytes, std::string* why) {
  const GifLibrary& gif = Gif();
  if (!gif.error.empty())
    return Refuse<Image>(why, "no GIF decoder: " + gif.error);
  std::optional<Image> image = ReadGif(bytes);
  if (!image)
    return Refuse<Image>(why, "a broken GIF picture");
  return image;
}

// --- PNG ----------------------------------------------------------------------------------
// libpng's simplified reader keeps its own error handling: every call just succeeds or fails.

struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { Png().free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

std::optional<Image> ReadPng(std::span<const std::uint8_t> bytes) {
  const PngLibrary& library = Png();
  PngImage png;
  if (!library.begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
    return std::nullopt;
  if (!SideOk(png.image.width) || !SideOk(png.image.height)) return std::nullopt;
  png.image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png.image));
  if (!library.finish_read(&png.image, nullptr, rgba.data(), 0, nullptr))
    return std::nullopt;
  Image image = BlackImage(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
  for (std::size_t p = 0; p < image.pixels.size(); ++p) {
    const std::uint8_t* c = &rgba[4 * p];
    const unsigned a = c[3];
    // Over black: each channel times its coverage.
    image.pixels[p] = Xrgb((c[0] * a + 127) / 255, (c[1] * a + 127) / 255, (c[2] * a + 127) / 255);
  }
  return image;
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string* why) {
  const PngLibrary& png = Png();
  if (!png.error.empty())
    return Refuse<Image>(why, "no PNG decoder: " + png.error);
  std::optional<Image> image = ReadPng(bytes);
  if (!image)
    return Refuse<Image>(why, "a broken PNG picture");
  return image;
}

}  // namespace

std::optional<Image> DecodePictureBytes(std::span<const std::uint8_t> bytes, std::string* why) {
  const std::optional<PictureHeader> header = ProbePicture(bytes);
  if (!header)
    return Refuse<Image>(why, "no JPEG, GIF or PNG picture the game can read");
  if (!PictureSizeAcceptable(bytes)) {
    return Refuse<Image>(why, "a picture of " + std::to_string(header->width) + " x " +
                                  std::to_string(header->height) +
                                  " pixels, larger than the game takes");
  }
  switch (header->format) {
    case PictureFormat::kJpeg:
      return DecodeJpeg(bytes, why);
    case PictureFormat::kGif:
      return DecodeGif(bytes, why);
    case PictureFormat::kPng:
      return DecodePng(bytes, why);
  }
  return std::nullopt;
}

std::optional<Image> CodecPictures::DecodePicture(std::span<const std::uint8_t> file) {
  if (report_ == nullptr)
    return DecodePictureBytes(file);
  std::string why;
  std::optional<Image> picture = DecodePictureBytes(file, &why);
  if (!picture)
    report_->Failed(report_->NameOf(file), why);
  return picture;
}

std::optional<Image> DecodePictureFile(const std::filesystem::path& file) {
  const std::optional<std::vector<std::uint8_t>> bytes =
      common::ReadRegularFile(file, kMaxPictureFileBytes);
  if (!bytes) return std::nullopt;
  return DecodePictureBytes(*bytes);
}

std::optional<RgbaImage> DecodeRgbaPng(std::span<const std::uint8_t> bytes, int maxSide) {
  const PngLibrary& library = Png();
  if (!library.error.empty())
    return std::nullopt;
  PngImage png;
  if (!library.begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
    return std::nullopt;
  const auto side = static_cast<png_uint_32>(maxSide);
  if (png.image.width == 0 || png.image.height == 0 || png.image.width > side ||
      png.image.height > side) {
    return std::nullopt;
  }
  png.image.format = PNG_FORMAT_RGBA;
  RgbaImage image{static_cast<int>(png.image.width), static_cast<int>(png.image.height),
                  std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png.image))};
  if (!library.finish_read(&png.image, nullptr, image.rgba.data(), 0, nullptr))
    return std::nullopt;
  return image;
}

}  // namespace glumpo::codecs

// Header probes for the three picture formats.
#include "platform/codecs/PictureSize.h"

#include <algorithm>
#include <initializer_list>

namespace glumpo::codecs {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

unsigned Big16(std::span<const std::uint8_t> b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }
unsigned Little16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned long Big32(std::span<const std::uint8_t> b, std::size_t at) {
  return (static_cast<unsigned long>(Big16(b, at)) << 16) | Big16(b, at + 2);
}

// Walks the marker segments after SOI up to the first frame header (SOF0..SOF15 but DHT, JPG
// and DAC, which share the range).
std::optional<PictureHeader> ProbeJpeg(std::span<const std::uint8_t> b) {
  std::size_t at = 2;
  while (at + 1 < b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) return std::nullopt;
    const unsigned length = Big16(b, at);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 7 > b.size()) return std::nullopt;
      const bool progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      return PictureHeader{PictureFormat::kJpeg, Big16(b, at + 5), Big16(b, at + 3), progressive};
    }
    at += length;
  }
  return std::nullopt;
}

// The scans (start-of-scan markers) of a JPEG, counted up to `enough`: marker segments are
// skipped by their lengths, the coded data after each scan header up to the next marker (a 0xFF
// followed by neither a stuffed zero nor a restart marker).
long long CountJpegScans(std::span<const std::uint8_t> b, long long enough) {
  long long scans = 0;
  std::size_t at = 2;
  while (at + 3 < b.size() && scans < enough) {
    if (b[at] != 0xFF) return scans;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9) return scans;
    at += Big16(b, at);
    if (marker != 0xDA) continue;
    ++scans;
    while (at + 1 < b.size() &&
           !(b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7)))
      ++at;
  }
  return scans;
}

}  // namespace

std::optional<PictureHeader> ProbePicture(std::span<const std::uint8_t> b) {
  if (StartsWith(b, {0xFF, 0xD8, 0xFF})) return ProbeJpeg(b);
  if (StartsWith(b, {'G', 'I', 'F', '8', '7', 'a'}) || StartsWith(b, {'G', 'I', 'F', '8', '9', 'a'})) {
    if (b.size() < 10) return std::nullopt;
    return PictureHeader{PictureFormat::kGif, Little16(b, 6), Little16(b, 8)};
  }
  if (StartsWith(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
    if (b.size() < 24 || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return std::nullopt;
    return PictureHeader{PictureFormat::kPng, static_cast<long long>(Big32(b, 16)),
                         static_cast<long long>(Big32(b, 20))};
  }
  return std::nullopt;
}

bool PictureSizeAcceptable(std::span<const std::uint8_t> bytes) {
  const std::optional<PictureHeader> header = ProbePicture(bytes);
  auto sideOk = [](long long side) { return side > 0 && side <= kMaxPictureSide; };
  if (!header || !sideOk(header->width) || !sideOk(header->height)) return false;
  const long long pixels = header->width * header->height;
  if (pixels > kMaxPicturePixels) return false;
  if (!header->progressive) return true;
  const long long scansAllowed = kMaxJpegPixelScans / pixels;
  return CountJpegScans(bytes, scansAllowed + 1) <= scansAllowed;
}

}  // namespace glumpo::codecs

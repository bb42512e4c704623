// Writes the clips as RIFF WAVE files whose total size is fixed in advance.
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace glumpo::soundgen {
namespace {

// LIST header and the "INFO" list type.
constexpr int kListOverhead = 8 + 4;
// An INFO entry: its header and the smallest even body (one character and its NUL).
constexpr int kEntryHeader = 8;
constexpr int kSmallestEntry = kEntryHeader + 2;

int Even(int n) {
  return n + (n & 1);
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

struct Entry {
  std::string_view tag;
  std::string text;
  int body;  // even, at least text + NUL
};

// Chooses INFO entries filling exactly `room` bytes (even, at least kSmallestEntry).
std::vector<Entry> FillInfo(const WaveInfo& info, int room) {
  const std::pair<std::string_view, const std::string*> wanted[] = {
      {"INAM", &info.name}, {"ISFT", &info.software}, {"ICMT", &info.comment}};
  std::vector<Entry> entries;
  for (const auto& [tag, text] : wanted) {
    if (text->empty()) {
      continue;
    }
    const int need = kEntryHeader + Even(static_cast<int>(text->size()) + 1);
    if (need <= room) {
      entries.push_back({tag, *text, need - kEntryHeader});
      room -= need;
    } else if (entries.empty()) {
      // Not even the name fits whole: keep as much of it as the room allows.
      const int body = room - kEntryHeader;
      entries.push_back({tag, text->substr(0, body - 1), body});
      room = 0;
    }
  }
  if (entries.empty()) {
    entries.push_back({"INAM", "?", room - kEntryHeader});
    room = 0;
  }
  entries.back().body += room;
  return entries;
}

}  // namespace

std::vector<std::uint8_t> Quantise(std::span<const double> samples) {
  std::vector<std::uint8_t> out;
  out.reserve(samples.size());
  for (const double s : samples) {
    const long v = std::lround(128.0 + 127.0 * std::clamp(s, -1.0, 1.0));
    out.push_back(static_cast<std::uint8_t>(std::clamp(v, 0L, 255L)));
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> LayOutWave(int rate, std::span<const std::uint8_t> samples,
                                                    int storedBytes, const WaveInfo& info) {
  const int dataBytes = static_cast<int>(samples.size());
  const int bare = kRiffHeaderBytes + kFmtChunkBytes + kDataHeaderBytes + Even(dataBytes);
  const int slack = storedBytes - bare;
  if (slack < 0 || slack % 2 != 0 || (slack > 0 && slack < kListOverhead + kSmallestEntry)) {
    return std::nullopt;
  }

  std::vector<std::uint8_t> out;
  out.reserve(storedBytes);
  PutTag(out, "RIFF");
  Put32(out, static_cast<std::uint32_t>(storedBytes - 8));
  PutTag(out, "WAVE");

  PutTag(out, "fmt ");
  Put32(out, 18);
  Put16(out, 1);  // WAVE_FORMAT_PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate));  // bytes per second
  Put16(out, 1);                                 // block align
  Put16(out, 8);                                 // bits per sample
  Put16(out, 0);                                 // cbSize

  if (slack > 0) {
    PutTag(out, "LIST");
    Put32(out, static_cast<std::uint32_t>(slack - 8));
    PutTag(out, "INFO");
    for (const Entry& e : FillInfo(info, slack - kListOverhead)) {
      PutTag(out, e.tag);
      Put32(out, static_cast<std::uint32_t>(e.body));
      PutTag(out, e.text);
      out.insert(out.end(), e.body - e.text.size(), 0);
    }
  }

  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(dataBytes));
  out.insert(out.end(), samples.begin(), samples.end());
  if (dataBytes % 2 != 0) {
    out.push_back(0);
  }
  return out;
}

}  // namespace glumpo::soundgen

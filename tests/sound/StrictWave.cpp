// Strict RIFF WAVE reading: sizes must add up exactly, pads must be present and zero.
#include "StrictWave.h"

#include <functional>
#include <string_view>

namespace glumpo::soundtest {
namespace {

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    v = (v << 8) | b[at + i];
  }
  return v;
}

bool IsFourCc(std::span<const std::uint8_t> id) {
  for (const std::uint8_t c : id) {
    if (c < 0x20 || c > 0x7E) {
      return false;
    }
  }
  return true;
}

// Walks the chunks of `body` one after another until they fill it exactly; calls `visit` with
// each id and contents. Returns an error text, empty when the walk is clean.
std::string WalkChunks(
    std::span<const std::uint8_t> body,
    const std::function<std::string(const std::string&, std::span<const std::uint8_t>)>& visit) {
  std::size_t at = 0;
  while (at < body.size()) {
    if (body.size() - at < 8) {
      return "trailing bytes after the last chunk";
    }
    const auto id = body.subspan(at, 4);
    if (!IsFourCc(id)) {
      return "chunk id is not four printable characters";
    }
    const std::string name(id.begin(), id.end());
    const std::size_t size = Le(body, at + 4, 4);
    const std::size_t padded = size + (size & 1);
    if (padded > body.size() - at - 8) {
      return "chunk '" + name + "' runs past its parent";
    }
    if ((size & 1) != 0 && body[at + 8 + size] != 0) {
      return "chunk '" + name + "' has a pad byte that is not zero";
    }
    if (std::string e = visit(name, body.subspan(at + 8, size)); !e.empty()) {
      return e;
    }
    at += 8 + padded;
  }
  return "";
}

std::string ReadInfo(std::span<const std::uint8_t> list, StrictWave& wave) {
  if (list.size() < 4) {
    return "LIST chunk without a list type";
  }
  if (std::string_view(reinterpret_cast<const char*>(list.data()), 4) != "INFO") {
    return "LIST chunk is not an INFO list";
  }
  return WalkChunks(
      list.subspan(4), [&](const std::string& id, std::span<const std::uint8_t> text) {
        if (text.empty() || text.back() != 0) {
          return "INFO entry '" + id + "' is not NUL-terminated";
        }
        std::size_t end = 0;
        while (text[end] != 0) {
          if (text[end] < 0x20 || text[end] > 0x7E) {
            return "INFO entry '" + id + "' holds a non-printable character";
          }
          ++end;
        }
        for (std::size_t i = end; i < text.size(); ++i) {
          if (text[i] != 0) {
            return "INFO entry '" + id + "' has text after its NUL";
          }
        }
        if (!wave.info.emplace(id, std::string(text.begin(), text.begin() + end)).second) {
          return "INFO entry '" + id + "' appears twice";
        }
        return std::string();
      });
}

}  // namespace

StrictWave ReadStrictWave(std::span<const std::uint8_t> file) {
  StrictWave wave;
  if (file.size() < 12 ||
      std::string_view(reinterpret_cast<const char*>(file.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(file.data()) + 8, 4) != "WAVE") {
    wave.error = "not a RIFF WAVE file";
    return wave;
  }
  if (Le(file, 4, 4) + 8 != file.size()) {
    wave.error = "RIFF size does not match the file size";
    return wave;
  }
  bool haveFmt = false;
  bool haveData = false;
  wave.error =
      WalkChunks(file.subspan(12), [&](const std::string& id, std::span<const std::uint8_t> body) {
        wave.chunks.push_back(id);
        if (id == "fmt ") {
          if (haveFmt) {
            return std::string("second fmt chunk");
          }
          if (body.size() != 16 && body.size() != 18) {
            return std::string("fmt chunk of unexpected size");
          }
          if (body.size() == 18 && Le(body, 16, 2) != 0) {
            return std::string("PCM fmt chunk with extra format bytes");
          }
          haveFmt = true;
          wave.formatTag = static_cast<std::uint16_t>(Le(body, 0, 2));
          wave.channels = static_cast<std::uint16_t>(Le(body, 2, 2));
          wave.rate = Le(body, 4, 4);
          wave.byteRate = Le(body, 8, 4);
          wave.blockAlign = static_cast<std::uint16_t>(Le(body, 12, 2));
          wave.bitsPerSample = static_cast<std::uint16_t>(Le(body, 14, 2));
        } else if (id == "data") {
          if (!haveFmt) {
            return std::string("data chunk before the fmt chunk");
          }
          if (haveData) {
            return std::string("second data chunk");
          }
          haveData = true;
          wave.samples = body;
        } else if (id == "LIST") {
          return ReadInfo(body, wave);
        } else {
          return "unexpected chunk '" + id + "'";
        }
        return std::string();
      });
  if (wave.error.empty() && !haveData) {
    wave.error = "no data chunk";
  }
  return wave;
}

}  // namespace glumpo::soundtest

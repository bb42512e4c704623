// Writes glumpo-contract.js, the page's copy of WebContract.h, at build time:
//   glumpo-web-contract OUTPUT
// The browser side reads every number and name it shares with the C++ parts from it.
#include <cstdio>
#include <string>

#include "platform/web/WebContract.h"

namespace {

using glumpo::web::contract::NamedNumber;

template <class List>
std::string Object(const List& list) {
  std::string s = "{";
  for (const NamedNumber& n : list)
    s += " '" + std::string(n.name) + "': " + std::to_string(n.value) + ",";
  return s + " }";
}

}  // namespace

int main(int argc, char** argv) {
  namespace c = glumpo::web::contract;
  if (argc != 2) {
    std::fprintf(stderr, "usage: glumpo-web-contract OUTPUT\n");
    return 2;
  }
  std::string fonts = "[";
  for (const c::FontFile& f : c::kFonts)
    fonts += " { 'family': '" + std::string(f.family) + "', 'file': '" + std::string(f.file) + "' },";
  fonts += " ]";
  const std::string js =
      "// Generated from platform/web/WebContract.h by WebContractJs.cpp at build time; never edit.\n"
      "Module['glumpoContract'] = {\n"
      "  'keys': " + Object(c::kGameKeys) + ",\n"
      "  'placedKeys': " + Object(c::kPlacedKeys) + ",\n"
      "  'firstDigitKey': " + std::to_string(c::kFirstDigitKey) + ",\n"
      "  'firstLetterKey': " + std::to_string(c::kFirstLetterKey) + ",\n"
      "  'events': " + Object(c::kEventKinds) + ",\n"
      "  'fonts': " + fonts + ",\n"
      "  'frameSleepMs': " + std::to_string(c::kFrameSleepMs) + ",\n"
      "  'maxRecordingBytes': " + std::to_string(c::kMaxRecordingBytes) + ",\n"
      "};\n";
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fputs(js.c_str(), out) < 0 || std::fclose(out) != 0) {
    std::fprintf(stderr, "glumpo-web-contract: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// glumpo-artgen OUTDIR [NAME...]: draws the game's artwork into OUTDIR, all of it or only the
// files named.
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/artgen/Outputs.h"

int main(int argc, char** argv) {
  namespace artgen = glumpo::artgen;
  if (argc < 2) {
    std::fprintf(stderr, "usage: glumpo-artgen OUTDIR [NAME...]\nnames:");
    for (const artgen::Output& output : artgen::AllOutputs())
      std::fprintf(stderr, " %.*s", static_cast<int>(output.name.size()), output.name.data());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::vector<std::string_view> names(argv + 2, argv + argc);
  if (names.empty())
    for (const artgen::Output& output : artgen::AllOutputs()) names.push_back(output.name);
  int status = 0;
  for (const std::string_view name : names) {
    if (!artgen::WriteOutput(name, folder)) {
      std::fprintf(stderr, "glumpo-artgen: cannot write %.*s into %s\n", static_cast<int>(name.size()),
                   name.data(), folder.c_str());
      status = 1;
    }
  }
  return status;
}

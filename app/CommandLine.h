// The two options every desktop program answers, --help and --version; anything else is refused.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace glumpo::app {

struct CommandLine {
  bool startGame = true;  // no arguments: the game starts as ever
  int status = 0;         // the exit status when it does not
  std::string out;        // for standard output
  std::string err;        // for standard error
};

// `args` are the arguments after the program's name.
CommandLine ReadCommandLine(std::span<const std::string_view> args);

}  // namespace glumpo::app

// The options: --help and --version, which answer and exit, and --record FILE or --watch FILE,
// which start the game recording its run or playing a recorded one; anything else is refused
// in one line that names what is wrong and points at --help.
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
  std::string record;     // --record: the file the run is written to as it goes
  std::string watch;      // --watch: the recording to show instead of a game played
};

// `args` are the arguments after the program's name.
CommandLine ReadCommandLine(std::span<const std::string_view> args);

}  // namespace glumpo::app

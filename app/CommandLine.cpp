// What the program says about itself on the command line.
#include "app/CommandLine.h"

#include "platform/common/Printable.h"

namespace glumpo::app {
namespace {

constexpr std::string_view kUsage =
    "Usage: glumpo [--help | --version | --record FILE | --watch FILE]\n"
    "\n"
    "An arcade maze game for one player, or two taking turns. Without options it opens its\n"
    "window; it keeps no scores or settings between runs.\n"
    "\n"
    "Keys:\n"
    "  5                insert a coin\n"
    "  1, 2             start a one- or two-player game\n"
    "  arrow keys       steer the muncher\n"
    "  P                pause and resume\n"
    "  S                speed: normal, turbo, insane (between games)\n"
    "  E                enhanced or original look (between games)\n"
    "  M                sound off and on\n"
    "  F10              the window's next size\n"
    "  F11, Alt+Enter   full screen and back\n"
    "  Esc              leave the game\n"
    "Drag the window with the left button. While the window does not have the keyboard focus,\n"
    "the game holds still. A game controller plays alongside the keyboard.\n"
    "\n"
    "Options:\n"
    "  --record FILE    play as usual and write the run to FILE as it goes\n"
    "  --watch FILE     show a recorded run at its own pace, with its sounds, as a video:\n"
    "                   Space or P pause, Up and Down the speed (1x to 8x), Right and Left\n"
    "                   jump 10 s, Home starts again, Esc ends it; F10 and F11 work\n"
    "  --help           show this and exit\n"
    "  --version        show the version and exit\n";

// An argument as the messages show it. Every message that names an argument or a file shows it
// through here, so how such a name is shown (its quotes, its unprintable characters) is decided
// in one place.
std::string Shown(std::string_view argument) {
  return "'" + common::Printable(argument) + "'";
}

}  // namespace

CommandLine ReadCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  if (args.empty())
    return result;
  const auto takesFile = [](std::string_view arg) { return arg == "--record" || arg == "--watch"; };
  if (args.size() == 2 && takesFile(args[0]) && !args[1].empty()) {
    (args[0] == "--record" ? result.record : result.watch) = args[1];
    return result;
  }
  result.startGame = false;
  if (args.size() == 1 && args[0] == "--help") {
    result.out = kUsage;
    return result;
  }
  if (args.size() == 1 && args[0] == "--version") {
    result.out = "glumpo " GLUMPO_VERSION "\n";
    return result;
  }
  // One line, naming what is wrong: the whole usage would bury it.
  for (std::size_t i = 0; i < args.size() && result.err.empty(); ++i) {
    if (takesFile(args[i])) {
      if (i + 1 == args.size() || args[i + 1].empty())
        result.err = std::string(args[i]) + " needs a file";
      ++i;  // its file
    } else if (args[i] != "--help" && args[i] != "--version") {
      result.err = "unknown option " + Shown(args[i]);
    }
  }
  if (result.err.empty())
    result.err = "give one option at a time";
  result.err = "glumpo: " + result.err + "; see glumpo --help\n";
  result.status = 2;
  return result;
}

}  // namespace glumpo::app

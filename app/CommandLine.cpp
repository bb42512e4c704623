// What the program says about itself on the command line.
#include "app/CommandLine.h"

namespace glumpo::app {
namespace {

constexpr std::string_view kUsage =
    "Usage: glumpo [--help | --version]\n"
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
    "  --help           show this and exit\n"
    "  --version        show the version and exit\n";

}  // namespace

CommandLine ReadCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  if (args.empty())
    return result;
  result.startGame = false;
  if (args.size() == 1 && args[0] == "--help") {
    result.out = kUsage;
  } else if (args.size() == 1 && args[0] == "--version") {
    result.out = "glumpo " GLUMPO_VERSION "\n";
  } else {
    for (const std::string_view arg : args) {
      if (arg != "--help" && arg != "--version") {
        result.err = "glumpo: unknown option '" + std::string(arg) + "'\n";
        break;
      }
    }
    if (result.err.empty())
      result.err = "glumpo: give one option at a time\n";
    result.err += kUsage;
    result.status = 2;
  }
  return result;
}

}  // namespace glumpo::app

// The command line: no arguments, --record FILE or --watch FILE start the game; --help and
// --version answer and exit 0; anything else is refused with one line on standard error that
// names what is wrong and points at --help, and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace {

using glumpo::app::ReadCommandLine;

struct LineCase {
  std::vector<std::string_view> args;
  bool startGame;
  int status;
  const char* outHas;  // a text standard output must hold ("" for nothing at all)
  const char* errHas;
  std::string_view record = "";
  std::string_view watch = "";
};

// An argument that would retitle and clear the terminal, and how its message shows it.
constexpr std::string_view kControls = "\x1b]0;title\a\x1b[2J";
constexpr const char* kControlsEscaped = "unknown option '\\x1b]0;title\\x07\\x1b[2J'";

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, AnswersAsADesktopProgram) {
  const LineCase& c = GetParam();
  const auto line = ReadCommandLine(c.args);
  EXPECT_EQ(line.startGame, c.startGame);
  EXPECT_EQ(line.status, c.status);
  EXPECT_EQ(line.record, c.record);
  EXPECT_EQ(line.watch, c.watch);
  if (*c.outHas == '\0')
    EXPECT_TRUE(line.out.empty()) << line.out;
  else
    EXPECT_NE(line.out.find(c.outHas), std::string::npos) << line.out;
  if (*c.errHas == '\0') {
    EXPECT_TRUE(line.err.empty()) << line.err;
  } else {
    EXPECT_NE(line.err.find(c.errHas), std::string::npos) << line.err;
    // One line: what is wrong, then where the usage is.
    EXPECT_EQ(line.err.find('\n'), line.err.size() - 1) << line.err;
    EXPECT_TRUE(line.err.starts_with("glumpo: ")) << line.err;
    EXPECT_TRUE(line.err.ends_with("; see glumpo --help\n")) << line.err;
  }
  for (const std::string* text : {&line.out, &line.err}) {
    EXPECT_TRUE(
        std::none_of(text->begin(), text->end(),
                     [](char ch) { return ch != '\n' && static_cast<unsigned char>(ch) < 0x20; }))
        << "a control character in " << *text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineCases,
    ::testing::Values(LineCase{{}, true, 0, "", ""},
                      LineCase{{"--help"}, false, 0, "Usage: glumpo", ""},
                      LineCase{{"--version"}, false, 0, "glumpo 1.", ""},
                      LineCase{{"--fullscreen"}, false, 2, "", "unknown option '--fullscreen'"},
                      LineCase{{"-h"}, false, 2, "", "unknown option '-h'"},
                      LineCase{{"level1.jpg"}, false, 2, "", "unknown option 'level1.jpg'"},
                      LineCase{{"--help", "--bogus"}, false, 2, "", "unknown option '--bogus'"},
                      LineCase{{"--help", "--version"}, false, 2, "", "one option at a time"},
                      LineCase{{"--record", "run.replay"}, true, 0, "", "", "run.replay"},
                      LineCase{{"--watch", "--help"}, true, 0, "", "", "", "--help"},
                      LineCase{{"--watch"}, false, 2, "", "--watch needs a file"},
                      LineCase{{"--record", ""}, false, 2, "", "--record needs a file"},
                      LineCase{{"--record", "a", "--watch", "b"}, false, 2, "", "one option"},
                      LineCase{
                          {"run.replay", "--watch"}, false, 2, "", "unknown option 'run.replay'"},
                      LineCase{{kControls}, false, 2, "", kControlsEscaped}));

TEST(CommandLineHelp, NamesEveryKeyTheGameAnswers) {
  const std::string help = ReadCommandLine(std::vector<std::string_view>{"--help"}).out;
  for (const char* key : {"5 ", "1, 2", "arrow keys", "P ", "S ", "E ", "M ", "F10", "F11",
                          "Alt+Enter", "Esc", "Drag", "--help", "--version", "--record FILE",
                          "--watch FILE"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace

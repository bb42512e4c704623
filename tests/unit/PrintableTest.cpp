// Text from outside reaches a terminal without its control characters: they and broken UTF-8
// come out as \xNN, everything else as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/Printable.h"

namespace {

struct PrintableCase {
  const char* name;
  std::string text;
  std::string printed;
};

class PrintableCases : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableCases, EscapesOnlyWhatATerminalWouldObey) {
  EXPECT_EQ(glumpo::common::Printable(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintableCases,
    ::testing::Values(
        PrintableCase{"Plain", "glumpo 1.0.0 (best run).replay", "glumpo 1.0.0 (best run).replay"},
        PrintableCase{"Letters", "sp\xc3\xa4t \xe2\x82\xac \xf0\x9f\x8e\xae",
                      "sp\xc3\xa4t \xe2\x82\xac \xf0\x9f\x8e\xae"},
        PrintableCase{"TitleAndClear", "\x1b]0;owned\a\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        PrintableCase{"LineBreaksAndDelete", "a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
        PrintableCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
        // U+009B is the one-character CSI of terminals that take C1 controls.
        PrintableCase{"C1InUtf8",
                      "x\xc2\x9b"
                      "2J",
                      "x\\xc2\\x9b2J"},
        PrintableCase{"C1Byte",
                      "x\x9b"
                      "2J",
                      "x\\x9b2J"},
        PrintableCase{"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
        PrintableCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        PrintableCase{"CutCharacter", "ok\xe2\x82", "ok\\xe2\\x82"},
        PrintableCase{"NoBreakSpaceStays",
                      "a\xc2\xa0"
                      "b",
                      "a\xc2\xa0"
                      "b"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

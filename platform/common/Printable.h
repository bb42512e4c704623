// Text from outside the program (a recording's build name, a path given on the command line)
// made safe to print where a person reads it: on a terminal a control character is a command.
#pragma once

#include <string>
#include <string_view>

namespace glumpo::common {

// `text` with every control character (C0, DEL, and C1 written in UTF-8) and every byte that is
// no part of a well-formed UTF-8 character written as \xNN, so that a crafted name cannot retitle
// the terminal, move its cursor or clear it. Everything else, letters beyond ASCII included,
// stays as it is.
std::string Printable(std::string_view text);

}  // namespace glumpo::common

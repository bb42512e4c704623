// Key scripts for the headless runs: one event per line, "MS down KEY" or "MS up KEY".
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"

namespace glumpo::replay {

// The virtual-key code of a script key name (left right up down p 5 1 2 s e esc).
std::optional<int> KeyCodeOf(const std::string& name);

// Parses a script; on a bad line returns nothing and says which in `error`.
std::optional<std::vector<headless::ScriptEvent>> ParseScript(std::istream& in,
                                                              std::string& error);

}  // namespace glumpo::replay

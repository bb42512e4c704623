// Parsing of key scripts.
#include "tools/driver/Script.h"

#include <map>
#include <sstream>

namespace glumpo::replay {

std::optional<int> KeyCodeOf(const std::string& name) {
  namespace vk = platform::vk;
  static const std::map<std::string, int> kKeys = {
      {"left", vk::kLeft}, {"right", vk::kRight}, {"up", vk::kUp}, {"down", vk::kDown},
      {"p", vk::kP},       {"5", vk::k5},         {"1", vk::k1},   {"2", vk::k2},
      {"s", vk::kS},       {"e", vk::kE},         {"esc", vk::kEscape}};
  const auto it = kKeys.find(name);
  if (it == kKeys.end()) return std::nullopt;
  return it->second;
}

std::optional<std::vector<headless::ScriptEvent>> ParseScript(std::istream& in,
                                                              std::string& error) {
  std::vector<headless::ScriptEvent> events;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    long long ms = 0;
    std::string action, key, rest;
    if (!(fields >> ms)) {
      if (fields.eof() && line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = "line " + std::to_string(number) + ": expected a time in milliseconds";
      return std::nullopt;
    }
    fields >> action >> key;
    const std::optional<int> code = KeyCodeOf(key);
    if (ms < 0 || ms > 2000000000LL || (action != "down" && action != "up") || !code ||
        (fields >> rest)) {
      error = "line " + std::to_string(number) + ": expected MS down|up KEY";
      return std::nullopt;
    }
    headless::ScriptEvent e;
    e.ms = static_cast<std::int32_t>(ms);
    e.kind = action == "down" ? headless::ScriptEvent::Kind::kKeyDown
                              : headless::ScriptEvent::Kind::kKeyUp;
    e.keyCode = *code;
    events.push_back(e);
  }
  return events;
}

}  // namespace glumpo::replay

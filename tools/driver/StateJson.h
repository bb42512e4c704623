// The game's records written as JSON lines, every field as the game stores it.
#pragma once

#include <string>

#include "play/GamePlay.h"

namespace glumpo::replay {

// {"player":{...},"ghosts":[...],"settings":{...}}
std::string StateJson(const model::GameModel& m);
// 31 strings of 28 characters: W wall, . dot, o power pill, blank empty.
std::string BoardJson(const model::GameModel& m);
std::string KeysJson(const play::PassKeys& keys);

}  // namespace glumpo::replay

// The score figures' digits: our own 3 x 7 pixel font, narrow enough that "12800" fits in a
// 32-pixel cell.
#pragma once

#include <array>
#include <string_view>

namespace glumpo::artgen {

inline constexpr int kDigitWidth = 3;
inline constexpr int kDigitHeight = 7;

// '#' lit, '.' dark; one row per string.
inline constexpr std::array<std::array<std::string_view, kDigitHeight>, 10> kDigits = {{
    {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"},
    {"###", "..#", "..#", "###", "#..", "#..", "###"},
    {"###", "..#", "..#", ".##", "..#", "..#", "###"},
    {"#.#", "#.#", "#.#", "###", "..#", "..#", "..#"},
    {"###", "#..", "#..", "###", "..#", "..#", "###"},
    {"###", "#..", "#..", "###", "#.#", "#.#", "###"},
    {"###", "..#", "..#", ".#.", ".#.", ".#.", ".#."},
    {"###", "#.#", "#.#", "###", "#.#", "#.#", "###"},
    {"###", "#.#", "#.#", "###", "..#", "..#", "###"},
}};

}  // namespace glumpo::artgen

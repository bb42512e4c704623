// The notes of the two start tunes, in beats; pitches as note numbers (60 = middle C).
#pragma once

#include <array>

namespace glumpo::soundgen::scores {

struct Note {
  double beat;
  double beats;
  int pitch;
};

// Enhanced look: D major at 140 beats a minute, two bars (D, Bm, G, A) and a landing on D.
namespace enhanced {

inline constexpr double kBeatsPerMinute = 140.0;
inline constexpr double kLeadIn = 0.03;  // seconds before the first beat

// One line per chord (two beats), the landing note last.
// clang-format off
inline constexpr Note kMelody[] = {
    {0.0, 0.5, 78}, {0.5, 0.5, 81}, {1.0, 0.75, 86}, {1.75, 0.25, 85},
    {2.0, 0.5, 83}, {2.5, 0.25, 81}, {2.75, 0.25, 78}, {3.0, 0.5, 74}, {3.5, 0.5, 78},
    {4.0, 0.5, 79}, {4.5, 0.5, 83}, {5.0, 0.75, 86}, {5.75, 0.25, 88},
    {6.0, 0.5, 85}, {6.5, 0.5, 81}, {7.0, 0.5, 88}, {7.5, 0.5, 85},
    {8.0, 1.0, 86},
};
// clang-format on

// One chord every two beats, broken into sixteenths by the arpeggio voice.
inline constexpr std::array<std::array<int, 4>, 4> kChords = {{
    {62, 66, 69, 74},  // D
    {59, 62, 66, 71},  // Bm
    {55, 59, 62, 67},  // G
    {57, 61, 64, 69},  // A
}};
inline constexpr int kArpeggioOrder[] = {0, 1, 2, 3, 2, 1, 0, 1};
inline constexpr int kFinalChord[] = {62, 66, 69};

// Bass roots per chord; the line bounces between the root and the octave above it.
inline constexpr int kBassRoots[] = {38, 35, 31, 33};
inline constexpr int kFinalBass = 38;
inline constexpr double kFinalBeat = 8.0;

}  // namespace enhanced

// Classic look: G major at 150 beats a minute, lead and bass alone.
namespace classic {

inline constexpr double kBeatsPerMinute = 150.0;
inline constexpr double kLeadIn = 0.04;

// One line per chord (two beats), the landing note last.
// clang-format off
inline constexpr Note kMelody[] = {
    {0.0, 0.75, 74}, {0.75, 0.25, 79}, {1.0, 0.5, 83}, {1.5, 0.5, 81},
    {2.0, 0.5, 79}, {2.5, 0.5, 76}, {3.0, 1.0, 71},
    {4.0, 0.5, 72}, {4.5, 0.5, 76}, {5.0, 0.75, 79}, {5.75, 0.25, 76},
    {6.0, 0.5, 78}, {6.5, 0.5, 81}, {7.0, 0.5, 86}, {7.5, 0.5, 78},
    {8.0, 1.5, 79},
};
// clang-format on

// A walking bass in quarters, leading note F sharp into the last G.
inline constexpr Note kBass[] = {
    {0.0, 1.0, 43}, {1.0, 1.0, 50}, {2.0, 1.0, 40}, {3.0, 1.0, 47}, {4.0, 1.0, 48},
    {5.0, 1.0, 43}, {6.0, 1.0, 50}, {7.0, 1.0, 42}, {8.0, 1.5, 43},
};

}  // namespace classic

}  // namespace glumpo::soundgen::scores

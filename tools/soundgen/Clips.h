// The seven clips the game carries: their formats, exact stored sizes and how each is made.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Synth.h"

namespace glumpo::soundgen {

struct ClipRecipe {
  int id;           // resource id, 101 + index
  int rate;         // samples per second
  int sampleBytes;  // length of the data chunk
  int storedBytes;  // length of the whole file: the game's busy rule is computed from it
  double peak;      // loudest sample, as a fraction of full scale
  const char* name;
  const char* comment;
  void (*render)(Mix&);
};

// The seven recipes, index 0..6.
std::span<const ClipRecipe> ClipRecipes();

// The complete file of one clip.
std::vector<std::uint8_t> BuildClipFile(const ClipRecipe& recipe);

// Effects.cpp
void RenderDotEaten(Mix& mix);
void RenderExtraLife(Mix& mix);
void RenderChime(Mix& mix);
void RenderGhostEaten(Mix& mix);
void RenderMuncherCaught(Mix& mix);

// Tunes.cpp
void RenderEnhancedStart(Mix& mix);
void RenderClassicStart(Mix& mix);

}  // namespace glumpo::soundgen

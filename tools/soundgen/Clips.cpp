// The clip table and the step from a recipe to a finished file.
#include "Clips.h"

#include <array>
#include <stdexcept>
#include <string>

#include "WaveFile.h"

namespace glumpo::soundgen {
namespace {

// Stored sizes are fixed: the game counts a clip as playing for its byte length / 14 ms.
// 104 has not a byte to spare, so it goes without a LIST chunk and its name stays unused.
constexpr std::array<ClipRecipe, 7> kRecipes = {{
    {101, 22050, 7063, 7156, 0.60, "Glumpo: dot eaten", "short bright blip", RenderDotEaten},
    {102, 11025, 20940, 21248, 0.80, "Glumpo: extra life",
     "A rising little fanfare: a square lead climbs to a held top note over a triangle bass.",
     RenderExtraLife},
    {103, 11025, 4845, 5120, 0.75, "Glumpo: chime",
     "Two struck bell tones: a power pill, a credit or the bonus item.", RenderChime},
    {104, 16000, 9046, 9092, 0.75, "Glumpo: ghost eaten", "", RenderGhostEaten},
    {105, 11025, 16916, 17008, 0.62, "Glumpo: muncher caught", "falling, collapsing",
     RenderMuncherCaught},
    {106, 16000, 68226, 68320, 0.85, "Glumpo: start, enhanced", "the fuller arrangement",
     RenderEnhancedStart},
    {107, 11025, 46490, 46592, 0.85, "Glumpo: start, classic", "plain chiptune",
     RenderClassicStart},
}};

}  // namespace

std::span<const ClipRecipe> ClipRecipes() {
  return kRecipes;
}

std::vector<std::uint8_t> BuildClipFile(const ClipRecipe& recipe) {
  Mix mix(recipe.rate, recipe.sampleBytes);
  recipe.render(mix);
  Finish(mix, recipe.peak);
  const WaveInfo info{recipe.name, "glumpo-soundgen", recipe.comment};
  auto file = LayOutWave(recipe.rate, Quantise(mix.samples), recipe.storedBytes, info);
  if (!file) {
    throw std::runtime_error("clip " + std::to_string(recipe.id) + ": no layout reaches " +
                             std::to_string(recipe.storedBytes) + " bytes");
  }
  return *file;
}

}  // namespace glumpo::soundgen

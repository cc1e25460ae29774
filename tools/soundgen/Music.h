#pragma once
// Plays the note patterns of a music section into a mix.
#include <vector>

#include "soundgen/Recipe.h"

namespace soundgen {

// Adds every note of every track, each track repeated to fill the loop, into `mix` (sample 0 is the
// loop start). With `grow`, notes ringing past the end lengthen the mix instead of being cut.
void RenderMusic(const Music& music, unsigned seed, std::vector<double>& mix, bool grow);

}  // namespace soundgen

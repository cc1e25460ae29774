#pragma once
// Turns voices and recipes into samples at kSampleRate.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "soundgen/Recipe.h"

namespace soundgen {

// One voice from its own start: the gate time plus the release, unscaled by anything but its gain.
// Noise draws from a generator seeded with `seed`, so equal inputs give equal samples.
std::vector<float> RenderVoice(const Voice& voice, uint32_t seed);

// A seed for one voice of a recipe, distinct per `salt` (voice index, note position).
uint32_t SubSeed(unsigned recipeSeed, uint64_t salt);

// Adds `samples` into `mix` from `offset`; beyond the end of `mix` they are dropped, or, with `grow`,
// the mix is lengthened to take them.
void MixInto(std::vector<double>& mix, int64_t offset, std::span<const float> samples, bool grow);

struct RenderResult {
  std::vector<float> samples;  // SampleCount() of them, largest magnitude = recipe peak
  std::string error;           // empty on success
};

// The whole clip. A loop is rendered as its steady state: whatever rings past the end (releases,
// echoes) is folded back onto the start, so the last sample flows into the first.
RenderResult Render(const Recipe& recipe);

}  // namespace soundgen

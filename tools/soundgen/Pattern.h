#pragma once
// The step notation of music tracks: one token per step.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soundgen/Recipe.h"

namespace soundgen {

// Frequency of a note name such as "A4", "F#2" or "Bb3" (equal temperament, A4 = 440 Hz); nullopt
// when the name is malformed.
std::optional<double> NoteFrequency(std::string_view name);

struct PatternResult {
  std::vector<Note> notes;
  int steps = 0;
  std::string error;  // empty on success
};

// Tokens are separated by white space: a note name starts a note ("C3", "C3!" accented), "x" / "X"
// starts a hit at the instrument's own pitch (plain / accented), "." holds the note before it one
// more step, "-" is a rest, "|" marks a bar for the reader and takes no step.
PatternResult ParsePattern(std::string_view text);

}  // namespace soundgen

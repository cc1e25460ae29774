/*
 * Turns the text of a track's pattern into timed notes. ParsePattern walks the text token by
 * token, keeping a running step count that stamps each note's start, and hands tokens that are not
 * rests, holds, hits or bars to NoteFrequency for their pitch. The first bad token ends the parse
 * with no notes and an error.
 */
#include "soundgen/Pattern.h"

#include <cctype>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPlainVelocity = 0.75;
constexpr double kAccentVelocity = 1.0;

}  // namespace

std::optional<double> NoteFrequency(std::string_view name) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t pos = 1;
  if (name[pos] == '#') {
    // Semitones may leave 0..11 here; the octave sum absorbs it, so Cb4 gives 60 - 1 = 59, the
    // same as B3.
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  bool negative = pos < name.size() && name[pos] == '-';
  if (negative) ++pos;
  // Exactly one digit must remain; testing the length first keeps name[pos] in range for names
  // like "A#".
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return std::nullopt;
  int octave = (name[pos] - '0') * (negative ? -1 : 1);
  // A4 gives (4 + 1) * 12 + 9 = 69, hence exactly 440 Hz.
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

PatternResult ParsePattern(std::string_view text) {
  PatternResult result;
  auto fail = [&](const std::string& message) {
    result.notes.clear();
    result.error = "step " + std::to_string(result.steps + 1) + ": " + message;
    return result;
  };
  bool holding = false;  // whether "." has a note to extend
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view token = text.substr(pos, end - pos);
    pos = end;
    if (token.empty() || token == "|") continue;

    if (token == "-") {
      holding = false;
    } else if (token == ".") {
      // A rest clears `holding`, so "C3 - ." fails at step 3.
      if (!holding) return fail("'.' holds nothing (it must follow a note or a hit)");
      ++result.notes.back().holdSteps;
    } else if (token == "x" || token == "X") {
      result.notes.push_back({result.steps, 1, 0.0, token == "X" ? kAccentVelocity : kPlainVelocity});
      holding = true;
    } else {
      bool accent = token.back() == '!';
      std::optional<double> frequency = NoteFrequency(accent ? token.substr(0, token.size() - 1) : token);
      if (!frequency) {
        return fail(std::string("'").append(token).append(
            "' is not a note (like C3, F#2, Bb4), x, X, '.', '-' or '|'"));
      }
      result.notes.push_back({result.steps, 1, *frequency, accent ? kAccentVelocity : kPlainVelocity});
      holding = true;
    }
    ++result.steps;
  }
  // Text with only bars or white space ends here; RenderMusic advances by the track's step count,
  // which must not be zero.
  if (result.steps == 0) {
    result.error = "the pattern has no steps";
  }
  return result;
}

}  // namespace soundgen

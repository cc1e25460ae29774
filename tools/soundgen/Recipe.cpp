/*
 * Turns the JSON text of a recipe into a checked Recipe, or into one error naming the file and the
 * offending field. LoadRecipe reads the file and passes its text to ParseRecipe, which parses the
 * JSON and hands the root to ParseObject. The section parsers wrap each JSON object in Object,
 * which refuses unknown keys on construction and checks type and range as fields are read. The
 * first bad field throws BadField, which unwinds to ParseRecipe, so one error is reported per
 * recipe. The clip length is settled before the top-level voices are read, because their timing
 * depends on it.
 */
#include "soundgen/Recipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "soundgen/Pattern.h"

namespace soundgen {
namespace {

using nlohmann::json;

// Upper limit for clip and voice lengths, glide and filter sweep times, and the music loop.
constexpr double kMaxSeconds = 60.0;
// Upper limit for pitches; filter cutoffs have their own, 20000.
constexpr double kMaxHz = 22050.0;

// Thrown and caught inside this file only: the first bad field of a recipe.
struct BadField {
  // Full path from the top level, such as "voices[0].filter.cutoff", put together by Join and
  // Index.
  std::string field;
  std::string problem;
};

[[noreturn]] void Fail(std::string field, std::string problem) {
  throw BadField{std::move(field), std::move(problem)};
}

std::string Show(double value) {
  // Stream formatting drops trailing zeros, so a limit reads "60" where std::to_string would give
  // "60.000000".
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Join(const std::string& path, std::string_view key) {
  // Top-level fields have an empty parent path and must not start with a dot.
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// One JSON object of the recipe, with the field path its errors are reported under. Keys beginning
// with "_" are comments; any other key outside `allowed` is refused, so a misspelt field cannot be
// silently ignored.
class Object {
 public:
  Object(const json& value, std::string path, std::initializer_list<std::string_view> allowed)
      : value_(value), path_(std::move(path)) {
    if (!value.is_object()) Fail(path_.empty() ? "(top level)" : path_, "must be an object");
    for (const auto& item : value.items()) {
      const std::string& key = item.key();
      if (key.starts_with("_")) continue;
      bool known = false;
      for (std::string_view name : allowed) known = known || key == name;
      if (!known) Fail(Join(path_, key), "unknown field");
    }
  }

  bool Has(std::string_view key) const { return value_.contains(key); }
  // Throws the JSON library's own exception when the key is absent, so callers go through Has or
  // Require first to get an error that names the field.
  const json& At(std::string_view key) const { return value_.at(key); }
  std::string Path(std::string_view key) const { return Join(path_, key); }

  // A number from lo to hi (both included); `fallback` when the field is absent.
  double Number(std::string_view key, double fallback, double lo, double hi) const {
    // The fallback is returned without a range check. Callers use this after Require, passing 0
    // for a field whose lowest value is above 0, since the fallback can't be reached then.
    if (!Has(key)) return fallback;
    double v = Read(key);
    if (v < lo || v > hi)
      Fail(Path(key), "must be from " + Show(lo) + " to " + Show(hi) + " (is " + Show(v) + ")");
    return v;
  }

  // A number above 0 and at most hi.
  double Positive(std::string_view key, double fallback, double hi) const {
    if (!Has(key)) return fallback;
    double v = Read(key);
    if (!(v > 0.0) || v > hi)
      Fail(Path(key), "must be above 0 and at most " + Show(hi) + " (is " + Show(v) + ")");
    return v;
  }

  void Require(std::string_view key) const {
    if (!Has(key)) Fail(Path(key), "is required");
  }

  bool Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!At(key).is_boolean()) Fail(Path(key), "must be true or false");
    return At(key).get<bool>();
  }

  std::string String(std::string_view key, std::string fallback) const {
    if (!Has(key)) return fallback;
    if (!At(key).is_string()) Fail(Path(key), "must be a string");
    return At(key).get<std::string>();
  }

  int Integer(std::string_view key, int fallback, int lo, int hi) const {
    if (!Has(key)) return fallback;
    const json& v = At(key);
    // The test is on how the JSON number is stored: 4.0 is a floating-point value and is refused
    // although it is whole.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
      Fail(Path(key), "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return v.get<int>();
  }

 private:
  double Read(std::string_view key) const {
    const json& v = At(key);
    if (!v.is_number()) Fail(Path(key), "must be a number");
    return v.get<double>();
  }

  // A reference, not a copy: the JSON must outlive this object. That holds here because every
  // Object views a part of the root kept in ParseRecipe.
  const json& value_;
  std::string path_;
};

Wave ParseWave(const Object& voice) {
  voice.Require("wave");
  std::string name = voice.String("wave", "");
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "triangle") return Wave::Triangle;
  if (name == "noise") return Wave::Noise;
  // Fail never returns, so this path needs no return value.
  Fail(voice.Path("wave"), "'" + name + "' is not one of sine, square, saw, triangle, noise");
}

// Accepts two forms. A plain number is a constant pitch, so 440 becomes {440, 440, 0}; anything
// else must be an object with "from", where a missing "to" stays at "from" and a missing "time" is
// 0.
Glide ParseGlide(const Object& owner, std::string_view key) {
  const json& value = owner.At(key);
  std::string path = owner.Path(key);
  if (value.is_number()) {
    double hz = value.get<double>();
    if (hz < 1.0 || hz > kMaxHz)
      Fail(path, "must be from 1 to " + Show(kMaxHz) + " Hz (is " + Show(hz) + ")");
    return {hz, hz, 0.0};
  }
  Object glide(value, path, {"from", "to", "time"});
  glide.Require("from");
  Glide g;
  // The lower limit of 1 matters beyond this file: NoteVoice divides `to` by `from` when a note
  // moves the glide.
  g.from = glide.Number("from", 0.0, 1.0, kMaxHz);
  g.to = glide.Number("to", g.from, 1.0, kMaxHz);
  g.time = glide.Number("time", 0.0, 0.0, kMaxSeconds);
  return g;
}

Filter ParseFilter(const json& value, const std::string& path) {
  Object object(value, path, {"type", "cutoff", "to", "time", "q"});
  object.Require("type");
  object.Require("cutoff");
  Filter f;
  std::string type = object.String("type", "");
  if (type == "lowpass") {
    f.type = FilterType::LowPass;
  } else if (type == "highpass") {
    f.type = FilterType::HighPass;
  } else if (type == "bandpass") {
    f.type = FilterType::BandPass;
  } else if (type == "lowpass1") {
    f.type = FilterType::LowPass1;
  } else if (type == "highpass1") {
    f.type = FilterType::HighPass1;
  } else {
    Fail(object.Path("type"),
         "'" + type + "' is not one of lowpass, highpass, bandpass, lowpass1, highpass1");
  }
  f.cutoff = object.Number("cutoff", 0.0, 10.0, 20000.0);
  // Without "to" the sweep ends where it starts, which keeps the cutoff constant.
  f.to = object.Number("to", f.cutoff, 10.0, 20000.0);
  f.time = object.Number("time", 0.0, 0.0, kMaxSeconds);
  // Passing the field itself as the fallback keeps the default that Filter declares.
  f.q = object.Number("q", f.q, 0.1, 30.0);
  return f;
}

// `clipLength` is the default extent of a voice; an instrument (clipLength < 0) takes its timing from
// the notes and may not set it.
Voice ParseVoice(const json& value, const std::string& path, double clipLength) {
  // ParseMusic passes -1 for instruments; top-level voices pass the recipe's length, which is
  // above 0.
  bool instrument = clipLength < 0.0;
  // The two lists differ in "start" and "length" alone. A new voice field has to be added to both,
  // or instruments will refuse it as unknown.
  std::initializer_list<std::string_view> timed = {"wave",     "start",   "length",   "gain",
                                                   "pitch",    "vibrato", "arpeggio", "duty",
                                                   "envelope", "filter",  "drive"};
  std::initializer_list<std::string_view> untimed = {"wave", "gain",     "pitch",  "vibrato", "arpeggio",
                                                     "duty", "envelope", "filter", "drive"};
  Object object(value, path, instrument ? untimed : timed);
  Voice v;
  v.wave = ParseWave(object);
  if (!instrument) {
    v.start = object.Number("start", 0.0, 0.0, clipLength);
    // The range check above still lets `start` equal the clip length, which would leave a default
    // length of 0, so that case is refused here.
    if (v.start >= clipLength)
      Fail(object.Path("start"), "must be before the end of the clip (" + Show(clipLength) + " s)");
    // The default runs to the end of the clip: a start of 0.5 in a 2 s clip gives 1.5. An explicit
    // length is limited by kMaxSeconds, not by the clip, so a voice may be set to run past the
    // end.
    v.length = object.Positive("length", clipLength - v.start, kMaxSeconds);
  }
  v.gain = object.Number("gain", 1.0, 0.0, 4.0);
  // An instrument may lack a pitch because its notes can bring their own; ParseMusic checks the
  // hits, which don't.
  if (object.Has("pitch")) {
    v.pitch = ParseGlide(object, "pitch");
  } else if (v.wave != Wave::Noise && !instrument) {
    Fail(object.Path("pitch"), "is required for every wave but noise");
  }
  // These defaults apply once the section is present: an empty "vibrato" object gives rate 5 and
  // depth 0.3, while leaving it out keeps what Voice declares.
  if (object.Has("vibrato")) {
    Object vibrato(object.At("vibrato"), object.Path("vibrato"), {"rate", "depth"});
    v.vibrato.rate = vibrato.Number("rate", 5.0, 0.0, 100.0);
    v.vibrato.depth = vibrato.Number("depth", 0.3, 0.0, 24.0);
  }
  if (object.Has("arpeggio")) {
    Object arpeggio(object.At("arpeggio"), object.Path("arpeggio"), {"steps", "rate"});
    arpeggio.Require("steps");
    arpeggio.Require("rate");
    const json& steps = arpeggio.At("steps");
    std::string stepsPath = arpeggio.Path("steps");
    if (!steps.is_array() || steps.empty()) Fail(stepsPath, "must be a non-empty array of semitones");
    for (size_t i = 0; i < steps.size(); ++i) {
      if (!steps[i].is_number() || std::fabs(steps[i].get<double>()) > 48.0) {
        Fail(Index(stepsPath, i), "must be a number of semitones from -48 to 48");
      }
      v.arpeggio.steps.push_back(steps[i].get<double>());
    }
    v.arpeggio.rate = arpeggio.Positive("rate", 0.0, 10.0);
  }
  v.duty = object.Number("duty", 0.5, 0.05, 0.95);
  if (object.Has("envelope")) {
    Object envelope(object.At("envelope"), object.Path("envelope"),
                    {"attack", "decay", "sustain", "release"});
    // Each fallback is the field's current value, so a partial envelope changes just the fields it
    // names.
    v.envelope.attack = envelope.Number("attack", v.envelope.attack, 0.0, 30.0);
    v.envelope.decay = envelope.Number("decay", v.envelope.decay, 0.0, 30.0);
    v.envelope.sustain = envelope.Number("sustain", v.envelope.sustain, 0.0, 1.0);
    v.envelope.release = envelope.Number("release", v.envelope.release, 0.0, 30.0);
  }
  if (object.Has("filter")) {
    const json& filter = object.At("filter");
    std::string filterPath = object.Path("filter");
    // One filter may be written without an array. An array keeps its order in `filters`, and an
    // empty one adds none.
    if (filter.is_array()) {
      for (size_t i = 0; i < filter.size(); ++i)
        v.filters.push_back(ParseFilter(filter[i], Index(filterPath, i)));
    } else {
      v.filters.push_back(ParseFilter(filter, filterPath));
    }
  }
  v.drive = object.Number("drive", 0.0, 0.0, 50.0);
  return v;
}

// Lets a long pattern be split over several strings, which are joined into one text. Step numbers
// in later errors therefore count from the start of the first string, not of the one at fault.
std::string PatternText(const Object& track) {
  track.Require("pattern");
  const json& pattern = track.At("pattern");
  if (pattern.is_string()) return pattern.get<std::string>();
  if (pattern.is_array()) {
    std::string joined;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (!pattern[i].is_string()) Fail(Index(track.Path("pattern"), i), "must be a string of steps");
      // The space keeps the last token of one string apart from the first of the next: "C3 ." and
      // "E3 ." must not meet as ".E3".
      joined += pattern[i].get<std::string>() + " ";
    }
    return joined;
  }
  Fail(track.Path("pattern"), "must be a string of steps or an array of such strings");
}

// Works in two passes, because the loop length is known only after every track has been parsed.
// The first pass reads the tracks and finds the longest; the second checks that each one fits the
// loop.
Music ParseMusic(const Object& recipe) {
  Object object(recipe.At("music"), recipe.Path("music"), {"bpm", "stepsPerBeat", "tracks"});
  object.Require("bpm");
  object.Require("tracks");
  Music m;
  m.bpm = object.Number("bpm", 120.0, 30.0, 300.0);
  m.stepsPerBeat = object.Integer("stepsPerBeat", 4, 1, 16);
  const json& tracks = object.At("tracks");
  std::string tracksPath = object.Path("tracks");
  if (!tracks.is_array() || tracks.empty()) Fail(tracksPath, "must be a non-empty array of tracks");
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::string path = Index(tracksPath, i);
    Object track(tracks[i], path, {"name", "instrument", "gain", "legato", "pattern"});
    track.Require("instrument");
    Track t;
    t.name = track.String("name", "");
    t.instrument = ParseVoice(track.At("instrument"), track.Path("instrument"), -1.0);
    t.gain = track.Number("gain", 1.0, 0.0, 4.0);
    t.legato = track.Positive("legato", 0.9, 1.0);
    PatternResult pattern = ParsePattern(PatternText(track));
    if (!pattern.error.empty()) Fail(track.Path("pattern"), pattern.error);
    // A hit has frequency 0, and NoteVoice then leaves the instrument's pitch as it is. A tonal
    // instrument without one would have no pitch to play, so the step is refused here, where it
    // can still be named.
    for (const Note& note : pattern.notes) {
      if (note.frequency == 0.0 && t.instrument.wave != Wave::Noise && !t.instrument.pitch) {
        Fail(track.Path("pattern"),
             "step " + std::to_string(note.step + 1) + ": a hit (x) needs the instrument to have a pitch");
      }
    }
    t.steps = pattern.steps;
    t.notes = std::move(pattern.notes);
    // Must come before the move of `t` below.
    m.loopSteps = std::max(m.loopSteps, t.steps);
    m.tracks.push_back(std::move(t));
  }
  for (size_t i = 0; i < m.tracks.size(); ++i) {
    // RenderMusic repeats a track from its first step until the loop is full, so it must fit a
    // whole number of times: in a loop of 16 steps a track of 4 plays four times, while 6 leaves a
    // remainder of 4 and is refused. The divisor is at least 1, since ParsePattern reports a
    // pattern without steps as an error.
    if (m.loopSteps % m.tracks[i].steps != 0) {
      Fail(Join(Index(tracksPath, i), "pattern"), "its " + std::to_string(m.tracks[i].steps) +
                                                      " steps do not divide the loop of " +
                                                      std::to_string(m.loopSteps) + " steps");
    }
  }
  double seconds = m.loopSteps * m.StepSeconds();
  if (seconds > kMaxSeconds)
    Fail(object.Path("tracks"), "the loop lasts " + Show(seconds) + " s, more than 60");
  return m;
}

// Fills the recipe in dependency order: music or "length" first, then the fields that need the
// result. `loop` defaults to whether there is music, and voices take their default extent from
// `r.length`.
Recipe ParseObject(const json& root) {
  Object object(root, "", {"length", "seed", "peak", "loop", "voices", "echo", "music"});
  Recipe r;
  if (object.Has("music")) {
    if (object.Has("length")) Fail("length", "must be left out: a music recipe lasts as long as its pattern");
    r.music = ParseMusic(object);
    r.length = r.music->loopSteps * r.music->StepSeconds();
  } else {
    object.Require("length");
    r.length = object.Positive("length", 0.0, kMaxSeconds);
  }
  // SampleCount rounds, so a length below half a sample comes out as 0 samples.
  if (r.SampleCount() < 1) Fail("length", "is shorter than one sample");
  r.seed = static_cast<unsigned>(object.Integer("seed", 1, 0, 2147483647));
  r.peak = object.Positive("peak", r.peak, 0.99);
  r.loop = object.Bool("loop", r.music.has_value());
  if (object.Has("voices")) {
    const json& voices = object.At("voices");
    if (!voices.is_array()) Fail("voices", "must be an array of voices");
    for (size_t i = 0; i < voices.size(); ++i)
      r.voices.push_back(ParseVoice(voices[i], Index("voices", i), r.length));
  }
  // A recipe with music may omit "voices" or give an empty array; it may also have both, and the
  // voices are then timed against the length of the loop.
  if (r.voices.empty() && !r.music) Fail("voices", "needs at least one voice (or a music section)");
  if (object.Has("echo")) {
    Object echo(object.At("echo"), "echo", {"delay", "feedback", "mix"});
    echo.Require("delay");
    Echo e;
    e.delay = echo.Positive("delay", 0.0, 2.0);
    e.feedback = echo.Number("feedback", 0.3, 0.0, 0.95);
    e.mix = echo.Number("mix", 0.3, 0.0, 1.0);
    r.echo = e;
  }
  return r;
}

}  // namespace

// Rounds instead of truncating, so a product that lands just under a whole number doesn't lose a
// sample.
int Recipe::SampleCount() const { return static_cast<int>(std::lround(length * kSampleRate)); }

// `file` is used for error messages alone; nothing is opened here. The recipe is assigned after
// ParseObject has returned, so on failure it stays empty and `error` is set.
RecipeResult ParseRecipe(std::string_view text, std::string_view file) {
  RecipeResult result;
  json root;
  // Parsing has its own try block so that broken syntax is reported as such, apart from valid JSON
  // with bad fields.
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    result.error = std::string(file) + ": not valid JSON: " + e.what();
    return result;
  }
  try {
    result.recipe = ParseObject(root);
  } catch (const BadField& bad) {
    result.error = std::string(file) + ": " + bad.field + ": " + bad.problem;
  } catch (const json::exception& e) {  // a value out of a type's range slipped past the checks
    result.error = std::string(file) + ": " + e.what();
  }
  return result;
}

RecipeResult LoadRecipe(const std::filesystem::path& path) {
  // Binary mode hands the bytes to the parser without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, path.string() + ": cannot be read"};
  std::ostringstream text;
  // An empty file leaves the text empty, which ParseRecipe then reports as invalid JSON.
  text << in.rdbuf();
  return ParseRecipe(text.str(), path.string());
}

}  // namespace soundgen

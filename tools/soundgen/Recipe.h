#pragma once
// A sound recipe: the layered voices (and, for music, the note pattern) that make one clip.
// The JSON form is described in content/sounds/README.md.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// An exponential glide from `from` to `to` Hz over `time` seconds (0: over the whole note).
struct Glide {
  double from = 440.0;
  double to = 440.0;
  double time = 0.0;
};

// Seconds, except `sustain`, which is a level 0..1 held while the gate is open.
struct Envelope {
  double attack = 0.002;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.01;
};

enum class FilterType { LowPass, HighPass, BandPass, LowPass1, HighPass1 };

// A biquad (or one-pole, the *1 types) whose cutoff glides from `cutoff` to `to` Hz over `time`
// seconds (0: over the whole note).
struct Filter {
  FilterType type = FilterType::LowPass;
  double cutoff = 1000.0;
  double to = 1000.0;
  double time = 0.0;
  double q = 0.7071;
};

struct Vibrato {
  double rate = 0.0;   // Hz
  double depth = 0.0;  // semitones either side
};

// Steps through semitone offsets, one every `rate` seconds, cycling.
struct Arpeggio {
  std::vector<double> steps;
  double rate = 0.0;
};

struct Voice {
  Wave wave = Wave::Sine;
  double start = 0.0;   // seconds from the clip start
  double length = 0.0;  // seconds the gate is held; the release follows
  double gain = 1.0;
  std::optional<Glide> pitch;  // required for every wave but noise; noise without it is white
  Vibrato vibrato;
  Arpeggio arpeggio;
  double duty = 0.5;  // square only
  Envelope envelope;
  std::vector<Filter> filters;  // in series
  double drive = 0.0;           // soft saturation; 0 is clean
};

// A feedback delay over the whole mix.
struct Echo {
  double delay = 0.0;  // seconds
  double feedback = 0.0;
  double mix = 0.0;
};

struct Note {
  int step = 0;
  int holdSteps = 1;
  double frequency = 0.0;  // 0: the instrument's own pitch (a drum hit)
  double velocity = 1.0;
};

struct Track {
  std::string name;
  Voice instrument;  // start and length come from the notes
  double gain = 1.0;
  double legato = 0.9;  // share of a note's steps that the gate is held
  int steps = 0;        // pattern length before it repeats
  std::vector<Note> notes;
};

struct Music {
  double bpm = 120.0;
  int stepsPerBeat = 4;
  int loopSteps = 0;  // longest track; the others repeat to fill it
  std::vector<Track> tracks;

  double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
};

struct Recipe {
  double length = 0.0;  // seconds; for music the loop length
  unsigned seed = 1;
  double peak = 0.89;  // the mix is scaled so its largest sample is this share of full scale
  bool loop = false;   // the end flows into the start
  std::vector<Voice> voices;
  std::optional<Echo> echo;
  std::optional<Music> music;

  int SampleCount() const;
};

struct RecipeResult {
  std::optional<Recipe> recipe;
  std::string error;  // "<file>: <field>: <problem>" when recipe is empty
};

// `file` only labels the error messages.
RecipeResult ParseRecipe(std::string_view text, std::string_view file);
RecipeResult LoadRecipe(const std::filesystem::path& path);

}  // namespace soundgen

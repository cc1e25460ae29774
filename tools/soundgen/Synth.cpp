/*
 * Turns recipes into normalised samples. Render is the entry point: it asks RenderVoice for each
 * layered voice, adds the result into one double-precision mix with MixInto, lets RenderMusic add
 * to the same mix, then applies echo, loop folding, scaling and the end fade in that order.
 * RenderVoice runs its own chain per sample: oscillator or noise, envelope, drive, filters, gain.
 * Randomness comes only from seeds that SubSeed derives, so a recipe renders the same way each
 * time.
 */
#include "soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "soundgen/Music.h"

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kFilterUpdate = 16;       // samples between cutoff updates of a gliding filter
constexpr double kFadeSeconds = 0.004;  // one-shots end on silence, never on a cut
constexpr double kSilence = 1e-6;       // a mix whose peak is below this is a broken recipe
constexpr double kEchoFloor = 1e-4;     // echo repeats are followed until they fall below this

// A small permuted congruential generator: the same sequence on every compiler and platform.
class Noise {
 public:
  // The first output is thrown away, so the state has been stepped once before a caller sees a
  // value.
  explicit Noise(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }

  // Uniform in [-1, 1).
  double Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for a 32-bit value, into 0 when rot is 0.
    uint32_t bits = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // Maps 0 to -1 and the largest 32-bit value to just under 1.
    return bits / 2147483648.0 - 1.0;
  }

 private:
  uint64_t state_;
};

// Transposed direct form II biquad after the well-known audio-EQ cookbook formulas, plus one-pole
// variants for gentle slopes.
class FilterStage {
 public:
  explicit FilterStage(const Filter& filter) : filter_(filter) {}

  void SetCutoff(double hz) {
    // The upper limit is 19845 Hz, which keeps w0 below pi, where the formulas still give a stable
    // filter.
    hz = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    double w0 = kTwoPi * hz / kSampleRate;
    if (filter_.type == FilterType::LowPass1 || filter_.type == FilterType::HighPass1) {
      onePole_ = 1.0 - std::exp(-w0);
      return;
    }
    double cosw = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * filter_.q);
    double a0 = 1.0 + alpha;
    switch (filter_.type) {
      case FilterType::LowPass:
        b0_ = b2_ = (1.0 - cosw) / 2.0;
        b1_ = 1.0 - cosw;
        break;
      case FilterType::HighPass:
        b0_ = b2_ = (1.0 + cosw) / 2.0;
        b1_ = -(1.0 + cosw);
        break;
      default:  // band pass, 0 dB at the centre
        b0_ = alpha;
        b1_ = 0.0;
        b2_ = -alpha;
        break;
    }
    // Dividing by a0 here spares Process a division per sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
  }

  double Process(double x) {
    switch (filter_.type) {
      case FilterType::LowPass1:
        z1_ += onePole_ * (x - z1_);
        return z1_;
      case FilterType::HighPass1:
        // The state tracks the low-passed signal; what is left after subtracting it is the
        // high-pass output.
        z1_ += onePole_ * (x - z1_);
        return x - z1_;
      default: {
        // The order matters: y needs the old z1_, and z1_ needs the old z2_, so z2_ is updated
        // last.
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
      }
    }
  }

  double CutoffAt(double t, double total) const {
    return Glide(filter_.cutoff, filter_.to, filter_.time, t, total);
  }

  // Exponential from `from` to `to` over `time` seconds (0: over `total`), then held.
  static double Glide(double from, double to, double time, double t, double total) {
    if (from == to) return from;
    double span = time > 0.0 ? time : total;
    // Equal times give equal ratios: a glide from 400 to 100 Hz is at 200 Hz halfway, not 250.
    // Both ends must be above zero for the ratio to work.
    double x = span > 0.0 ? std::min(t / span, 1.0) : 1.0;
    return from * std::pow(to / from, x);
  }

 private:
  Filter filter_;
  // These defaults pass the signal through unchanged until SetCutoff is called.
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double onePole_ = 1.0;
  double z1_ = 0, z2_ = 0;
};

// Level while the gate is open, `t` seconds after the start.
double GateLevel(const Envelope& e, double t) {
  // With an attack of 0 this test fails at once, so the division by zero is never reached; the
  // decay test below works the same way.
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.decay) {
    double rest = 1.0 - t / e.decay;
    // The fall is quadratic, fast at first: with a sustain of 0.5 the level halfway through the
    // decay is 0.5 + 0.5 * 0.25 = 0.625.
    return e.sustain + (1.0 - e.sustain) * rest * rest;
  }
  return e.sustain;
}

double EnvelopeLevel(const Envelope& e, double gate, double t) {
  if (t < gate) return GateLevel(e, t);
  if (e.release <= 0.0) return 0.0;
  double x = (t - gate) / e.release;
  if (x >= 1.0) return 0.0;
  // The release starts from the level reached when the gate closed, so a note cut short does not
  // jump. With an attack of 0.1 s and a gate of 0.05 s it starts at 0.5, and halfway through the
  // release it is 0.125.
  return GateLevel(e, gate) * (1.0 - x) * (1.0 - x);
}

// Needs v.pitch to be set. The glide spans the gate only, so the pitch has arrived before the
// release, while filter glides in RenderVoice span gate and release together.
double Frequency(const Voice& v, double t) {
  double f = FilterStage::Glide(v.pitch->from, v.pitch->to, v.pitch->time, t, v.length);
  if (!v.arpeggio.steps.empty()) {
    // Needs a rate above zero whenever there are steps. With three steps of 0.05 s, t = 0.17 gives
    // 3 % 3 = 0, the first step again.
    size_t step = static_cast<size_t>(t / v.arpeggio.rate) % v.arpeggio.steps.size();
    f *= std::exp2(v.arpeggio.steps[step] / 12.0);
  }
  if (v.vibrato.depth > 0.0 && v.vibrato.rate > 0.0) {
    f *= std::exp2(v.vibrato.depth * std::sin(kTwoPi * v.vibrato.rate * t) / 12.0);
  }
  return f;
}

// Band-limited step correction, so square and saw waves do not alias at high pitches.
double PolyBlep(double phase, double dt) {
  // dt is the phase advance per sample, so only the samples next to the wrap are corrected. The
  // result is -1 right at the wrap and nears 1 just before it, which brings both sides of a jump
  // from -1 to 1 to 0.
  if (phase < dt) {
    double x = phase / dt;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - dt) {
    double x = (phase - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double Oscillator(const Voice& v, double phase, double dt) {
  switch (v.wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square: {
      double s = phase < v.duty ? 1.0 : -1.0;
      s += PolyBlep(phase, dt);
      // Shifts the phase so that the falling edge at duty lands on 0, where PolyBlep expects a
      // step: duty 0.25 at phase 0.25 gives 1.0, which wraps to 0.
      s -= PolyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
      return s - (2.0 * v.duty - 1.0);  // no offset at narrow duties
    }
    case Wave::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Triangle:
      // The offset of 0.75 makes the wave start at 0 and rise, like the sine. It has no jumps, so
      // it needs no step correction.
      return 2.0 * std::fabs(2.0 * std::fmod(phase + 0.75, 1.0) - 1.0) - 1.0;
    case Wave::Noise:
      break;
  }
  return 0.0;
}

}  // namespace

uint32_t SubSeed(unsigned recipeSeed, uint64_t salt) {
  // The seed fills the upper half and a small salt the lower, so they do not overlap. The constant
  // added next keeps seed 0 with salt 0 from staying 0 through the mixing.
  uint64_t z = (uint64_t(recipeSeed) << 32) ^ salt;
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

std::vector<float> RenderVoice(const Voice& voice, uint32_t seed) {
  const double total = voice.length + voice.envelope.release;
  const size_t count = std::max<size_t>(1, static_cast<size_t>(std::lround(total * kSampleRate)));
  std::vector<float> out(count);
  std::vector<FilterStage> filters(voice.filters.begin(), voice.filters.end());
  // Scales a full-level input back to 1 after saturation. With a drive of 1, an input of 0.5
  // becomes tanh(1) / tanh(2), about 0.79.
  const double driveNorm = voice.drive > 0.0 ? std::tanh(1.0 + voice.drive) : 1.0;

  Noise noise(seed);
  double held = noise.Next();  // noise values either side of the current phase
  double next = noise.Next();
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    double t = double(i) / kSampleRate;
    double dt = voice.pitch ? Frequency(voice, t) / kSampleRate : 1.0;

    double s;
    if (voice.wave == Wave::Noise) {
      // Unpitched noise takes a new value per sample. Pitched noise draws a line between values
      // instead: at 4410 Hz dt is 0.1, so a new value comes every ten samples.
      s = dt >= 1.0 ? noise.Next() : held + (next - held) * phase;
    } else {
      s = Oscillator(voice, phase, dt);
    }
    phase += std::min(dt, 1.0);
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      held = next;
      next = noise.Next();
    }

    s *= EnvelopeLevel(voice.envelope, voice.length, t);
    // Runs after the envelope, so quiet parts of the note saturate less than loud ones.
    if (voice.drive > 0.0) s = std::tanh(s * (1.0 + voice.drive)) / driveNorm;
    for (FilterStage& f : filters) {
      // Sample 0 passes this test, so the coefficients are set before the first Process call.
      if (i % kFilterUpdate == 0) f.SetCutoff(f.CutoffAt(t, total));
      s = f.Process(s);
    }
    out[i] = static_cast<float>(s * voice.gain);
  }
  return out;
}

void MixInto(std::vector<double>& mix, int64_t offset, std::span<const float> samples, bool grow) {
  // Drops the whole piece, and keeps the cast below from turning a negative offset into a huge
  // index.
  if (offset < 0) return;
  size_t end = static_cast<size_t>(offset) + samples.size();
  if (grow && end > mix.size()) mix.resize(end, 0.0);
  size_t stop = std::min(end, mix.size());
  for (size_t i = static_cast<size_t>(offset); i < stop; ++i) mix[i] += samples[i - offset];
}

RenderResult Render(const Recipe& recipe) {
  RenderResult result;
  const size_t count = static_cast<size_t>(recipe.SampleCount());
  std::vector<double> mix(count, 0.0);

  for (size_t i = 0; i < recipe.voices.size(); ++i) {
    const Voice& voice = recipe.voices[i];
    MixInto(mix, std::lround(voice.start * kSampleRate), RenderVoice(voice, SubSeed(recipe.seed, i)),
            recipe.loop);
  }
  if (recipe.music) RenderMusic(*recipe.music, recipe.seed, mix, recipe.loop);

  if (recipe.echo && recipe.echo->mix > 0.0) {
    const Echo& e = *recipe.echo;
    size_t delay = std::max<size_t>(1, static_cast<size_t>(std::lround(e.delay * kSampleRate)));
    if (recipe.loop) {
      // Counts the repeats until feedback^n falls to the floor: a feedback of 0.5 gives 13.3,
      // rounded up to 14. The formula needs a feedback below 1.
      double repeats = e.feedback > 0.0 ? std::ceil(std::log(kEchoFloor) / std::log(e.feedback)) : 1.0;
      mix.resize(mix.size() + delay * static_cast<size_t>(repeats), 0.0);
    }
    std::vector<double> line(mix.size(), 0.0);  // the delay line's input: dry plus fed-back repeats
    for (size_t i = 0; i < mix.size(); ++i) {
      double delayed = i >= delay ? line[i - delay] : 0.0;
      // Must read mix[i] before the next line adds the echo to it, or the echo would enter the
      // delay line twice. With mix and feedback both 0.5 the repeats come at 0.5, 0.25 and 0.125.
      line[i] = mix[i] + e.feedback * delayed;
      mix[i] += e.mix * delayed;
    }
  }

  if (recipe.loop) {
    // The modulo lets a tail longer than the loop wrap more than once: with 1000 samples, index
    // 2300 lands on 300. This comes before the peak search because folding can raise the level.
    for (size_t i = count; i < mix.size(); ++i) mix[i % count] += mix[i];
    mix.resize(count);
  }

  double peak = 0.0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  if (peak < kSilence) {
    result.error = "renders silence (no voice is audible)";
    return result;
  }
  double scale = recipe.peak / peak;
  result.samples.resize(count);
  for (size_t i = 0; i < count; ++i) result.samples[i] = static_cast<float>(mix[i] * scale);
  if (!recipe.loop) {
    size_t fade = std::min(count, static_cast<size_t>(kFadeSeconds * kSampleRate));
    // Walks back from the last sample, which is multiplied by 0. Loops skip this, since a fade
    // would leave a dip at the seam.
    for (size_t i = 0; i < fade; ++i) result.samples[count - 1 - i] *= static_cast<float>(double(i) / fade);
  }
  return result;
}

}  // namespace soundgen

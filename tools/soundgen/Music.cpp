#include "soundgen/Music.h"

#include <cmath>

#include "soundgen/Synth.h"

namespace soundgen {
namespace {

// The instrument as played by one note: its timing, pitch and loudness.
Voice NoteVoice(const Track& track, const Note& note, int step, double stepSeconds) {
  Voice v = track.instrument;
  v.start = step * stepSeconds;
  v.length = note.holdSteps * stepSeconds * track.legato;
  if (note.frequency > 0.0) {
    // A note moves the instrument's pitch glide, keeping its shape (a kick drum's drop, a slide).
    double ratio = v.pitch ? v.pitch->to / v.pitch->from : 1.0;
    double time = v.pitch ? v.pitch->time : 0.0;
    v.pitch = Glide{note.frequency, note.frequency * ratio, time};
  }
  v.gain *= note.velocity * track.gain;
  return v;
}

}  // namespace

void RenderMusic(const Music& music, unsigned seed, std::vector<double>& mix, bool grow) {
  const double stepSeconds = music.StepSeconds();
  for (size_t t = 0; t < music.tracks.size(); ++t) {
    const Track& track = music.tracks[t];
    for (int base = 0; base < music.loopSteps; base += track.steps) {
      for (const Note& note : track.notes) {
        int step = base + note.step;
        Voice voice = NoteVoice(track, note, step, stepSeconds);
        uint32_t noteSeed = SubSeed(seed, ((uint64_t(t) + 1) << 32) | uint32_t(step));
        MixInto(mix, std::lround(voice.start * kSampleRate), RenderVoice(voice, noteSeed), grow);
      }
    }
  }
}

}  // namespace soundgen

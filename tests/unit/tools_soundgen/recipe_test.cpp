// Recipe parsing: what a recipe means, and how a broken one is reported.
#include "soundgen/Recipe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "soundgen/Pattern.h"

namespace {

using soundgen::ParseRecipe;

// One broken recipe. `name` becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct BadRecipe {
  const char* name;
  const char* text;
  const char* message;  // expected after "bad.json: "
};

// Runs one test per row, so a failure names the recipe that caused it.
class SoundgenBadRecipeTest : public testing::TestWithParam<BadRecipe> {};

// A broken recipe yields no value and an error that begins with the file name. The rest of the
// message is matched as a substring, so a row may give only the part that matters, such as the
// field path without the list of allowed names.
TEST_P(SoundgenBadRecipeTest, NamesFileAndField) {
  soundgen::RecipeResult result = ParseRecipe(GetParam().text, "bad.json");
  EXPECT_FALSE(result.recipe);
  EXPECT_TRUE(result.error.starts_with("bad.json: ")) << result.error;
  EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
}

// A valid voice for rows whose fault lies elsewhere. It is a string literal, so the compiler joins
// it to its neighbours; that is why the raw strings around it close before the macro and open
// again after it.
#define SINE R"({"wave": "sine", "pitch": 440})"
// Each row is meant to break one rule, so that the message can be tied to one field. Paths count
// array elements from 0, while pattern steps are counted from 1: in "C2 . H2 ." the bad note H2 is
// step 3 of tracks[0]. Where tracks differ in length, the longest sets the loop and the others
// must divide it: 3 steps do not go into 4, so the shorter track is reported.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SoundgenBadRecipeTest,
    testing::Values(
        BadRecipe{"NotJson", R"({"length": 0.1,)", "not valid JSON"},
        BadRecipe{"NotObject", "[]", "(top level): must be an object"},
        BadRecipe{"NoLength", R"({"voices": [)" SINE "]}", "length: is required"},
        BadRecipe{
            "NegativeAttack",
            R"({"length": 0.1, "voices": [{"wave": "sine", "pitch": 440, "envelope": {"attack": -1}}]})",
            "voices[0].envelope.attack: must be from 0 to 30 (is -1)"},
        BadRecipe{"UnknownWave", R"({"length": 0.1, "voices": [{"wave": "sqare", "pitch": 440}]})",
                  "voices[0].wave: 'sqare' is not one of"},
        BadRecipe{"MisspeltField",
                  R"({"length": 0.1, "voices": [{"wave": "sine", "pitch": 440, "envelope": {"atack": 0}}]})",
                  "voices[0].envelope.atack: unknown field"},
        BadRecipe{"PitchMissing", R"({"length": 0.1, "voices": [{"wave": "saw"}]})",
                  "voices[0].pitch: is required"},
        BadRecipe{"GlideWithoutFrom", R"({"length": 0.1, "voices": [{"wave": "saw", "pitch": {"to": 80}}]})",
                  "voices[0].pitch.from: is required"},
        BadRecipe{"StartsAfterEnd",
                  R"({"length": 0.1, "voices": [)" SINE R"(, {"wave": "noise", "start": 0.1}]})",
                  "voices[1].start: must be before the end of the clip"},
        BadRecipe{"PeakAtFullScale", R"({"length": 0.1, "peak": 1.0, "voices": [)" SINE "]}",
                  "peak: must be above 0 and at most 0.99"},
        BadRecipe{"NoVoices", R"({"length": 0.1, "voices": []})", "voices: needs at least one voice"},
        BadRecipe{
            "SecondFilterBad",
            R"({"length": 0.1, "voices": [{"wave": "noise", "filter": [{"type": "lowpass", "cutoff": 500}, {"type": "notch", "cutoff": 500}]}]})",
            "voices[0].filter[1].type: 'notch' is not one of"},
        BadRecipe{
            "ArpeggioStepNotNumber",
            R"({"length": 0.1, "voices": [{"wave": "sine", "pitch": 440, "arpeggio": {"steps": [0, "up"], "rate": 0.1}}]})",
            "voices[0].arpeggio.steps[1]: must be a number"},
        BadRecipe{"NegativeSeed", R"({"length": 0.1, "seed": -1, "voices": [)" SINE "]}",
                  "seed: must be a whole number"},
        BadRecipe{"EchoRunsAway",
                  R"({"length": 0.1, "echo": {"delay": 0.1, "feedback": 1.2}, "voices": [)" SINE "]}",
                  "echo.feedback: must be from 0 to 0.95 (is 1.2)"},
        BadRecipe{"MusicWithLength",
                  R"({"length": 4, "music": {"bpm": 120, "tracks": [{"instrument": )" SINE
                  R"(, "pattern": "x"}]}})",
                  "length: must be left out"},
        BadRecipe{
            "MusicBadNote",
            R"({"music": {"bpm": 120, "tracks": [{"instrument": {"wave": "saw"}, "pattern": "C2 . H2 ."}]}})",
            "music.tracks[0].pattern: step 3: 'H2' is not a note"},
        BadRecipe{
            "MusicHoldsNothing",
            R"({"music": {"bpm": 120, "tracks": [{"instrument": {"wave": "saw"}, "pattern": ". C2"}]}})",
            "music.tracks[0].pattern: step 1: '.' holds nothing"},
        BadRecipe{"MusicTracksDoNotFit",
                  R"({"music": {"bpm": 120, "tracks": [{"instrument": {"wave": "noise"}, "pattern": "x - -"},
                                                        {"instrument": {"wave": "noise"}, "pattern": "x - - -"}]}})",
                  "music.tracks[0].pattern: its 3 steps do not divide the loop of 4 steps"},
        BadRecipe{
            "MusicHitWithoutPitch",
            R"({"music": {"bpm": 120, "tracks": [{"instrument": {"wave": "sine"}, "pattern": "x - C4 -"}]}})",
            "music.tracks[0].pattern: step 1: a hit (x) needs the instrument to have a pitch"},
        BadRecipe{
            "MusicInstrumentTimed",
            R"({"music": {"bpm": 120, "tracks": [{"instrument": {"wave": "noise", "start": 0}, "pattern": "x"}]}})",
            "music.tracks[0].instrument.start: unknown field"}),
    [](const testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.name); });
#undef SINE

TEST(SoundgenRecipeTest, DefaultsFillTheGaps) {
  soundgen::RecipeResult result = ParseRecipe(R"({
    "_what": "comments are ignored at every level",
    "length": 0.5,
    "voices": [
      {"_what": "x", "wave": "sine", "pitch": {"from": 800, "to": 200}, "start": 0.1},
      {"wave": "noise", "filter": {"type": "bandpass", "cutoff": 900}}
    ]
  })",
                                              "ok.json");
  // The recipe is dereferenced below, so the test has to stop here if parsing failed.
  ASSERT_TRUE(result.recipe) << result.error;
  const soundgen::Recipe& r = *result.recipe;
  // 0.5 s at 44100 samples a second.
  EXPECT_EQ(r.SampleCount(), 22050);
  EXPECT_FALSE(r.loop);
  ASSERT_EQ(r.voices.size(), 2u);
  // No length is given, so the voice runs from its start at 0.1 s to the clip end at 0.5 s.
  EXPECT_DOUBLE_EQ(r.voices[0].length, 0.4);  // held to the clip end
  EXPECT_DOUBLE_EQ(r.voices[0].pitch->to, 200);
  EXPECT_FALSE(r.voices[1].pitch);  // white noise
  ASSERT_EQ(r.voices[1].filters.size(), 1u);
  // Without a "to", the target equals the cutoff of 900, which keeps the filter still.
  EXPECT_DOUBLE_EQ(r.voices[1].filters[0].to, 900);  // no sweep
}

TEST(SoundgenRecipeTest, MusicLengthComesFromTheLongestTrack) {
  // The first track has 4 steps. The second gives its pattern as two strings, which are joined
  // into 8 + 8 = 16 steps; the bars do not count. Since 4 divides 16, the short track repeats four
  // times in the loop.
  soundgen::RecipeResult result = ParseRecipe(R"({"music": {"bpm": 120, "stepsPerBeat": 4, "tracks": [
      {"instrument": {"wave": "noise"}, "pattern": "x - x -"},
      {"instrument": {"wave": "saw"}, "pattern": ["C2 . . . | E2 . . .", "G2 . . . | C3 . . ."]}]}})",
                                              "music.json");
  ASSERT_TRUE(result.recipe) << result.error;
  // The recipe does not ask for a loop: having music is enough.
  EXPECT_TRUE(result.recipe->loop);
  EXPECT_EQ(result.recipe->music->loopSteps, 16);
  // A beat lasts 60 / 120 = 0.5 s and holds 4 steps, so a step takes 0.125 s and 16 of them take 2
  // s.
  EXPECT_DOUBLE_EQ(result.recipe->length, 2.0);  // 16 sixteenths at 120 bpm
  // Only the four named notes count, as each dot lengthens the note before it.
  EXPECT_EQ(result.recipe->music->tracks[1].notes.size(), 4u);
}

TEST(SoundgenPatternTest, TokensBecomeNotes) {
  // The bar and the line break only separate tokens and take no step. That leaves C4 at step 0,
  // two holds, x at 3, a rest at 4, X at 5, E4! at 6 and a rest at 7: 8 steps and 4 notes.
  soundgen::PatternResult p = soundgen::ParsePattern("C4 . . x | - X E4! \n -");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.steps, 8);
  ASSERT_EQ(p.notes.size(), 4u);
  EXPECT_EQ(p.notes[0].step, 0);
  // The note's own step plus the two dots after it.
  EXPECT_EQ(p.notes[0].holdSteps, 3);
  EXPECT_NEAR(p.notes[0].frequency, 261.63, 0.01);
  EXPECT_EQ(p.notes[1].step, 3);
  // A hit names no note, so its frequency stays 0; the pitch is left to the instrument.
  EXPECT_EQ(p.notes[1].frequency, 0.0);
  EXPECT_LT(p.notes[1].velocity, p.notes[2].velocity);  // x plain, X accented
  EXPECT_EQ(p.notes[3].step, 6);
  EXPECT_NEAR(p.notes[3].frequency, 329.63, 0.01);
  // The "!" accents a named note just as the capital X accents a hit.
  EXPECT_EQ(p.notes[3].velocity, p.notes[2].velocity);
}

TEST(SoundgenPatternTest, NoteNames) {
  struct Case {
    const char* name;
    double hz;  // 0: malformed
  };
  // A4 is the reference and A3, an octave lower, has half its frequency. C#4 and Db4 are the same
  // pitch. Cb4 keeps the octave number 4 although it sounds as B3. In C-1 the minus sign belongs
  // to the octave: five octaves below C4 gives 261.626 / 32 = 8.176. The malformed names have a
  // wrong letter, no octave, a two-digit octave or a lower-case letter.
  for (Case c : {Case{"A4", 440.0}, Case{"A3", 220.0}, Case{"C4", 261.626}, Case{"C#4", 277.183},
                 Case{"Db4", 277.183}, Case{"B3", 246.942}, Case{"Cb4", 246.942}, Case{"C-1", 8.176},
                 Case{"H4", 0}, Case{"C", 0}, Case{"C10", 0}, Case{"c4", 0}, Case{"C#", 0}}) {
    std::optional<double> hz = soundgen::NoteFrequency(c.name);
    // The 0 is a marker written in the table, not a computed value, so comparing it exactly is
    // sound.
    if (c.hz == 0) {
      EXPECT_FALSE(hz) << c.name;
    } else {
      ASSERT_TRUE(hz) << c.name;
      // The table is rounded to three decimals, so its values are off by at most 0.0005, within
      // the tolerance.
      EXPECT_NEAR(*hz, c.hz, 0.001) << c.name;
    }
  }
}

}  // namespace

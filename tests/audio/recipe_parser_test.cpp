/*
 * Feeds small recipe texts through RecipeParser, directly or by way of SoundBank, and checks the
 * parsed fields, the warnings and the audio the Synthesizer makes from the result. The tests share
 * one contract: a bad line costs a warning and leaves its setting alone, and a usable recipe or
 * clip still comes out. A LogCapture has to exist before the call under test, since the warnings
 * are read from it afterwards. Expected values are worked out from the recipe text, so changing a
 * text means recomputing the numbers below it.
 */
#include "engine/audio/recipe_parser.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <fstream>

using namespace engine;

TEST(RecipeParser, ReadsLayersAndSoundSettings) {
    const char* text = R"(# a comment
volume -6
delay 0.1 0.3 0.25
layer
  wave square 0.25   # trailing comment
  freq A4 -> 220 0.2 lin
  at 0.05
  adsr 0.01 0.2 0.5 0.1
  hold 0.3
  gain -3
  lowpass 3000 -> 500
  fm 2 3 -> 0
  repeat 3 0.1 1.5 -2
layer
  wave noise
  freq 1000
)";
    LogCapture log;
    SoundRecipe r = RecipeParser::parse_sound(text, "sfx/TEST.txt");
    // Zero warnings matters as much as the values: the full-line comment, the trailing comment and
    // the indentation must all be accepted silently.
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);
    EXPECT_FLOAT_EQ(r.volume_db, -6.0f);
    EXPECT_FLOAT_EQ(r.delay.time_s, 0.1f);
    ASSERT_EQ(r.layers.size(), 2u);
    const LayerRecipe& a = r.layers[0];
    EXPECT_EQ(a.wave, Waveform::SQUARE);
    EXPECT_FLOAT_EQ(a.duty, 0.25f);
    EXPECT_FLOAT_EQ(a.freq_start, 440.0f);
    EXPECT_FLOAT_EQ(a.freq_end, 220.0f);
    EXPECT_FLOAT_EQ(a.sweep_s, 0.2f);
    EXPECT_TRUE(a.sweep_linear);
    EXPECT_FLOAT_EQ(a.start_s, 0.05f);
    EXPECT_FLOAT_EQ(a.sustain, 0.5f);
    EXPECT_FLOAT_EQ(a.hold_s, 0.3f);
    EXPECT_FLOAT_EQ(a.lowpass_end, 500.0f);
    EXPECT_FLOAT_EQ(a.fm_index_end, 0.0f);
    EXPECT_EQ(a.repeat, 3);
    EXPECT_FLOAT_EQ(a.repeat_gain_db, -2.0f);
    EXPECT_EQ(r.layers[1].wave, Waveform::NOISE);
    // Tells a frequency written in the recipe from one left at its default.
    EXPECT_TRUE(r.layers[1].freq_given);
}

TEST(RecipeParser, NoteNames) {
    EXPECT_FLOAT_EQ(RecipeParser::note_frequency("A4"), 440.0f);
    EXPECT_NEAR(RecipeParser::note_frequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(RecipeParser::note_frequency("C#4"), RecipeParser::note_frequency("Db4"), 1e-3f);
    // Octave numbers may be negative. A-1 lies five octaves below A4, so 440 / 32 = 13.75.
    EXPECT_NEAR(RecipeParser::note_frequency("A-1"), 13.75f, 1e-3f);
    // Zero is the failure value. The list covers a missing octave ("A", "Cb"), a wrong letter or
    // case, and trailing text. A99 is well formed and would still fit in a float, so it has to be
    // refused by a range limit.
    for (const char* bad : {"", "H4", "A", "a4", "A4x", "A99", "Cb"}) EXPECT_EQ(RecipeParser::note_frequency(bad), 0.0f) << bad;
}

TEST(RecipeParser, BadLinesWarnWithFileAndLineAndAreSkipped) {
    const char* text = "layer\n"
                       "  wave kazoo\n"        // 2
                       "  freq 99999\n"        // 3
                       "  adsr 0.1 oops 1 1\n" // 4
                       "  wobble 3\n"          // 5
                       "  freq 660\n"
                       "  gain\n"              // 7
                       "  pan 5\n";            // 8
    LogCapture log;
    SoundRecipe r = RecipeParser::parse_sound(text, "sfx/BROKEN.txt");
    for (const char* where : {"sfx/BROKEN.txt:2:", "sfx/BROKEN.txt:3:", "sfx/BROKEN.txt:4:", "sfx/BROKEN.txt:5:",
                              "sfx/BROKEN.txt:7:", "sfx/BROKEN.txt:8:"})
        EXPECT_TRUE(log.contains(where)) << where;
    // Six bad lines give exactly six warnings, so no line warns twice and the valid "freq 660"
    // stays silent.
    EXPECT_EQ(log.count(LogLevel::WARNING), 6);
    ASSERT_EQ(r.layers.size(), 1u);
    EXPECT_EQ(r.layers[0].wave, Waveform::SINE); // untouched by the bad lines
    EXPECT_FLOAT_EQ(r.layers[0].freq_start, 660.0f);
    // The first number on the adsr line is valid, yet attack keeps its default: a line is applied
    // whole or not at all.
    EXPECT_FLOAT_EQ(r.layers[0].attack_s, LayerRecipe{}.attack_s);
    // An out-of-range pan is dropped, not clamped to the nearest limit.
    EXPECT_FLOAT_EQ(r.layers[0].pan, 0.0f);
    AudioSample s = Synthesizer().render_sound(r);
    EXPECT_GT(s.peak(), 0.1f); // the sound is still made
}

TEST(RecipeParser, GarbageGivesSilenceNotACrash) {
    LogCapture log;
    SoundBank bank;
    int n = 0;
    for (const char* text : {"", "\n\n\n", "\x01\x02\xff\xfe", "layer\nlayer\nlayer", "freq ->", "freq 100 ->",
                             "fm", "repeat 1e30 1e30", "adsr -1 -1 -1 -1", "length 1e9", "bars 1e9\ntempo 20"}) {
        // A fresh name for each text, G0 to G10, keeps one recipe's result from standing in for
        // another's.
        const std::string name = "G" + std::to_string(n++);
        bank.add_sound_recipe(name, text, "sfx/X.txt");
        bank.add_music_recipe(name, text, "music/X.txt");
        auto s = bank.sound(name);
        auto c = bank.music(name);
        // Even empty text must yield a sample and a clip. The ASSERT also stops the test before a
        // null pointer is dereferenced below.
        ASSERT_TRUE(s && c);
        // Huge repeat, length and bars values must end up under the synthesizer's limits instead
        // of sizing a buffer from the text.
        EXPECT_LE(s->duration_seconds(), Synthesizer::MAX_SOUND_S);
        EXPECT_LE(s->peak(), 1.0f);
        EXPECT_TRUE(c->loops);
        EXPECT_LE(c->duration_seconds(), Synthesizer::MAX_CLIP_S);
        EXPECT_LE(c->peak(), 1.0f);
    }
}

TEST(RecipeParser, MusicPatternsHoldRestAndChord) {
    const char* text = R"(tempo 120
bars 2
scale A3 minor
instrument keys
  wave triangle
  adsr 0.01 0.1 0.5 0.1
track t
  instrument keys
  steps 4
  octave 1
  notes 1 - . 1+3+5 | x o 8 -1
)";
    LogCapture log;
    MusicRecipe m = RecipeParser::parse_music(text, "music/T.txt");
    EXPECT_EQ(log.count(LogLevel::WARNING), 0);
    ASSERT_EQ(m.tracks.size(), 1u);
    const TrackRecipe& t = m.tracks[0];
    EXPECT_EQ(t.instrument, 0);
    // Eight tokens make eight steps, and the "|" takes none. The note count is also eight, but by
    // another sum: the hold and the rest add no note while the chord adds three, so 1 + 3 + 4.
    EXPECT_EQ(t.pattern_steps, 8);
    ASSERT_EQ(t.notes.size(), 8u);
    EXPECT_EQ(t.notes[0].length, 2); // "1 -"
    EXPECT_NEAR(t.notes[0].freq, 440.0f, 0.01f); // A3 up an octave
    EXPECT_EQ(t.notes[1].step, 3);               // the chord after the rest
    // Numbers are scale degrees. With 1 at A4 in A minor, 3 is C5 and 5 is E5; all three chord
    // notes are stored one after another.
    EXPECT_NEAR(t.notes[2].freq, RecipeParser::note_frequency("C5"), 0.01f);
    EXPECT_NEAR(t.notes[3].freq, RecipeParser::note_frequency("E5"), 0.01f);
    EXPECT_FLOAT_EQ(t.notes[4].freq, 0.0f);  // x: as written
    EXPECT_FLOAT_EQ(t.notes[5].gain_db, -8.0f); // o: soft
    // Degree 8 is the root again one octave up, 2 * 440.
    EXPECT_NEAR(t.notes[6].freq, 880.0f, 0.01f);
    EXPECT_NEAR(t.notes[7].freq, RecipeParser::note_frequency("F4"), 0.01f); // -1: a step below the root's octave
    AudioSample s = Synthesizer().render_music(m);
    // Two bars of four beats at 120 beats a minute: 8 * 0.5 s = 4 s.
    EXPECT_NEAR(s.duration_seconds(), 4.0, 1e-3);
    EXPECT_GT(s.peak(), 0.1f);
}

TEST(RecipeParser, MusicBadTokensAndInstrumentsWarn) {
    const char* text = "tempo 1000\n"                // 1: out of range
                       "scale Q minor\n"             // 2
                       "instrument a\n"
                       "  wave sine\n"
                       "track one\n"
                       "  instrument missing\n"      // 6
                       "  notes 1 zz 3\n"            // 7
                       "track two\n"
                       "  instrument a\n"
                       "  notes 1 zz+3 3\n";         // 10
    LogCapture log;
    MusicRecipe m = RecipeParser::parse_music(text, "music/B.txt");
    for (const char* where : {"music/B.txt:1:", "music/B.txt:2:", "music/B.txt:6:", "music/B.txt:10:"})
        EXPECT_TRUE(log.contains(where)) << where;
    // The refused tempo leaves the default of 100 in place.
    EXPECT_FLOAT_EQ(m.tempo, 100.0f);
    ASSERT_EQ(m.tracks.size(), 2u);
    // An unknown instrument name leaves the index at -1, and the track itself is kept.
    EXPECT_EQ(m.tracks[0].instrument, -1);
    EXPECT_EQ(m.tracks[1].pattern_steps, 3); // the bad token became a rest
    // One bad part spoils the whole chord: the valid 3 in "zz+3" gives no note, so only the outer
    // two remain.
    EXPECT_EQ(m.tracks[1].notes.size(), 2u);
    // Rendering has to cope with the -1 index and still produce sound.
    AudioSample s = Synthesizer().render_music(m);
    EXPECT_GT(s.peak(), 0.0f);
}

// Noise is the telling case, since any randomness must start out the same in both Synthesizer
// objects. The samples are compared exactly, without tolerance.
TEST(Synthesizer, RendersDeterministically) {
    SoundRecipe r = RecipeParser::parse_sound("layer\nwave noise\nadsr 0.001 0.2 0 0.1\n", "x");
    AudioSample a = Synthesizer().render_sound(r);
    AudioSample b = Synthesizer().render_sound(r);
    EXPECT_EQ(a.data, b.data);
}

TEST(SoundBank, LoudRecipeIsTurnedDownWithWarning) {
    SoundBank bank;
    LogCapture log;
    bank.add_sound_recipe("LOUD", "volume 20\nlayer\nwave square\nhold 0.2\nadsr 0 0 1 0.01\n", "sfx/LOUD.txt");
    // Checked before sound() is called, so the warning must come from adding the recipe.
    EXPECT_TRUE(log.contains("sfx/LOUD.txt"));
    ASSERT_NE(bank.sound("LOUD"), nullptr);
    EXPECT_LE(bank.sound("LOUD")->peak(), 1.0f);
    // 20 dB is a factor of ten, far over full scale. The lower bound shows that the sound is
    // scaled to just under the limit, not muted.
    EXPECT_GT(bank.sound("LOUD")->peak(), 0.9f);
}

TEST(Synthesizer, PitchSweepAndFrequencyAreHeard) {
    // Count zero crossings of a pure tone: 440 Hz for 0.5 s crosses about 440 times.
    SoundRecipe r = RecipeParser::parse_sound("layer\nfreq 440\nhold 0.5\nadsr 0 0 1 0\n", "x");
    AudioSample s = Synthesizer().render_sound(r);
    int crossings = 0;
    // Samples are interleaved stereo, so i * 2 is the left channel of frame i. Zero counts as
    // positive, so a silent tail adds at most one crossing.
    for (std::size_t i = 1; i < s.frame_count(); ++i)
        if ((s.data[i * 2] >= 0) != (s.data[(i - 1) * 2] >= 0)) ++crossings;
    EXPECT_NEAR(crossings, 440, 6);
}

TEST(SoundBank, FolderWithBadFilesStillLoads) {
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sfx");
    std::filesystem::create_directories(dir.path() / "music");
    std::ofstream(dir.path() / "sfx" / "GOOD.txt") << "layer\nfreq 500\n";
    std::ofstream(dir.path() / "sfx" / "ALIAS.txt") << "same_as GOOD\n";
    std::ofstream(dir.path() / "sfx" / "LOST.txt") << "same_as NOWHERE\n";
    std::ofstream(dir.path() / "sfx" / "JUNK.txt") << "\x7f\x45\x4c\x46 binary junk\n";
    std::ofstream(dir.path() / "sfx" / "readme.md") << "not a recipe";
    std::ofstream(dir.path() / "music" / "Loop.txt") << "bars 1\ninstrument a\ntrack t\ninstrument a\nnotes 1\n";
    LogCapture log;
    SoundBank bank;
    // Counts GOOD, ALIAS, LOST, JUNK and Loop. Aliases and broken recipes count too; the .md file
    // does not.
    EXPECT_EQ(bank.load_folder(dir.path()), 5);
    EXPECT_TRUE(log.contains("sfx/JUNK.txt:1:"));
    EXPECT_TRUE(log.contains("NOWHERE"));
    // Pointer equality: an alias shares its target's sample and has no copy of its own.
    EXPECT_EQ(bank.sound("ALIAS"), bank.sound("GOOD"));
    ASSERT_NE(bank.sound("LOST"), nullptr);
    // A dangling alias gives a silent sample, while a name that was never loaded gives null.
    EXPECT_EQ(bank.sound("LOST")->peak(), 0.0f);
    EXPECT_EQ(bank.sound("readme"), nullptr);
    ASSERT_NE(bank.music("Loop"), nullptr);

    LogCapture log2;
    SoundBank empty;
    EXPECT_EQ(empty.load_folder(dir.path() / "nope"), 0);
    EXPECT_TRUE(log2.contains("not found"));
}

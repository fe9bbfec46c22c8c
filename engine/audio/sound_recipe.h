#pragma once
// Recipes the synthesizer renders: plain data, filled by RecipeParser from the
// text files in content/audio/ (the format is described in recipe_parser.h).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { SINE, SQUARE, SAW, TRIANGLE, NOISE };

/// One voice of a sound: an oscillator through an envelope and filters.
struct LayerRecipe {
    Waveform wave = Waveform::SINE;
    float duty = 0.5f; ///< square waves: share of the cycle spent high
    // Pitch, Hz. In an instrument the layer is written for the note A4 (440 Hz)
    // and moved by the ratio of each note to it.
    float freq_start = 440.0f;
    float freq_end = 440.0f;
    float sweep_s = 0.0f; ///< time to reach freq_end; 0 means over the whole layer
    bool sweep_linear = false; ///< linear in Hz instead of even steps in pitch
    bool freq_given = false;   ///< noise only: a given freq makes it stepped (sample and hold)
    float start_s = 0.0f;
    float attack_s = 0.005f;
    float decay_s = 0.1f;
    float sustain = 0.0f;   ///< level 0..1 held after the decay
    float release_s = 0.05f;
    float hold_s = -1.0f;   ///< time before release starts; below 0 means attack + decay
    float gain_db = 0.0f;
    float pan = 0.0f;       ///< -1 left .. 1 right
    float lowpass_start = 0.0f; ///< Hz, 0 = off
    float lowpass_end = 0.0f;
    float highpass = 0.0f;      ///< Hz, 0 = off
    float vibrato_hz = 0.0f;
    float vibrato_semitones = 0.0f;
    float fm_ratio = 0.0f;      ///< 0 = no frequency modulation
    float fm_index_start = 0.0f;
    float fm_index_end = 0.0f;
    float drive = 0.0f;         ///< soft saturation amount, 0 = clean
    float detune_cents = 0.0f;  ///< adds a second, detuned oscillator spread in stereo
    int repeat = 1;
    float repeat_interval_s = 0.1f;
    float repeat_pitch = 1.0f;  ///< pitch ratio applied per repeat
    float repeat_gain_db = 0.0f; ///< gain change per repeat
    std::uint32_t seed = 0;     ///< noise seed; 0 picks one from the layer's place
};

struct DelayRecipe {
    float time_s = 0.0f; ///< 0 = no delay
    float feedback = 0.0f;
    float mix = 0.0f;
};

/// A sound effect: layers mixed, then the delay, then the volume.
struct SoundRecipe {
    std::string name;
    std::vector<LayerRecipe> layers;
    float volume_db = 0.0f;
    float length_s = 0.0f; ///< 0 = as long as the layers ring
    DelayRecipe delay;
    std::string same_as;   ///< plays another sound's render instead
};

struct InstrumentRecipe {
    std::string name;
    std::vector<LayerRecipe> layers;
};

/// A note of a track's pattern.
struct NoteEvent {
    int step = 0;        ///< start, in steps from the pattern's start
    int length = 1;      ///< steps
    float freq = 0.0f;   ///< Hz; 0 plays the instrument as written (drums)
    float gain_db = 0.0f;
};

struct TrackRecipe {
    std::string name;
    int instrument = -1; ///< index into MusicRecipe::instruments
    int steps_per_bar = 16;
    int pattern_steps = 0; ///< the pattern repeats every this many steps
    std::vector<NoteEvent> notes;
    float gain_db = 0.0f;
    float pan = 0.0f;
    int from_bar = 0;
    int to_bar = -1; ///< exclusive; below 0 means to the end
    DelayRecipe delay;
};

/// A music clip: tracks of patterns over a number of 4/4 bars, looping.
struct MusicRecipe {
    std::string name;
    float tempo = 100.0f; ///< beats per minute
    int bars = 8;
    int loop_from_bar = 0; ///< the loop jumps back here (bars before it are an intro)
    float volume_db = 0.0f;
    std::vector<InstrumentRecipe> instruments;
    std::vector<TrackRecipe> tracks;
    std::string same_as;   ///< another clip's render
    bool loop_only = false; ///< with same_as: that clip without its intro
};

} // namespace engine

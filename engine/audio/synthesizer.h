#pragma once
// Renders sound and music recipes into samples. Deterministic: the same
// recipe gives the same bits on every run (own noise, no std:: distributions).

#include "engine/audio/audio_sample.h"
#include "engine/audio/sound_recipe.h"

namespace engine {

class Synthesizer {
public:
    /// Bump whenever the same recipe text would render to other bits (a change
    /// here or in RecipeParser): stored renders of an older version are then
    /// made anew.
    static constexpr int VERSION = 1;

    explicit Synthesizer(int sample_rate = AUDIO_SAMPLE_RATE);

    /// Renders a sound effect. A recipe without layers gives a short silence.
    /// Safe to call from several threads at once; it never logs.
    AudioSample render_sound(const SoundRecipe& recipe) const;
    /// Renders a music clip as a looping sample; note tails and echoes past the
    /// end wrap into the loop so the seam is not heard.
    AudioSample render_music(const MusicRecipe& recipe) const;

    /// Longest sound effect rendered (seconds); longer recipes are cut.
    static constexpr float MAX_SOUND_S = 30.0f;
    /// Longest music clip rendered (seconds).
    static constexpr float MAX_CLIP_S = 120.0f;

private:
    int rate_;
};

} // namespace engine

#pragma once
// Reads sound and music recipes from text. One setting per line, `#` starts a
// comment (at the line start or after a space), indentation is only for the reader. A bad line logs a warning
// naming the file and line, and is skipped; the rest of the recipe is kept.
//
// Sound (content/audio/sfx/<ID>.txt):
//   volume -3              sound level in dB
//   length 0.5             cut the sound at this many seconds (default: when it has rung out)
//   delay 0.12 0.35 0.4    echo: time s, feedback 0..0.95, mix 0..1
//   same_as DAMAGE         use another sound's render
//   layer                  starts a voice; the lines below set it:
//     wave square 0.25     sine | square [duty] | saw | triangle | noise
//     freq 880 -> 440 0.1 [lin]   Hz or a note (A4, C#5, Bb3); optional sweep to a value in s
//     at 0.05              start time in s
//     adsr 0.01 0.2 0.3 0.1   attack s, decay s, sustain 0..1, release s
//     hold 0.3             time before the release starts (default attack + decay)
//     gain -6   pan -0.3   lowpass 3000 [-> 500]   highpass 200
//     vibrato 6 0.3        rate Hz, depth in semitones
//     fm 2.0 3 [-> 0]      modulator ratio, index (optionally swept)
//     drive 2              soft saturation
//     detune 8             cents; a second oscillator spread in stereo
//     repeat 3 0.08 1.5 -3 count, interval s, pitch ratio and gain dB per repeat
//     seed 7               noise seed
//
// Music (content/audio/music/<Clip>.txt):
//   tempo 96   bars 8   loop_from 2   volume -2
//   scale A3 minor         root note and mode for numbered notes
//   same_as Credits loop_only
//   instrument bass        then layer lines as above, written for the note A4
//   track bass_line
//     instrument bass   steps 8   octave -1   gain -4   pan 0.2   bars 2 8
//     delay 0.375 0.3 0.25
//     notes 1 - - 5 | 6 - 4 -     one step each: a note name or scale degree
//                                 (1 = root, 8 = octave up, 0 and below go down),
//                                 '-' holds, '.' rests, 'x' plays the instrument
//                                 as written, 'o' softly; '+' joins a chord (1+3+5);
//                                 '|' is ignored. The pattern repeats to fill the bars.

#include "engine/audio/sound_recipe.h"

#include <string_view>

namespace engine {

class RecipeParser {
public:
    /// `source` names the file in warnings, e.g. "sfx/COINS.txt".
    static SoundRecipe parse_sound(std::string_view text, std::string_view source);
    static MusicRecipe parse_music(std::string_view text, std::string_view source);

    /// Frequency of a note name such as "A4" or "C#3"; 0 when it is not one.
    static float note_frequency(std::string_view name);
};

} // namespace engine

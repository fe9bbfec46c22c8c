/*
 * Reads the text of sound and music recipes into recipe structs. A parse splits the text into
 * numbered lines of words and acts on the first word of each; bad input is reported with its
 * source and line, and the parse carries on, so the caller gets a recipe either way. Layer
 * settings go through one routine shared by sounds and instruments. Music takes two passes: lines
 * are gathered first, then note tokens become steps and frequencies, because a track's scale,
 * octave and instrument may be set after its notes.
 */
#include "engine/audio/recipe_parser.h"

#include "engine/core/line_reader.h"
#include "engine/core/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Upper bound in seconds for start, envelope, hold and sweep times and for a sound's `length`.
constexpr float MAX_TIME_S = 30.0f;
constexpr int MAX_PATTERN_STEPS = 4096;

struct Line {
    int number = 0;
    std::vector<std::string_view> words;
};

// The words are views rather than copies, so the recipe text has to stay alive while the lines,
// and for music the note tokens, are in use.
std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    text::LineReader reader(text);
    while (auto next = reader.next()) {
        std::string_view raw = *next;
        // '#' starts a comment at the line start or after a space, so F#3 stays a note.
        for (std::size_t h = 0; h < raw.size(); ++h) {
            if (raw[h] == '#' && (h == 0 || raw[h - 1] == ' ' || raw[h - 1] == '\t')) {
                raw = raw.substr(0, h);
                break;
            }
        }
        Line line;
        line.number = reader.line_number();
        std::size_t i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
            std::size_t start = i;
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') ++i;
            if (i > start) line.words.push_back(raw.substr(start, i - start));
        }
        // Blank and comment-only lines are dropped here, which is why the parsers can read
        // words[0] without a check.
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

class Reader {
public:
    Reader(std::string_view source) : source_(source) {}

    void warn(int line, const std::string& message) const {
        log_warning("Audio recipe " + std::string(source_) + ":" + std::to_string(line) + ": " + message);
    }

    // The whole word must be a number: `12x` stops the conversion at `x` and is refused.
    // from_chars accepts `inf` and `nan`, which the finite test turns away.
    std::optional<float> number(std::string_view w) const {
        float v = 0.0f;
        const char* first = w.data();
        const char* last = w.data() + w.size();
        // from_chars takes a minus sign but no plus, so a leading `+` is stepped over by hand.
        if (first != last && *first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || ptr != last || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    // A plain number is tried before a note name: `440` is taken as it stands, while `A4` fails as
    // a number and is looked up as a note, also giving 440.
    std::optional<float> freq(std::string_view w) const {
        if (auto v = number(w)) return *v;
        float f = RecipeParser::note_frequency(w);
        if (f > 0.0f) return f;
        return std::nullopt;
    }

    // Reads word `i` of the line as a number within [lo, hi]; warns otherwise.
    bool get(const Line& l, std::size_t i, float lo, float hi, float& out) const {
        if (i >= l.words.size()) {
            warn(l.number, "'" + std::string(l.words[0]) + "' needs more values");
            return false;
        }
        auto v = number(l.words[i]);
        if (!v || *v < lo || *v > hi) {
            warn(l.number, "'" + std::string(l.words[i]) + "' is not a number from " + fmt(lo) + " to " + fmt(hi));
            return false;
        }
        // `out` is written only after both checks. Callers rely on this when they pass a recipe
        // field directly: a bad line leaves the field's earlier value in place.
        out = *v;
        return true;
    }

    // Trims the six decimals of to_string for messages: `0.001000` becomes `0.001`, and
    // `30.000000` becomes `30.` and then `30`.
    static std::string fmt(float v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    std::string_view source_;
};

bool parse_delay(const Reader& r, const Line& l, DelayRecipe& d) {
    // Values are collected in a temporary, so a line with one bad value leaves the earlier delay
    // whole instead of half replaced.
    DelayRecipe n;
    if (!r.get(l, 1, 0.001f, 2.0f, n.time_s) || !r.get(l, 2, 0.0f, 0.95f, n.feedback) || !r.get(l, 3, 0.0f, 1.0f, n.mix))
        return false;
    d = n;
    return true;
}

bool parse_wave(std::string_view w, Waveform& out) {
    if (w == "sine") out = Waveform::SINE;
    else if (w == "square") out = Waveform::SQUARE;
    else if (w == "saw") out = Waveform::SAW;
    else if (w == "triangle") out = Waveform::TRIANGLE;
    else if (w == "noise") out = Waveform::NOISE;
    else return false;
    return true;
}

// Keep this list in step with the branches of parse_layer_line. A key with a branch but no entry
// here is reported as an unknown setting, and one listed without a branch is dropped with no
// warning.
bool is_layer_key(std::string_view k) {
    static constexpr std::string_view keys[] = {"wave", "freq", "at", "adsr", "hold", "gain", "pan", "lowpass", "highpass",
                                                "vibrato", "fm", "drive", "detune", "repeat", "seed"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

// Applies one layer line; false when the key is unknown (the caller warns).
void parse_layer_line(const Reader& r, const Line& l, LayerRecipe& layer) {
    const std::string_view key = l.words[0];
    const std::size_t n = l.words.size();
    if (key == "wave") {
        Waveform w;
        if (n < 2 || !parse_wave(l.words[1], w)) {
            r.warn(l.number, "unknown wave '" + std::string(n < 2 ? "" : l.words[1]) + "' (sine, square, saw, triangle, noise)");
            return;
        }
        layer.wave = w;
        if (n >= 3) {
            float duty = 0.5f;
            // The duty is optional. A bad one warns and keeps the old duty, but the new wave
            // stays.
            if (r.get(l, 2, 0.01f, 0.99f, duty)) layer.duty = duty;
        }
    } else if (key == "freq") {
        auto bad = [&](std::string_view w) { r.warn(l.number, "'" + std::string(w) + "' is not a frequency or note"); };
        if (n < 2) return r.warn(l.number, "'freq' needs a value");
        auto f0 = r.freq(l.words[1]);
        if (!f0 || *f0 < 1.0f || *f0 > 20000.0f) return bad(l.words[1]);
        // Works on a copy that is assigned at the end, so an early return changes nothing. Sweep
        // fields are reset first, so a later `freq` line fully replaces an earlier one. `freq 880
        // -> 220 0.2 lin` gives start 880, end 220, sweep_s 0.2 and a linear sweep; `freq 880`
        // gives 880 at both ends.
        LayerRecipe next = layer;
        next.freq_start = next.freq_end = *f0;
        next.freq_given = true;
        next.sweep_s = 0.0f;
        next.sweep_linear = false;
        std::size_t i = 2;
        if (i < n && l.words[i] == "->") {
            if (i + 1 >= n) return r.warn(l.number, "'->' needs a target frequency");
            auto f1 = r.freq(l.words[i + 1]);
            if (!f1 || *f1 < 1.0f || *f1 > 20000.0f) return bad(l.words[i + 1]);
            next.freq_end = *f1;
            i += 2;
            // After the target, a word other than `lin` must be the sweep time. If it is not, the
            // return skips the final assignment.
            if (i < n && l.words[i] != "lin") {
                float t = 0.0f;
                if (!r.get(l, i, 0.0f, MAX_TIME_S, t)) return;
                next.sweep_s = t;
                ++i;
            }
        }
        if (i < n && l.words[i] == "lin") {
            next.sweep_linear = true;
            ++i;
        }
        if (i < n) r.warn(l.number, "extra '" + std::string(l.words[i]) + "' ignored");
        layer = next;
    } else if (key == "at") {
        r.get(l, 1, 0.0f, MAX_TIME_S, layer.start_s);
    } else if (key == "adsr") {
        // The four envelope values are taken together or not at all, since a mix of old and new
        // stages would be neither envelope.
        float a, d, s, rel;
        if (r.get(l, 1, 0.0f, MAX_TIME_S, a) && r.get(l, 2, 0.0f, MAX_TIME_S, d) && r.get(l, 3, 0.0f, 1.0f, s) &&
            r.get(l, 4, 0.0f, MAX_TIME_S, rel)) {
            layer.attack_s = a;
            layer.decay_s = d;
            layer.sustain = s;
            layer.release_s = rel;
        }
    } else if (key == "hold") {
        r.get(l, 1, 0.0f, MAX_TIME_S, layer.hold_s);
    } else if (key == "gain") {
        r.get(l, 1, -80.0f, 24.0f, layer.gain_db);
    } else if (key == "pan") {
        r.get(l, 1, -1.0f, 1.0f, layer.pan);
    } else if (key == "lowpass") {
        float f0;
        if (!r.get(l, 1, 10.0f, 22000.0f, f0)) return;
        // Without `->` the end equals the start, so the cutoff stays constant; this also clears
        // the end value of an earlier sweep.
        float f1 = f0;
        if (n >= 4 && l.words[2] == "->" && !r.get(l, 3, 10.0f, 22000.0f, f1)) return;
        layer.lowpass_start = f0;
        layer.lowpass_end = f1;
    } else if (key == "highpass") {
        r.get(l, 1, 10.0f, 22000.0f, layer.highpass);
    } else if (key == "vibrato") {
        float rate, depth;
        if (r.get(l, 1, 0.0f, 50.0f, rate) && r.get(l, 2, 0.0f, 12.0f, depth)) {
            layer.vibrato_hz = rate;
            layer.vibrato_semitones = depth;
        }
    } else if (key == "fm") {
        float ratio, i0;
        if (!r.get(l, 1, 0.01f, 32.0f, ratio) || !r.get(l, 2, 0.0f, 50.0f, i0)) return;
        float i1 = i0;
        if (n >= 5 && l.words[3] == "->" && !r.get(l, 4, 0.0f, 50.0f, i1)) return;
        layer.fm_ratio = ratio;
        layer.fm_index_start = i0;
        layer.fm_index_end = i1;
    } else if (key == "drive") {
        r.get(l, 1, 0.0f, 50.0f, layer.drive);
    } else if (key == "detune") {
        r.get(l, 1, -100.0f, 100.0f, layer.detune_cents);
    } else if (key == "repeat") {
        float count, interval;
        if (!r.get(l, 1, 1.0f, 64.0f, count) || !r.get(l, 2, 0.0f, 5.0f, interval)) return;
        // The defaults are set on each line, so `repeat 3 0.1` after a longer `repeat` line puts
        // pitch back to 1 and gain to 0 dB. The count is truncated: 3.9 gives 3.
        float pitch = 1.0f, gain = 0.0f;
        if (n >= 4 && !r.get(l, 3, 0.1f, 10.0f, pitch)) return;
        if (n >= 5 && !r.get(l, 4, -40.0f, 12.0f, gain)) return;
        layer.repeat = int(count);
        layer.repeat_interval_s = interval;
        layer.repeat_pitch = pitch;
        layer.repeat_gain_db = gain;
    } else if (key == "seed") {
        float s;
        // The 1e9 limit keeps the value within 32 bits for the cast, which drops a fraction: 7.9
        // becomes 7.
        if (r.get(l, 1, 0.0f, 1e9f, s)) layer.seed = std::uint32_t(s);
    }
}

// --- Music notes ---------------------------------------------------------

struct Scale {
    float root = 220.0f; // A3
    std::vector<int> steps{0, 2, 3, 5, 7, 8, 10}; // natural minor
};

// Steps are semitones above the root, in rising order within one octave. Their count decides where
// degrees wrap: degree 8 is the octave in a seven-note mode, degree 6 in a pentatonic one. `steps`
// is untouched when the name is unknown.
bool parse_mode(std::string_view name, std::vector<int>& steps) {
    struct Mode { std::string_view name; std::vector<int> steps; };
    static const Mode modes[] = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},         {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},        {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}},        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"harmonic_minor", {0, 2, 3, 5, 7, 8, 11}}, {"pentatonic", {0, 2, 4, 7, 9}},
        {"minor_pentatonic", {0, 3, 5, 7, 10}},
    };
    for (const Mode& m : modes) {
        if (m.name == name) {
            steps = m.steps;
            return true;
        }
    }
    return false;
}

// Frequency of one chord member: a note name or a scale degree.
std::optional<float> pitch_of(std::string_view w, const Scale& scale, int octave) {
    float f = RecipeParser::note_frequency(w);
    if (f <= 0.0f) {
        int degree = 0;
        auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), degree);
        if (ec != std::errc() || ptr != w.data() + w.size() || degree < -40 || degree > 40) return std::nullopt;
        const int len = int(scale.steps.size());
        int index = degree - 1;
        // Degrees count from 1 and may run below the root. Integer division rounds towards zero,
        // so negative indexes need their own formula to round down and keep `pos` within 0..len-1.
        // In natural minor, degree 8 has index 7, oct 1, pos 0: 12 semitones up. Degree 0 has
        // index -1, oct -1, pos 6: -12 + 10, two semitones below the root.
        int oct = index >= 0 ? index / len : -((-index + len - 1) / len);
        int pos = index - oct * len;
        f = scale.root * std::pow(2.0f, float(oct * 12 + scale.steps[std::size_t(pos)]) / 12.0f);
    }
    // The octave shift applies to note names as well as degrees: `A3` in a track with octave 1
    // gives 440.
    return f * std::pow(2.0f, float(octave));
}

// Holds what a track says until the whole text is read. Tokens keep their line number so that a
// bad note found in the second pass can still be reported where it was written.
struct RawTrack {
    std::vector<std::pair<int, std::string_view>> tokens; // line, token
    std::string instrument;
    int instrument_line = 0;
    int octave = 0;
};

// Each token except `|` takes one step; a chord takes one step too. `1 - | . x` gives a note at
// step 0 with length 2, a rest at step 2 and a hit at step 3, so pattern_steps ends at 4.
void resolve_notes(const Reader& r, const RawTrack& raw, const Scale& scale, TrackRecipe& track) {
    int step = 0;
    // These are indexes because adding notes can move the vector's storage. There may be several,
    // as `-` lengthens every note of a chord.
    std::vector<std::size_t> open; // notes the next '-' extends
    for (auto [line, tok] : raw.tokens) {
        if (tok == "|") continue;
        if (step >= MAX_PATTERN_STEPS) {
            r.warn(line, "pattern longer than " + std::to_string(MAX_PATTERN_STEPS) + " steps, rest ignored");
            break;
        }
        if (tok == "-") {
            for (std::size_t i : open) track.notes[i].length += 1;
            ++step;
            continue;
        }
        // A new token ends the held notes, so a `-` after a rest or a refused token extends
        // nothing and only takes up a step.
        open.clear();
        if (tok == ".") {
            ++step;
            continue;
        }
        if (tok == "x" || tok == "o") {
            open.push_back(track.notes.size());
            // Unpitched hits store frequency 0, which no pitched note can have, since those are
            // kept within 1..20000.
            track.notes.push_back({step, 1, 0.0f, tok == "o" ? -8.0f : 0.0f});
            ++step;
            continue;
        }
        std::vector<float> chord;
        bool ok = true;
        std::size_t p = 0;
        // `<=` lets a trailing `+` be seen: `1+` leaves an empty last member, which fails as a
        // pitch. The members are gathered in `chord` first, so one bad member drops the whole
        // chord and not just itself.
        while (p <= tok.size()) {
            std::size_t e = tok.find('+', p);
            if (e == std::string_view::npos) e = tok.size();
            auto f = pitch_of(tok.substr(p, e - p), scale, raw.octave);
            if (!f || *f < 1.0f || *f > 20000.0f) {
                ok = false;
                break;
            }
            chord.push_back(*f);
            p = e + 1;
        }
        if (!ok) {
            r.warn(line, "'" + std::string(tok) + "' is not a note, degree, '-', '.', 'x' or 'o'; rest used");
        } else {
            for (float f : chord) {
                open.push_back(track.notes.size());
                track.notes.push_back({step, 1, f, 0.0f});
            }
        }
        // Reached by refused tokens as well, so the notes after a mistake keep their place in the
        // bar.
        ++step;
    }
    track.pattern_steps = step;
}

} // namespace

// Returns 0 when the name is not a note, which callers use to try another reading. Only capital
// letters count, and octaves start at C. `A4` gives 12 * 5 + 9 = 69, hence 440; `Bb3` gives 12 * 4
// + 10 = 58, about 233.08. `Cb4` gives 59, the same pitch as `B3`.
float RecipeParser::note_frequency(std::string_view name) {
    if (name.size() < 2) return 0.0f;
    static constexpr int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semi = semis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    int octave = 0;
    auto [ptr, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    if (i >= name.size() || ec != std::errc() || ptr != name.data() + name.size() || octave < -1 || octave > 9) return 0.0f;
    int midi = 12 * (octave + 1) + semi;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

SoundRecipe RecipeParser::parse_sound(std::string_view text, std::string_view source) {
    Reader r(source);
    SoundRecipe recipe;
    // Points into recipe.layers, whose storage can move when a layer is added, so it is taken
    // again from back() after each addition.
    LayerRecipe* layer = nullptr;
    for (const Line& l : split_lines(text)) {
        const std::string_view key = l.words[0];
        if (key == "layer") {
            if (recipe.layers.size() >= 64) {
                r.warn(l.number, "more than 64 layers, the rest are ignored");
                layer = nullptr;
                continue;
            }
            recipe.layers.emplace_back();
            layer = &recipe.layers.back();
        } else if (key == "volume") {
            r.get(l, 1, -80.0f, 24.0f, recipe.volume_db);
        } else if (key == "length") {
            r.get(l, 1, 0.001f, MAX_TIME_S, recipe.length_s);
        } else if (key == "delay") {
            parse_delay(r, l, recipe.delay);
        } else if (key == "same_as") {
            if (l.words.size() < 2) r.warn(l.number, "'same_as' needs a sound name");
            else recipe.same_as = std::string(l.words[1]);
        } else if (is_layer_key(key)) {
            // A simple sound can leave out the `layer` line: its first layer setting opens one.
            if (!layer) {
                recipe.layers.emplace_back();
                layer = &recipe.layers.back();
            }
            parse_layer_line(r, l, *layer);
        } else {
            r.warn(l.number, "unknown setting '" + std::string(key) + "'");
        }
    }
    return recipe;
}

MusicRecipe RecipeParser::parse_music(std::string_view text, std::string_view source) {
    Reader r(source);
    MusicRecipe recipe;
    Scale scale;
    std::vector<RawTrack> raw_tracks;
    // The section decides what a shared key means: `gain` and `pan` set the track inside a track
    // but a layer inside an instrument, and `bars` is the clip length at the top but a bar range
    // in a track. Once a track has begun the section stays TRACK, so instruments must be defined
    // before the first track.
    enum class Section { TOP, INSTRUMENT, TRACK } section = Section::TOP;
    LayerRecipe* layer = nullptr;

    for (const Line& l : split_lines(text)) {
        const std::string_view key = l.words[0];
        const std::size_t n = l.words.size();
        if (key == "instrument" && section != Section::TRACK) {
            if (n < 2) {
                r.warn(l.number, "'instrument' needs a name");
                continue;
            }
            recipe.instruments.push_back({std::string(l.words[1]), {}});
            section = Section::INSTRUMENT;
            // The old pointer belongs to the previous instrument. Clearing it makes the next layer
            // setting open a layer in the new one.
            layer = nullptr;
        } else if (key == "track") {
            recipe.tracks.push_back({});
            recipe.tracks.back().name = n >= 2 ? std::string(l.words[1]) : std::string();
            // Pushed together with recipe.tracks, because the second pass pairs the two lists by
            // index.
            raw_tracks.push_back({});
            section = Section::TRACK;
            layer = nullptr;
        } else if (section == Section::TRACK && key == "instrument") {
            if (n < 2) r.warn(l.number, "'instrument' needs a name");
            else {
                raw_tracks.back().instrument = std::string(l.words[1]);
                raw_tracks.back().instrument_line = l.number;
            }
        } else if (section == Section::TRACK && key == "notes") {
            // Tokens are appended, so several `notes` lines in a track form one long pattern.
            for (std::size_t i = 1; i < n; ++i) raw_tracks.back().tokens.push_back({l.number, l.words[i]});
        } else if (section == Section::TRACK && key == "steps") {
            float s;
            if (r.get(l, 1, 1.0f, 64.0f, s)) recipe.tracks.back().steps_per_bar = int(s);
        } else if (section == Section::TRACK && key == "octave") {
            float o;
            // The cast cuts towards zero, so -1.5 becomes -1.
            if (r.get(l, 1, -4.0f, 4.0f, o)) raw_tracks.back().octave = int(o);
        } else if (section == Section::TRACK && key == "gain") {
            r.get(l, 1, -80.0f, 24.0f, recipe.tracks.back().gain_db);
        } else if (section == Section::TRACK && key == "pan") {
            r.get(l, 1, -1.0f, 1.0f, recipe.tracks.back().pan);
        } else if (section == Section::TRACK && key == "bars") {
            // `to` stays -1 when only a start is given. Both numbers are read before either is
            // stored, so a bad end keeps the old range.
            float from, to = -1.0f;
            if (!r.get(l, 1, 0.0f, 256.0f, from)) continue;
            if (n >= 3 && !r.get(l, 2, 1.0f, 256.0f, to)) continue;
            recipe.tracks.back().from_bar = int(from);
            recipe.tracks.back().to_bar = int(to);
        } else if (section == Section::TRACK && key == "delay") {
            parse_delay(r, l, recipe.tracks.back().delay);
        } else if (section == Section::INSTRUMENT && key == "layer") {
            recipe.instruments.back().layers.emplace_back();
            layer = &recipe.instruments.back().layers.back();
        } else if (section == Section::INSTRUMENT && is_layer_key(key)) {
            if (!layer) {
                recipe.instruments.back().layers.emplace_back();
                layer = &recipe.instruments.back().layers.back();
            }
            parse_layer_line(r, l, *layer);
        } else if (key == "tempo") {
            // `tempo`, `loop_from`, `volume`, `scale` and `same_as` test no section, so they act
            // on the whole clip even when written inside a track.
            r.get(l, 1, 20.0f, 400.0f, recipe.tempo);
        } else if (key == "bars" && section == Section::TOP) {
            float b;
            if (r.get(l, 1, 1.0f, 256.0f, b)) recipe.bars = int(b);
        } else if (key == "loop_from") {
            float b;
            if (r.get(l, 1, 0.0f, 255.0f, b)) recipe.loop_from_bar = int(b);
        } else if (key == "volume") {
            r.get(l, 1, -80.0f, 24.0f, recipe.volume_db);
        } else if (key == "scale") {
            float root = n >= 2 ? note_frequency(l.words[1]) : 0.0f;
            std::vector<int> steps;
            // Root and mode are both checked before the scale changes. The root's octave matters,
            // as degree 1 sounds exactly there: `scale D4 dorian` puts it at about 293.66.
            if (n < 3 || root <= 0.0f || !parse_mode(l.words[2], steps)) {
                r.warn(l.number, "'scale' needs a root note and a mode (major, minor, dorian, phrygian, lydian, "
                                 "mixolydian, harmonic_minor, pentatonic, minor_pentatonic)");
                continue;
            }
            scale.root = root;
            scale.steps = steps;
        } else if (key == "same_as") {
            if (n < 2) r.warn(l.number, "'same_as' needs a clip name");
            else {
                recipe.same_as = std::string(l.words[1]);
                recipe.loop_only = n >= 3 && l.words[2] == "loop_only";
            }
        } else {
            r.warn(l.number, "unknown setting '" + std::string(key) + "'");
        }
    }

    if (recipe.loop_from_bar >= recipe.bars) {
        r.warn(0, "loop_from is past the last bar, the whole clip loops");
        recipe.loop_from_bar = 0;
    }
    for (std::size_t t = 0; t < recipe.tracks.size(); ++t) {
        TrackRecipe& track = recipe.tracks[t];
        const RawTrack& raw = raw_tracks[t];
        // The search does not stop at a match, so when two instruments share a name the later one
        // is used.
        for (std::size_t i = 0; i < recipe.instruments.size(); ++i)
            if (recipe.instruments[i].name == raw.instrument) track.instrument = int(i);
        if (track.instrument < 0)
            r.warn(raw.instrument_line, "track '" + track.name + "' has no known instrument '" + raw.instrument + "', it stays silent");
        // Runs for a track without an instrument too, so its notes are still checked and its
        // pattern_steps set. `scale` holds the last valid `scale` line by now, and it applies to
        // every track, including those written above it.
        resolve_notes(r, raw, scale, track);
    }
    return recipe;
}

} // namespace engine

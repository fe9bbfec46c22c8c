#include "engine/audio/synthesizer.h"

#include "engine/audio/decibels.h"
#include "engine/audio/noise_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace engine {
namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr std::size_t PITCH_STEP = 16;

// Table sine: std::sin per sample is the bulk of the render time.
class SineTable {
public:
    static constexpr int SIZE = 4096;
    SineTable() {
        for (int i = 0; i <= SIZE; ++i) table_[std::size_t(i)] = std::sin(TAU * float(i) / SIZE);
    }
    // `phase` in cycles, any value.
    float operator()(float phase) const {
        float p = phase - std::floor(phase);
        float x = p * SIZE;
        int i = int(x);
        if (i >= SIZE) i = SIZE - 1;
        float t = x - float(i);
        return table_[std::size_t(i)] + (table_[std::size_t(i) + 1] - table_[std::size_t(i)]) * t;
    }

private:
    std::array<float, SIZE + 1> table_{};
};

const SineTable SINE;
const SineTable& sine() { return SINE; }

// Band-limiting correction at a saw or square edge (polyBLEP).
float blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

struct Osc {
    float phase = 0.0f;
    float held = 0.0f; // sample-and-hold noise value

    float next(const LayerRecipe& l, float freq, float fm, NoiseGenerator& noise, float rate) {
        float dt = std::min(freq / rate, 0.5f);
        float p = phase;
        if (fm != 0.0f) {
            p += fm;
            p -= std::floor(p);
        }
        float v = 0.0f;
        switch (l.wave) {
        case Waveform::SINE: v = sine()(p); break;
        case Waveform::TRIANGLE: v = 1.0f - 4.0f * std::fabs(p - 0.5f); break;
        case Waveform::SAW: v = 2.0f * p - 1.0f - blep(p, dt); break;
        case Waveform::SQUARE: {
            v = p < l.duty ? 1.0f : -1.0f;
            v += blep(p, dt);
            float q = p - l.duty;
            if (q < 0.0f) q += 1.0f;
            v -= blep(q, dt);
            break;
        }
        case Waveform::NOISE:
            if (!l.freq_given) v = noise.next_bipolar();
            else {
                if (phase + dt >= 1.0f || held == 0.0f) held = noise.next_bipolar();
                v = held;
            }
            break;
        }
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        return v;
    }
};

float envelope(const LayerRecipe& l, float t, float gate) {
    auto level_before_release = [&](float u) {
        if (u < l.attack_s) return l.attack_s > 0.0f ? u / l.attack_s : 1.0f;
        u -= l.attack_s;
        if (u < l.decay_s) {
            float k = 1.0f - u / l.decay_s;
            return l.sustain + (1.0f - l.sustain) * k * k;
        }
        return l.sustain;
    };
    if (t < gate) return level_before_release(t);
    float from = level_before_release(gate);
    float u = t - gate;
    if (u >= l.release_s) return 0.0f;
    float k = 1.0f - u / l.release_s;
    return from * k * k;
}

float gate_of(const LayerRecipe& l) { return l.hold_s >= 0.0f ? l.hold_s : l.attack_s + l.decay_s; }

float one_pole_coef(float cutoff, float rate) {
    return 1.0f - std::exp(-TAU * std::min(cutoff, rate * 0.49f) / rate);
}

// Adds one layer into interleaved stereo `out` (frames long) from frame `offset`.
// `ratio` moves its pitch, `gate` replaces its hold when 0 or more.
void render_layer(const LayerRecipe& l, float ratio, float gate_override, float gain_db, std::uint32_t seed,
                  std::vector<float>& out, std::size_t offset, float rate) {
    const float gate = gate_override >= 0.0f ? gate_override : gate_of(l);
    const float dur = gate + l.release_s;
    const std::size_t frames_out = out.size() / 2;
    const float pan_l = l.pan > 0.0f ? 1.0f - l.pan : 1.0f;
    const float pan_r = l.pan < 0.0f ? 1.0f + l.pan : 1.0f;
    const float detune = l.detune_cents != 0.0f ? std::pow(2.0f, l.detune_cents / 1200.0f) : 1.0f;

    for (int rep = 0; rep < std::max(l.repeat, 1); ++rep) {
        const float rep_ratio = ratio * std::pow(l.repeat_pitch, float(rep));
        const float gain = db_to_gain(gain_db + l.gain_db + l.repeat_gain_db * float(rep));
        const std::size_t start = offset + std::size_t((l.start_s + l.repeat_interval_s * float(rep)) * rate);
        const std::size_t count = std::size_t(dur * rate) + 1;
        if (start >= frames_out || gain <= 0.0f) continue;
        const std::size_t end = std::min(frames_out, start + count);

        NoiseGenerator noise(seed * 2654435761u + std::uint32_t(rep) * 40503u + 1u);
        Osc a, b;
        float mod_phase = 0.0f;
        float lp_l = 0.0f, lp_r = 0.0f, hp_l = 0.0f, hp_r = 0.0f;
        const float hp_coef = l.highpass > 0.0f ? one_pole_coef(l.highpass, rate) : 0.0f;
        const float sweep_t = l.sweep_s > 0.0f ? l.sweep_s : dur;
        const float drive_norm = l.drive > 0.0f ? 1.0f / std::tanh(1.0f + l.drive) : 1.0f;
        float lp_coef = 0.0f;
        auto pitch_at = [&](float t) {
            float s = std::min(t / std::max(sweep_t, 1e-6f), 1.0f);
            float f;
            if (l.freq_start == l.freq_end) f = l.freq_start;
            else if (l.sweep_linear) f = l.freq_start + (l.freq_end - l.freq_start) * s;
            else f = l.freq_start * std::pow(l.freq_end / l.freq_start, s);
            f *= rep_ratio;
            if (l.vibrato_hz > 0.0f) f *= std::exp2(l.vibrato_semitones * sine()(l.vibrato_hz * t) / 12.0f);
            return f;
        };
        float f_now = 0.0f, f_slope = 0.0f;
        for (std::size_t i = start; i < end; ++i) {
            const float t = float(i - start) / rate;
            // Pitch is worked out every few frames and interpolated between:
            // pow and exp2 per frame were most of the render time.
            if (((i - start) % PITCH_STEP) == 0) {
                f_now = pitch_at(t);
                f_slope = (pitch_at(t + float(PITCH_STEP) / rate) - f_now) / float(PITCH_STEP);
            } else {
                f_now += f_slope;
            }
            const float f = f_now;
            float fm = 0.0f;
            if (l.fm_ratio > 0.0f) {
                float u = std::min(t / std::max(dur, 1e-6f), 1.0f);
                float index = l.fm_index_start + (l.fm_index_end - l.fm_index_start) * u;
                fm = index * sine()(mod_phase) / TAU;
                mod_phase += f * l.fm_ratio / rate;
                mod_phase -= std::floor(mod_phase);
            }
            float v1 = a.next(l, f, fm, noise, rate);
            float vl = v1, vr = v1;
            if (detune != 1.0f) {
                float v2 = b.next(l, f * detune, fm, noise, rate);
                vl = 0.6f * v1 + 0.4f * v2;
                vr = 0.4f * v1 + 0.6f * v2;
            }
            if (l.lowpass_start > 0.0f) {
                if (((i - start) & 31) == 0) {
                    float u = std::min(t / std::max(dur, 1e-6f), 1.0f);
                    float fc = l.lowpass_start * std::pow(l.lowpass_end / l.lowpass_start, u);
                    lp_coef = one_pole_coef(fc, rate);
                }
                lp_l += lp_coef * (vl - lp_l);
                lp_r += lp_coef * (vr - lp_r);
                vl = lp_l;
                vr = lp_r;
            }
            if (hp_coef > 0.0f) {
                hp_l += hp_coef * (vl - hp_l);
                hp_r += hp_coef * (vr - hp_r);
                vl -= hp_l;
                vr -= hp_r;
            }
            if (l.drive > 0.0f) {
                vl = std::tanh(vl * (1.0f + l.drive)) * drive_norm;
                vr = std::tanh(vr * (1.0f + l.drive)) * drive_norm;
            }
            const float env = envelope(l, t, gate) * gain;
            out[i * 2] += vl * env * pan_l;
            out[i * 2 + 1] += vr * env * pan_r;
        }
    }
}

float layer_end_s(const LayerRecipe& l, float gate_override = -1.0f) {
    float gate = gate_override >= 0.0f ? gate_override : gate_of(l);
    return l.start_s + l.repeat_interval_s * float(std::max(l.repeat, 1) - 1) + gate + l.release_s;
}

float delay_tail_s(const DelayRecipe& d) {
    if (d.time_s <= 0.0f || d.mix <= 0.0f) return 0.0f;
    // Echoes until they fall below about -50 dB.
    float repeats = d.feedback > 0.01f ? std::log(0.003f) / std::log(d.feedback) : 1.0f;
    return std::min(d.time_s * (repeats + 1.0f), 4.0f);
}

void apply_delay(const DelayRecipe& d, std::vector<float>& buf, float rate) {
    if (d.time_s <= 0.0f || d.mix <= 0.0f) return;
    const std::size_t frames = buf.size() / 2;
    const std::size_t lag = std::max<std::size_t>(1, std::size_t(d.time_s * rate));
    // The echo of frame i is frame i - lag plus the fed-back echo of that
    // frame. Both are kept for the last `lag` frames only (rings), so the
    // echo works in place without a second buffer as long as the sound.
    std::vector<float> dry(std::min(lag, frames) * 2, 0.0f);
    std::vector<float> echo(dry.size(), 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t r = (i % lag) * 2;
        for (std::size_t c = 0; c < 2; ++c) {
            float line = 0.0f;
            if (i >= lag) line = dry[r + c] + d.feedback * echo[r + c]; // values of frame i - lag
            dry[r + c] = buf[i * 2 + c];
            echo[r + c] = line;
            buf[i * 2 + c] += d.mix * line;
        }
    }
}

// One-pole DC blocker (about 20 Hz), per channel. Asymmetric waves, sweeps and
// drive leave an offset that speakers only push against and that clicks at a
// sound's start and end.
struct DcBlocker {
    float r = 0.997f;
    float x1[2] = {0, 0}, y1[2] = {0, 0};
    explicit DcBlocker(float rate) : r(std::exp(-TAU * 20.0f / rate)) {}
    void process(std::vector<float>& stereo, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            for (int c = 0; c < 2; ++c) stereo[i * 2 + std::size_t(c)] = step(c, stereo[i * 2 + std::size_t(c)]);
    }
    // Runs over the frames for the state they leave, writing nothing.
    void run(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            for (int c = 0; c < 2; ++c) step(c, stereo[i * 2 + std::size_t(c)]);
    }
    float step(int c, float v) {
        float y = v - x1[c] + r * y1[c];
        x1[c] = v;
        y1[c] = y;
        return y;
    }
};

} // namespace

Synthesizer::Synthesizer(int sample_rate) : rate_(sample_rate > 0 ? sample_rate : AUDIO_SAMPLE_RATE) {}

AudioSample Synthesizer::render_sound(const SoundRecipe& recipe) const {
    AudioSample out;
    out.sample_rate = rate_;
    const float rate = float(rate_);
    float length = 0.0f;
    for (const LayerRecipe& l : recipe.layers) length = std::max(length, layer_end_s(l));
    length += delay_tail_s(recipe.delay);
    if (recipe.length_s > 0.0f) length = std::min(length, recipe.length_s);
    if (recipe.layers.empty() || length <= 0.0f) length = 0.05f;
    length = std::min(length, MAX_SOUND_S);
    out.data.assign(std::size_t(length * rate) * 2, 0.0f);

    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const LayerRecipe& l = recipe.layers[i];
        std::uint32_t seed = l.seed ? l.seed : std::uint32_t(i + 1) * 7919u;
        render_layer(l, 1.0f, -1.0f, 0.0f, seed, out.data, 0, rate);
    }
    apply_delay(recipe.delay, out.data, rate);
    const float vol = db_to_gain(recipe.volume_db);
    for (float& v : out.data) v *= vol;
    const std::size_t frames = out.frame_count();
    DcBlocker(rate).process(out.data, 0, frames);
    // A short fade at a cut keeps the end from clicking.
    const std::size_t fade = std::min<std::size_t>(frames, std::size_t(0.004f * rate));
    for (std::size_t k = 0; k < fade; ++k) {
        float g = float(k) / float(std::max<std::size_t>(fade, 1));
        out.data[(frames - 1 - k) * 2] *= g;
        out.data[(frames - 1 - k) * 2 + 1] *= g;
    }
    return out;
}

AudioSample Synthesizer::render_music(const MusicRecipe& recipe) const {
    AudioSample out;
    out.sample_rate = rate_;
    out.loops = true;
    const float rate = float(rate_);
    const float bar_s = 240.0f / recipe.tempo;
    const int bars = std::clamp(recipe.bars, 1, int(MAX_CLIP_S / bar_s) > 0 ? int(MAX_CLIP_S / bar_s) : 1);
    const std::size_t frames = std::size_t(double(bars) * bar_s * rate);
    const std::size_t loop_start = std::size_t(double(std::clamp(recipe.loop_from_bar, 0, bars - 1)) * bar_s * rate);
    out.loop_start = loop_start;
    out.data.assign(frames * 2, 0.0f);
    const std::size_t loop_len = frames - loop_start;

    // Adds `src` (stereo) at `at`, wrapping whatever runs past the end into the loop.
    auto add_wrapped = [&](std::vector<float>& dst, const std::vector<float>& src, std::size_t at, float gl, float gr) {
        const std::size_t n = src.size() / 2;
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t i = at + k;
            if (i >= frames) i = loop_start + (i - frames) % loop_len;
            dst[i * 2] += src[k * 2] * gl;
            dst[i * 2 + 1] += src[k * 2 + 1] * gr;
        }
    };

    // The same note of the same instrument sounds the same each time: render it
    // once, keep it while later uses remain, and drop it after its last use so a
    // clip never holds every note at once.
    using Key = std::tuple<int, float, int, float>; // instrument, Hz, gate frames, gain
    struct Event { Key key; std::size_t at; float gate; };
    std::vector<std::vector<Event>> events(recipe.tracks.size());
    std::map<Key, int> uses;
    for (std::size_t t = 0; t < recipe.tracks.size(); ++t) {
        const TrackRecipe& track = recipe.tracks[t];
        if (track.instrument < 0 || std::size_t(track.instrument) >= recipe.instruments.size() ||
            track.pattern_steps <= 0 || track.notes.empty())
            continue;
        const float step_s = bar_s / float(track.steps_per_bar);
        const int first_bar = std::clamp(track.from_bar, 0, bars);
        const int last_bar = track.to_bar < 0 ? bars : std::clamp(track.to_bar, first_bar, bars);
        const int total_steps = (last_bar - first_bar) * track.steps_per_bar;
        for (int base = 0; base < total_steps; base += track.pattern_steps) {
            for (const NoteEvent& ev : track.notes) {
                const int step = base + ev.step;
                if (step >= total_steps) continue;
                const float gate = float(ev.length) * step_s;
                Key key{track.instrument, ev.freq, int(gate * rate), ev.gain_db};
                const std::size_t at = std::size_t((double(first_bar) * bar_s + double(step) * step_s) * rate);
                events[t].push_back({key, at, gate});
                ++uses[key];
            }
        }
    }

    std::map<Key, std::vector<float>> cache;
    std::vector<float> scratch;
    std::vector<float> track_buf;
    for (std::size_t t = 0; t < recipe.tracks.size(); ++t) {
        if (events[t].empty()) continue;
        const TrackRecipe& track = recipe.tracks[t];
        const InstrumentRecipe& inst = recipe.instruments[std::size_t(track.instrument)];
        const float g = db_to_gain(track.gain_db + recipe.volume_db);
        const float gl = g * (track.pan > 0.0f ? 1.0f - track.pan : 1.0f);
        const float gr = g * (track.pan < 0.0f ? 1.0f + track.pan : 1.0f);
        // Only a track with an echo needs a buffer of its own.
        const bool echo = track.delay.time_s > 0.0f && track.delay.mix > 0.0f;
        // Room for the echo's tail from the start: growing the buffer later
        // would hold two copies of the track at once.
        const std::size_t tail = echo ? std::size_t(delay_tail_s(track.delay) * rate) : 0;
        if (echo) {
            track_buf.reserve((frames + tail) * 2);
            track_buf.assign(frames * 2, 0.0f);
        }
        std::vector<float>& dest = echo ? track_buf : out.data;

        for (const Event& ev : events[t]) {
            int& left = uses[ev.key];
            auto it = cache.find(ev.key);
            const std::vector<float>* note = it != cache.end() ? &it->second : nullptr;
            if (!note) {
                const float freq = std::get<1>(ev.key);
                float end = 0.0f;
                for (const LayerRecipe& l : inst.layers) end = std::max(end, layer_end_s(l, ev.gate));
                std::vector<float>& buf = left > 1 ? cache[ev.key] : scratch;
                buf.assign(std::size_t(std::min(end, MAX_SOUND_S) * rate + 1) * 2, 0.0f);
                const float ratio = freq > 0.0f ? freq / 440.0f : 1.0f;
                for (std::size_t li = 0; li < inst.layers.size(); ++li) {
                    const LayerRecipe& l = inst.layers[li];
                    std::uint32_t seed = l.seed ? l.seed : std::uint32_t(track.instrument * 131 + int(li) + 1) * 7919u;
                    render_layer(l, ratio, ev.gate, std::get<3>(ev.key), seed, buf, 0, rate);
                }
                note = &buf;
            }
            add_wrapped(dest, *note, ev.at, echo ? 1.0f : gl, echo ? 1.0f : gr);
            if (--left <= 0) cache.erase(ev.key);
        }

        if (echo) {
            // Echo over the loop continued by a tail of its own repeat: the
            // tail holds the loop's start as it sounds on a repeat, with the
            // echoes of the loop's end in it; that is used for the start.
            track_buf.resize((frames + tail) * 2, 0.0f);
            for (std::size_t k = 0; k < tail && loop_len > 0; ++k) {
                std::size_t src = loop_start + k % loop_len;
                track_buf[(frames + k) * 2] = track_buf[src * 2];
                track_buf[(frames + k) * 2 + 1] = track_buf[src * 2 + 1];
            }
            apply_delay(track.delay, track_buf, rate);
            for (std::size_t k = 0; k < std::min(tail, loop_len); ++k) {
                track_buf[(loop_start + k) * 2] = track_buf[(frames + k) * 2];
                track_buf[(loop_start + k) * 2 + 1] = track_buf[(frames + k) * 2 + 1];
            }
            for (std::size_t i = 0; i < frames; ++i) {
                out.data[i * 2] += track_buf[i * 2] * gl;
                out.data[i * 2 + 1] += track_buf[i * 2 + 1] * gr;
            }
        }
    }
    // The blocker runs over the loop twice, keeping the second pass: the loop
    // then starts in the state its own end leaves, so the seam stays whole.
    // The first pass only finds that state; the intro is blocked from rest.
    DcBlocker at_end(rate);
    at_end.run(out.data, 0, frames);
    DcBlocker(rate).process(out.data, 0, loop_start);
    at_end.process(out.data, loop_start, frames);
    return out;
}

} // namespace engine

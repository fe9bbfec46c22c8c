#pragma once
// A sound held in memory. The synthesizer renders interleaved stereo float
// frames (`data`); a sound that is kept for playing is stored as 16-bit
// frames (`pcm`), one channel when both sides are the same, which takes a
// quarter of the memory for mono sounds and half for stereo ones. The mixer
// plays either form.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr int AUDIO_SAMPLE_RATE = 44100;

struct AudioSample {
    /// Render form: interleaved left/right values, nominally within -1..1.
    std::vector<float> data;
    /// Stored form: 16-bit values, `channels` interleaved; used when `data` is empty.
    std::vector<std::int16_t> pcm;
    int channels = 2;
    int sample_rate = AUDIO_SAMPLE_RATE;
    /// Looping samples (music clips) jump back to this frame at their end.
    bool loops = false;
    std::size_t loop_start = 0;

    /// True when the sound is held as 16-bit frames.
    bool is_pcm() const { return data.empty() && !pcm.empty(); }
    std::size_t frame_count() const {
        if (!data.empty()) return data.size() / 2;
        return channels > 0 ? pcm.size() / std::size_t(channels) : 0;
    }
    double duration_seconds() const {
        return sample_rate > 0 ? double(frame_count()) / sample_rate : 0.0;
    }
    /// Value of one channel (0 left, 1 right) of a frame, in -1..1, whichever form is held.
    float value(std::size_t frame, int channel) const {
        if (!data.empty()) return data[frame * 2 + std::size_t(channel)];
        const std::size_t c = channels > 1 ? std::size_t(channel) : 0;
        return float(pcm[frame * std::size_t(channels) + c]) * (1.0f / 32767.0f);
    }
    /// Largest absolute value over both channels.
    float peak() const;
    /// Root mean square over both channels.
    float rms() const;
    /// Turns the render form into the stored form: values rounded to 16 bits
    /// (clamped to full scale), one channel when left and right are identical
    /// throughout. The float frames are freed. Does nothing on an empty or
    /// already stored sound.
    void to_pcm16();
};

} // namespace engine

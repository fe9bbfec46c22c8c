#pragma once
// A sound held in memory: interleaved stereo float frames.

#include <cstddef>
#include <vector>

namespace engine {

inline constexpr int AUDIO_SAMPLE_RATE = 44100;

struct AudioSample {
    /// Interleaved left/right values, nominally within -1..1.
    std::vector<float> data;
    int sample_rate = AUDIO_SAMPLE_RATE;
    /// Looping samples (music clips) jump back to this frame at their end.
    bool loops = false;
    std::size_t loop_start = 0;

    std::size_t frame_count() const { return data.size() / 2; }
    double duration_seconds() const {
        return sample_rate > 0 ? double(frame_count()) / sample_rate : 0.0;
    }
    /// Largest absolute value over both channels.
    float peak() const;
    /// Root mean square over both channels.
    float rms() const;
};

} // namespace engine

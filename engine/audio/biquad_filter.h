#pragma once
// Second-order filter for bus effects (the music high-pass, for one).

namespace engine {

enum class FilterKind { LOW_PASS, HIGH_PASS };

class BiquadFilter {
public:
    /// `resonance` is the filter's Q; 0.5 gives a gentle slope without a peak.
    BiquadFilter(FilterKind kind, float cutoff_hz, float resonance, int sample_rate);

    FilterKind kind() const { return kind_; }
    float cutoff_hz() const { return cutoff_hz_; }
    float resonance() const { return resonance_; }

    /// Filters interleaved stereo frames in place.
    void process(float* stereo, int frames);

private:
    FilterKind kind_;
    float cutoff_hz_;
    float resonance_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_[2] = {0, 0}, x2_[2] = {0, 0}, y1_[2] = {0, 0}, y2_[2] = {0, 0};
};

} // namespace engine

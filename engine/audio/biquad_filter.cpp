/*
 * Turns a filter kind, cutoff and Q into coefficients once, already divided by a0, then runs them
 * over interleaved stereo. Each channel keeps its last two inputs and outputs between calls, so
 * consecutive blocks join without a seam.
 */
#include "engine/audio/biquad_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

BiquadFilter::BiquadFilter(FilterKind kind, float cutoff_hz, float resonance, int sample_rate)
    : kind_(kind), cutoff_hz_(cutoff_hz), resonance_(resonance) {
    const float rate = float(std::max(sample_rate, 1));
    // Keeps the cutoff below half the sample rate: at 48000 Hz, a request for 30000 is computed as
    // 21600, while cutoff_hz() still reports 30000.
    const float f = std::clamp(cutoff_hz, 10.0f, rate * 0.45f);
    const float q = std::max(resonance, 0.05f);
    const float w = 2.0f * std::numbers::pi_v<float> * f / rate;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    if (kind == FilterKind::LOW_PASS) {
        b0_ = (1.0f - cw) * 0.5f / a0;
        b1_ = (1.0f - cw) / a0;
        b2_ = b0_;
    } else {
        b0_ = (1.0f + cw) * 0.5f / a0;
        b1_ = -(1.0f + cw) / a0;
        b2_ = b0_;
    }
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
}

void BiquadFilter::process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            float x = stereo[i * 2 + c];
            float y = b0_ * x + b1_ * x1_[c] + b2_ * x2_[c] - a1_ * y1_[c] - a2_ * y2_[c];
            x2_[c] = x1_[c];
            x1_[c] = x;
            y2_[c] = y1_[c];
            y1_[c] = y;
            stereo[i * 2 + c] = y;
        }
    }
}

} // namespace engine

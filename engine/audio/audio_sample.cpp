/*
 * Measures a sound's level in whichever form it is held and converts float frames to 16-bit ones.
 */
#include "engine/audio/audio_sample.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioSample::peak() const {
    float p = 0.0f;
    for (float v : data) p = std::max(p, std::fabs(v));
    if (data.empty()) {
        int q = 0;
        // Widening to int first matters for -32768, whose absolute value does not fit 16 bits.
        for (std::int16_t v : pcm) q = std::max(q, std::abs(int(v)));
        p = float(q) / 32767.0f;
    }
    return p;
}

float AudioSample::rms() const {
    double sum = 0.0;
    if (!data.empty()) {
        for (float v : data) sum += double(v) * v;
        return float(std::sqrt(sum / double(data.size())));
    }
    if (pcm.empty()) return 0.0f;
    for (std::int16_t v : pcm) sum += double(v) * v;
    // A mono sound's one channel stands for both: the mean is the same.
    return float(std::sqrt(sum / double(pcm.size())) / 32767.0);
}

void AudioSample::to_pcm16() {
    if (data.empty()) return;
    const std::size_t frames = data.size() / 2;
    bool mono = true;
    // The comparison is exact, so a single frame with differing sides keeps the sound stereo.
    for (std::size_t i = 0; i < frames && mono; ++i) mono = data[i * 2] == data[i * 2 + 1];
    auto quantize = [](float v) {
        // Clamping comes first because a value beyond full scale would not fit 16 bits; 0.5
        // becomes 16384.
        return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    channels = mono ? 1 : 2;
    pcm.resize(frames * std::size_t(channels));
    if (mono) {
        for (std::size_t i = 0; i < frames; ++i) pcm[i] = quantize(data[i * 2]);
    } else {
        for (std::size_t i = 0; i < data.size(); ++i) pcm[i] = quantize(data[i]);
    }
    data.clear();
    // Clearing alone would keep the allocation.
    data.shrink_to_fit();
}

} // namespace engine

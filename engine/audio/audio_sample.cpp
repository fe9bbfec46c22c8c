#include "engine/audio/audio_sample.h"

#include <cmath>

namespace engine {

float AudioSample::peak() const {
    float p = 0.0f;
    for (float v : data) p = std::max(p, std::fabs(v));
    return p;
}

float AudioSample::rms() const {
    if (data.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : data) sum += double(v) * v;
    return float(std::sqrt(sum / double(data.size())));
}

} // namespace engine

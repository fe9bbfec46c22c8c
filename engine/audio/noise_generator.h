#pragma once
// Deterministic noise for synthesis: the same seed gives the same sound on
// every platform and compiler, which std:: distributions do not promise.

#include <cstdint>

namespace engine {

class NoiseGenerator {
public:
    explicit NoiseGenerator(std::uint32_t seed = 1) : state_(seed ? seed : 0x9E3779B9u) {}

    /// Next raw 32-bit value (xorshift32).
    std::uint32_t next_u32() {
        std::uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return x;
    }
    /// Uniform value in [-1, 1).
    float next_bipolar() { return float(next_u32() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    /// Uniform value in [0, 1).
    float next_unit() { return float(next_u32() >> 8) * (1.0f / 16777216.0f); }

private:
    std::uint32_t state_;
};

} // namespace engine

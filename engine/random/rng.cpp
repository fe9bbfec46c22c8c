/*
 * Produces reproducible random numbers from a 64-bit state that randi() advances. The other draws
 * are built on randi(), so adding, removing or reordering a draw changes the results that follow
 * it.
 */
#include "engine/random/rng.h"

#include <cmath>

namespace engine {

void Rng::seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    randi();
    state_ += seed;
    randi();
}

uint32_t Rng::randi() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Rng::bounded(uint32_t bound) {
    if (bound == 0) return 0;
    // Reject the low values that would make some results more likely.
    uint32_t threshold = uint32_t(-bound) % bound;
    // The threshold equals 2^32 mod bound. For bound 6 it is 4, so raw values 0 to 3 are redrawn
    // and the remaining count divides evenly by 6.
    for (;;) {
        uint32_t r = randi();
        if (r >= threshold) return r % bound;
    }
}

float Rng::randf() { return float(randi() >> 8) * (1.0f / 16777216.0f); }

float Rng::randf_range(float from, float to) { return from + (to - from) * randf(); }

int Rng::randi_range(int from, int to) {
    if (from > to) std::swap(from, to);
    uint64_t span = uint64_t(int64_t(to) - int64_t(from)) + 1;
    // Only the full int range has a span of 2^32, which bounded() cannot take; there every raw
    // number is already a valid offset.
    if (span > UINT32_MAX) return int(int64_t(from) + int64_t(randi()));
    return int(int64_t(from) + int64_t(bounded(uint32_t(span))));
}

int Rng::weighted_pick(std::span<const float> weights) {
    double total = 0.0;
    for (float w : weights)
        if (std::isfinite(w) && w > 0.0f) total += w;
    if (!(total > 0.0)) return -1;
    // Weights {1, 0, 3} total 4; a draw of 0.5 gives target 2, which passes 1 and lands on index
    // 2.
    double target = double(randf()) * total;
    int last_positive = -1;
    double running = 0.0;
    for (size_t i = 0; i < weights.size(); ++i) {
        float w = weights[i];
        if (!(std::isfinite(w) && w > 0.0f)) continue;
        running += w;
        last_positive = int(i);
        if (target < running) return int(i);
    }
    // Rounding can leave target at the very top; the last real choice takes it.
    return last_positive;
}

} // namespace engine

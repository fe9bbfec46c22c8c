#pragma once
// Seedable random numbers with a fixed algorithm of our own choosing (PCG32,
// XSH-RR output on a 64-bit LCG), so one seed gives the same numbers on every
// platform and compiler. Never std:: distributions: their results differ
// between standard libraries.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class Rng {
public:
    /// Stream used when none is given; any odd-making value works, this one is fixed.
    static constexpr uint64_t DEFAULT_STREAM = 54;

    Rng() : Rng(0) {}
    explicit Rng(uint64_t seed, uint64_t stream = DEFAULT_STREAM) { this->seed(seed, stream); }

    /// Restarts the sequence: the same seed and stream always give the same numbers.
    void seed(uint64_t seed, uint64_t stream = DEFAULT_STREAM);

    /// Full generator state, for saving and restoring a run mid-way.
    uint64_t state() const { return state_; }
    uint64_t increment() const { return inc_; }
    void set_state(uint64_t state, uint64_t increment) { state_ = state; inc_ = increment | 1u; }

    /// Next raw 32-bit number.
    uint32_t randi();
    /// Uniform in [0, bound), without modulo bias; 0 when bound is 0.
    uint32_t bounded(uint32_t bound);
    /// Uniform real in [0, 1), 24 bits of precision (every value is a float exactly).
    float randf();
    /// Uniform real in [from, to) (or (to, from] when to < from).
    float randf_range(float from, float to);
    /// Uniform whole number in [from, to], both ends included; the ends may come in either order.
    int randi_range(int from, int to);

    /// Fisher-Yates shuffle; the same seed gives the same order everywhere.
    template <typename T>
    void shuffle(std::span<T> items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = bounded(uint32_t(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }
    template <typename T>
    void shuffle(std::vector<T>& items) { shuffle(std::span<T>(items)); }

    /// Index picked with probability proportional to its weight. Weights that
    /// are negative or not finite count as 0; -1 when no weight is positive.
    int weighted_pick(std::span<const float> weights);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

} // namespace engine

/*
 * Checks a seeded random number generator and a string hash whose results must repeat exactly on
 * every run. Some tests compare with fixed numbers and fail on any change of sequence; others draw
 * thousands of values and check ranges or proportions. The generators are local and start from
 * constant seeds, so the statistical checks cannot fail by chance from one run to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/random/rng.h"
#include "engine/random/stable_hash.h"

using namespace engine;

namespace {

TEST(Rng, MatchesPublishedPcg32Sequence) {
    // The PCG32 reference output for seed 42, stream 54.
    Rng rng(42, 54);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected) EXPECT_EQ(rng.randi(), e);
}

TEST(Rng, SameSeedSameNumbersAndReseedRestarts) {
    Rng a(12345), b(12345), c(12346);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.randi();
        EXPECT_EQ(x, b.randi());
        if (x != c.randi()) differs = true;
    }
    EXPECT_TRUE(differs);
    a.seed(12345);
    Rng fresh(12345);
    EXPECT_EQ(a.randi(), fresh.randi());

    // Saved state resumes the same sequence.
    Rng saved;
    // fresh has already drawn once, so this resumes mid-sequence; the increment must be copied
    // too, since in PCG it selects the stream.
    saved.set_state(fresh.state(), fresh.increment());
    EXPECT_EQ(saved.randi(), fresh.randi());
}

TEST(Rng, GoldenDerivedValues) {
    // Pinned so that any change to the algorithms below shows up.
    Rng rng(2026);
    // All four groups draw from one stream in this order. If a call took one more or one fewer
    // number, the groups after it would change as well.
    std::array<int, 6> ints{};
    for (int& v : ints) v = rng.randi_range(1, 6);
    std::array<float, 3> reals{};
    for (float& v : reals) v = rng.randf();
    std::vector<int> order(8);
    std::iota(order.begin(), order.end(), 0);
    rng.shuffle(order);
    const float weights[] = {1.0f, 0.0f, 3.0f, 6.0f};
    std::array<int, 4> picks{};
    for (int& p : picks) p = rng.weighted_pick(weights);

    EXPECT_EQ(ints, (std::array<int, 6>{1, 3, 4, 2, 5, 4}));
    EXPECT_EQ(reals, (std::array<float, 3>{0.794801533f, 0.821204066f, 0.869778752f}));
    EXPECT_EQ(order, (std::vector<int>{7, 6, 4, 2, 1, 3, 5, 0}));
    EXPECT_EQ(picks, (std::array<int, 4>{3, 0, 3, 3}));
}

TEST(Rng, RangesStayInsideAndReachBothEnds) {
    Rng rng(7);
    bool saw_low = false, saw_high = false;
    for (int i = 0; i < 2000; ++i) {
        int v = rng.randi_range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        saw_low |= v == -3;
        saw_high |= v == 3;
        int w = rng.randi_range(5, 2);  // ends in either order
        ASSERT_GE(w, 2);
        ASSERT_LE(w, 5);
        float f = rng.randf();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float g = rng.randf_range(-2.5f, 4.0f);
        ASSERT_GE(g, -2.5f);
        ASSERT_LT(g, 4.0f);
    }
    EXPECT_TRUE(saw_low && saw_high);
    EXPECT_EQ(rng.randi_range(9, 9), 9);
    EXPECT_EQ(rng.bounded(0), 0u);
    // The extreme range must neither overflow nor hang.
    (void)rng.randi_range(INT32_MIN, INT32_MAX);
    int v = rng.randi_range(INT32_MAX - 1, INT32_MAX);
    // Only the lower bound needs a check, because an int cannot exceed INT32_MAX; a sum that
    // wrapped would show up as a negative value.
    EXPECT_GE(v, INT32_MAX - 1);
}

TEST(Rng, BoundedIsRoughlyUniform) {
    // A biased reduction of 3 * 2^30 would favour the low third noticeably.
    Rng rng(99);
    // Taking a 32-bit number modulo this bound would map the top 2^30 inputs onto the low third
    // again, giving it 2 of 4 quarters, a share of 0.5 instead of 0.333.
    const uint32_t bound = 3u << 30;
    int low = 0;
    const int n = 30000;
    for (int i = 0; i < n; ++i)
        if (rng.bounded(bound) < bound / 3) ++low;
    EXPECT_NEAR(double(low) / n, 1.0 / 3.0, 0.02);
}

TEST(Rng, WeightedPickFollowsWeightsAndIgnoresBadOnes) {
    Rng rng(5);
    const float weights[] = {1.0f, -4.0f, NAN, 3.0f, INFINITY};
    std::array<int, 5> counts{};
    for (int i = 0; i < 8000; ++i) {
        int p = rng.weighted_pick(weights);
        ASSERT_TRUE(p == 0 || p == 3) << p;
        counts[size_t(p)]++;
    }
    // Only weights 1 and 3 count, a total of 4, so index 3 should win 3 / 4 of the picks.
    EXPECT_NEAR(counts[3] / 8000.0, 0.75, 0.03);
    const float none[] = {0.0f, -1.0f};
    EXPECT_EQ(rng.weighted_pick(none), -1);
    EXPECT_EQ(rng.weighted_pick(std::span<const float>{}), -1);
}

TEST(Rng, ShuffleKeepsEveryItem) {
    Rng rng(1);
    std::vector<int> v(50);
    std::iota(v.begin(), v.end(), 0);
    rng.shuffle(v);
    // A sorted copy equal to 0..49 proves that nothing was lost or doubled.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[size_t(i)], i);
    std::vector<int> empty;
    rng.shuffle(empty);
}

TEST(StableHash, MatchesFnv1a64TestVectors) {
    EXPECT_EQ(stable_hash(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(stable_hash("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(stable_hash("foobar"), 0x85944171f73967e8ULL);
    // Fails to build unless the hash can be computed at compile time.
    static_assert(stable_hash("a") == 0xaf63dc4c8601ec8cULL);
    // Bytes above 0x7f hash as unsigned on every platform.
    EXPECT_NE(stable_hash("\xff"), stable_hash("\x7f"));
}

} // namespace

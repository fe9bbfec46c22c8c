// path_walk_versus: the path-walk workload through the game's own classes
// against the same workload written by hand (bench/path_walk_reference.h),
// timed in one run, alternating, case by case.
//
//   path_walk_versus [--rounds R] [--steps S]
//
// Cases: 1,000 enemies and 40 towers; 1,000 enemies walking only; 200
// enemies and 10 towers. Each round runs ours, then the reference; a case
// reports the median time per step of each and their ratio (wall time, and
// processor time, which a busy machine's other work does not add to), and
// checks that both saw the same hits, kills, laps and position checksum. One
// line per case reads "case=.. ours_us=.. reference_us=.. ratio=..
// cpu_ours_us=.. cpu_reference_us=.. cpu_ratio=.. checksum=.. same=yes|no";
// the program exits with 1 when any case disagrees.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/heap_pages.h"
#include "bench/path_walk_reference.h"
#include "bench/path_walk_workload.h"

namespace ref = path_walk_reference;

// The reference restates the workload's numbers; they must not drift apart.
static_assert(ref::PATH_POINTS == path_walk::PATH_POINTS);
static_assert(ref::PATH_STEP_X == path_walk::PATH_STEP_X);
static_assert(ref::PATH_LOW_Y == path_walk::PATH_LOW_Y && ref::PATH_HIGH_Y == path_walk::PATH_HIGH_Y);
static_assert(ref::START_SPREAD == path_walk::START_SPREAD);
static_assert(ref::HEALTH == path_walk::ENEMY_HEALTH);
static_assert(ref::DAMAGE == path_walk::TOWER_DAMAGE);
static_assert(ref::FIELD_WIDTH == path_walk::FIELD_WIDTH);
static_assert(ref::TOWER_LOW_Y == path_walk::TOWER_LOW_Y && ref::TOWER_HIGH_Y == path_walk::TOWER_HIGH_Y);
static_assert(ref::BODY_RADIUS == Enemy::AREA_RADIUS);
static_assert(ref::QUERY_RADIUS == path_walk::TOWER_QUERY_RADIUS);
static_assert(ref::MAX_TARGETS == path_walk::TOWER_MAX_TARGETS);
static_assert(ref::COOLDOWN == path_walk::TOWER_COOLDOWN);
static_assert(ref::STAGGER == path_walk::TOWER_STAGGER);
static_assert(ref::STEP == engine::SceneTree::PHYSICS_STEP);

namespace {

struct Case {
    const char* name;
    int enemies;
    int towers;
};

constexpr Case CASES[] = {
    {"1000_enemies_40_towers", 1000, 40},
    {"1000_enemies_walking", 1000, 0},
    {"200_enemies_10_towers", 200, 10},
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

bool parse_count(const char* text, int low, int high, int& out) {
    const char* end = text + std::strlen(text);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    out = value;
    return true;
}

void print_usage() {
    std::fprintf(stderr,
                 "usage: path_walk_versus [--rounds R] [--steps S]\n"
                 "  --rounds R  rounds per case, ours then the reference (default 5)\n"
                 "  --steps S   physics steps of 1/60 s per run (default 3600)\n");
}

} // namespace

int main(int argc, char** argv) {
    // As the game does: its heap on large pages where the system offers them.
    engine::HeapPages::prefer_large_pages();
    int rounds = 5, steps = 3600;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int* target = arg == "--rounds" ? &rounds : arg == "--steps" ? &steps : nullptr;
        if (arg == "--help" || arg == "-h") {
            print_usage();
            return 0;
        }
        if (!target || i + 1 >= argc ||
            !parse_count(argv[i + 1], 1, target == &rounds ? 1000 : 10000000, *target)) {
            std::fprintf(stderr, "path_walk_versus: cannot read '%s'\n", argv[i]);
            print_usage();
            return 2;
        }
        ++i;
    }

    bool all_same = true;
    for (const Case& c : CASES) {
        std::vector<double> ours_us, reference_us, ours_cpu_us, reference_cpu_us;
        path_walk::Result ours;
        ref::Result reference;
        for (int r = 0; r < rounds; ++r) {
            ours = path_walk::run({.enemies = c.enemies, .towers = c.towers, .steps = steps});
            reference = ref::run({.enemies = c.enemies, .towers = c.towers, .steps = steps});
            ours_us.push_back(ours.step_seconds * 1e6 / steps);
            reference_us.push_back(reference.step_seconds * 1e6 / steps);
            ours_cpu_us.push_back(ours.step_cpu_seconds * 1e6 / steps);
            reference_cpu_us.push_back(reference.step_cpu_seconds * 1e6 / steps);
        }
        const bool same = ours.counts.hits == reference.hits && ours.counts.kills == reference.kills &&
                          ours.counts.laps == reference.laps &&
                          std::round(ours.position_checksum) == std::round(reference.position_checksum);
        all_same = all_same && same;
        const double ours_median = median(ours_us), reference_median = median(reference_us);
        const double ours_cpu = median(ours_cpu_us), reference_cpu = median(reference_cpu_us);
        std::printf("case=%s ours_us=%.2f reference_us=%.2f ratio=%.2f cpu_ours_us=%.2f cpu_reference_us=%.2f "
                    "cpu_ratio=%.2f hits=%lld kills=%lld laps=%lld checksum=%.0f same=%s\n",
                    c.name, ours_median, reference_median, ours_median / reference_median, ours_cpu, reference_cpu,
                    ours_cpu / reference_cpu,
                    static_cast<long long>(ours.counts.hits), static_cast<long long>(ours.counts.kills),
                    static_cast<long long>(ours.counts.laps), std::round(ours.position_checksum), same ? "yes" : "no");
        if (!same)
            std::printf("  reference: hits=%lld kills=%lld laps=%lld checksum=%.0f\n",
                        static_cast<long long>(reference.hits), static_cast<long long>(reference.kills),
                        static_cast<long long>(reference.laps), std::round(reference.position_checksum));
        std::fflush(stdout);
    }
    return all_same ? 0 : 1;
}

// path_walk: enemies walking a path under tower fire, timed per physics step.
//
//   path_walk [--enemies N] [--towers M] [--steps S] [--repeat R] [--with-frames]
//
// Each repeat builds the field afresh and times only its steps; the last line
// reads "us_per_step=<median> enemies=N towers=M steps=S hits=.. kills=.. laps=.. checksum=..",
// the checksum being the enemies' summed x after the last step, rounded.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/heap_pages.h"
#include "bench/path_walk_workload.h"

namespace {

// Turns the command line into a workload configuration, runs that workload the requested number of
// times and compares the outcomes. main fills one Options through parse_args, which lets
// parse_count check a number before it is stored, then passes the same config to path_walk::run on
// each repeat. A run whose counts or checksum differ from the run before it makes the program exit
// with 1; arguments it cannot read give 2.
struct Options {
    path_walk::Config config;
    int repeat = 5;
};

void print_usage() {
    std::fprintf(stderr,
                 "usage: path_walk [--enemies N] [--towers M] [--steps S] [--repeat R] [--with-frames]\n"
                 "  --enemies N    enemies on the path (default 1000)\n"
                 "  --towers M     towers firing at them (default 40)\n"
                 "  --steps S      physics steps of 1/60 s per run (default 3600)\n"
                 "  --repeat R     runs; the median is reported (default 5)\n"
                 "  --with-frames  also run one frame after each step\n");
}

// Succeeds only when the whole text is one number within the limits: "12x" stops at the x and
// fails, as do an empty text and a value too large for int. On failure out keeps its old value.
bool parse_count(const char* text, int low, int high, int& out) {
    const char* end = text + std::strlen(text);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    out = value;
    return true;
}

// Returns false (after saying why) on anything it does not understand.
bool parse_args(int argc, char** argv, Options& options) {
    struct Numeric {
        std::string_view flag;
        int* target;
        int low, high;
    };
    // The targets point into the caller's options, so a parsed value lands there directly. The
    // lower limit of 1 matters for steps, which main divides by, and for repeat, since median
    // needs at least one value.
    const Numeric numerics[] = {
        {"--enemies", &options.config.enemies, 0, 1000000},
        {"--towers", &options.config.towers, 0, 100000},
        {"--steps", &options.config.steps, 1, 10000000},
        {"--repeat", &options.repeat, 1, 1000},
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            print_usage();
            std::exit(0);
        }
        if (arg == "--with-frames") {
            options.config.with_frames = true;
            continue;
        }
        const Numeric* match = nullptr;
        for (const Numeric& n : numerics)
            if (arg == n.flag) match = &n;
        if (!match) {
            std::fprintf(stderr, "path_walk: unknown argument '%s'\n", argv[i]);
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "path_walk: %s needs a number\n", argv[i]);
            return false;
        }
        if (!parse_count(argv[i + 1], match->low, match->high, *match->target)) {
            std::fprintf(stderr, "path_walk: %s wants a whole number from %d to %d, not '%s'\n", argv[i], match->low,
                         match->high, argv[i + 1]);
            return false;
        }
        // Steps over the value just read; otherwise the next pass would take it for a flag and
        // reject it.
        ++i;
    }
    return true;
}

// Sorts its own copy, so the caller's order stays. {3, 1, 2} gives 2; {4, 1, 3, 2} gives 0.5 * (2
// + 3) = 2.5. The list must not be empty, or n / 2 - 1 would wrap around.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace

int main(int argc, char** argv) {
    // As the game does: its heap on large pages where the system offers them.
    engine::HeapPages::prefer_large_pages();
    Options options;
    if (!parse_args(argc, argv, options)) {
        print_usage();
        return 2;
    }
    const path_walk::Config& config = options.config;

    std::vector<double> per_step;
    path_walk::Counts counts;
    double checksum = 0.0;
    bool counts_agree = true;
    for (int r = 0; r < options.repeat; ++r) {
        path_walk::Result result = path_walk::run(config);
        // Seconds per run become microseconds per step: 0.36 s over 3600 steps is 100 us.
        const double us = result.step_seconds * 1e6 / config.steps;
        per_step.push_back(us);
        std::printf("run %d: %.2f us/step  hits=%lld kills=%lld laps=%lld\n", r + 1, us,
                    static_cast<long long>(result.counts.hits), static_cast<long long>(result.counts.kills),
                    static_cast<long long>(result.counts.laps));
        // The first run has nothing to be compared with. Later checksums are compared exactly, not
        // rounded as in the last line printed, so even a drift of a fraction counts.
        if (r > 0 && (!(result.counts == counts) || result.position_checksum != checksum)) counts_agree = false;
        counts = result.counts;
        checksum = result.position_checksum;
    }
    if (!counts_agree) std::printf("path_walk: warning: the runs did not see the same counts\n");
    std::printf("us_per_step=%.2f enemies=%d towers=%d steps=%d hits=%lld kills=%lld laps=%lld checksum=%.0f\n",
                median(per_step), config.enemies, config.towers, config.steps, static_cast<long long>(counts.hits),
                static_cast<long long>(counts.kills), static_cast<long long>(counts.laps), std::round(checksum));
    return counts_agree ? 0 : 1;
}

/*
 * Reads milliseconds from one shared source, or from the steady clock while that is empty; nested
 * overrides must end in reverse order to restore it correctly.
 */
#include "utilities/wall_clock.h"

#include <chrono>

WallClock::Source& WallClock::source() {
    static Source s;
    return s;
}

int64_t WallClock::now_msec() {
    if (const Source& s = source()) return s();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

WallClock::Override::Override(Source s) : previous_(std::move(source())) { source() = std::move(s); }

WallClock::Override::~Override() { source() = std::move(previous_); }

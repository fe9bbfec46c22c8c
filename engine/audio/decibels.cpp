/*
 * Converts levels between decibels, linear gain and percent, pinning silence to MIN_DB on the dB
 * side and to 0 on the other.
 */
#include "engine/audio/decibels.h"

#include <algorithm>
#include <cmath>

namespace engine {

float db_to_gain(float db) {
    if (!(db > MIN_DB)) return 0.0f; // also catches NaN
    return std::pow(10.0f, db / 20.0f);
}

float gain_to_db(float gain) {
    // The negated test also sends NaN here, before the logarithm.
    if (!(gain > 0.0f)) return MIN_DB;
    return std::max(MIN_DB, 20.0f * std::log10(gain));
}

float percent_to_db(float percent) {
    if (!(percent > 0.0f)) return MIN_DB;
    return std::clamp(20.0f * std::log10(percent / 100.0f), MIN_DB, MAX_DB);
}

float db_to_percent(float db) {
    if (!(db > MIN_DB)) return 0.0f;
    return std::clamp(100.0f * std::pow(10.0f, db / 20.0f), 0.0f, 100.0f);
}

} // namespace engine

#pragma once
// Volume conversions shared by the mixer and the volume preferences.

namespace engine {

inline constexpr float MIN_DB = -80.0f;
inline constexpr float MAX_DB = 0.0f;

/// Linear amplitude factor of a level in dB; MIN_DB and below count as silence (0).
float db_to_gain(float db);
/// Level in dB of a linear amplitude factor; 0 or less gives MIN_DB.
float gain_to_db(float gain);
/// 20 * log10(percent / 100), clamped to MIN_DB..MAX_DB: 0 % -> -80, 50 % -> about -6.02, 100 % -> 0.
float percent_to_db(float percent);
/// Inverse of percent_to_db: MIN_DB and below -> 0 %, MAX_DB and above -> 100 %.
float db_to_percent(float db);

} // namespace engine

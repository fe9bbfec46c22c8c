#pragma once
// What Upgrades asks of the services around it (sound, achievements, level
// progress, translations, markup). Each hook may be left empty; an empty hook
// does nothing or gives the neutral answer noted.

#include "levels/level_ids.h"
#include "utilities/string_utils.h"

#include <functional>
#include <string>
#include <string_view>

struct UpgradeHooks {
    /// Plays a sound by its id name with a volume in dB (the respec's "SHRINK").
    std::function<void(std::string_view sound, double volume_db)> play_sound;
    /// Completes an achievement by id name ("RESPEC").
    std::function<void(std::string_view achievement)> complete_achievement;
    /// Whether a level is completed (in normal mode). Empty: false.
    std::function<bool(LevelType level)> has_completed_level;
    /// Translation of a key in the current language; the key itself when it
    /// has none. Empty: engine::tr.
    std::function<std::string(std::string_view key)> translate;
    /// Expands the game's markup tags. Empty: StringUtils::format_bbcode.
    std::function<std::string(std::string_view text, const StringUtils::BbcodeOverrides& overrides)> format_bbcode;
    /// Glossary values read from the statuses each time a description is built.
    /// Empty: 0.25 (vulnerable bonus) and 0.35 (slow zone slow).
    std::function<double()> vulnerable_bonus;
    std::function<double()> pool_slow_amount;
};

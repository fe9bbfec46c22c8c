/*
 * Keeps the player's campaign record: how far each counted mode has got, which challenges are done
 * and the best endless waves. Finished levels enter through the register methods, which only raise
 * counts and best waves, and the query methods derive unlocks and completion from those fields.
 * write_to and read_from move the record to and from save sections; loading replays the two level
 * counts through register_completed_level so that the level to play next is worked out again. The
 * completion fraction is computed from a save passed in, not from this object's fields.
 */
#include "levels/campaign_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "levels/levels.h"

namespace {

// These names are the keys of the maps and of the save sections, so changing a level's name cuts
// it off from entries saved under the old one.
std::string id_of(LevelType level) { return std::string(level_type_name(level)); }

// Tests presence only: an entry whose value is false still counts as completed.
template <class Map>
bool contains(const Map& map, LevelType level) {
    return map.count(id_of(level)) != 0;
}

// Reals are cut toward zero, so 3.9 reads as 3. The finite test and the 9.0e18 bound come before
// the cast because converting a value outside the 64-bit range is undefined. A bool is not
// accepted as a number.
std::optional<std::int64_t> as_integer(const PropValue& value) {
    if (auto i = std::get_if<std::int64_t>(&value)) return *i;
    if (auto r = std::get_if<double>(&value); r && std::isfinite(*r) && std::fabs(*r) < 9.0e18)
        return static_cast<std::int64_t>(*r);
    return std::nullopt;
}

// An absent key gives the fallback silently; a value of the wrong type gives it with a warning.
std::int64_t read_integer(const SaveSections& save, std::string_view section, std::string_view key,
                          std::int64_t fallback) {
    auto value = save.get_value(section, key);
    if (!value) return fallback;
    if (auto i = as_integer(*value)) return *i;
    engine::log_warning("Save value " + std::string(section) + "/" + std::string(key) +
                        " is not a number; using " + std::to_string(fallback));
    return fallback;
}

// Stricter than read_flag_map: a number such as 1 is not taken as true here but warned about and
// replaced by the fallback.
bool read_flag(const SaveSections& save, std::string_view section, std::string_view key, bool fallback) {
    auto value = save.get_value(section, key);
    if (!value) return fallback;
    if (auto b = std::get_if<bool>(&*value)) return *b;
    engine::log_warning("Save value " + std::string(section) + "/" + std::string(key) + " is not a flag; using " +
                        (fallback ? "true" : "false"));
    return fallback;
}

// Boolean maps keep every key the file holds (presence is what counts).
// A number reads as "nonzero".
void read_flag_map(const SaveSections& save, std::string_view section, std::map<std::string, bool>& map) {
    for (const auto& key : save.section_keys(section)) {
        auto value = save.get_value(section, key);
        if (!value) {
            map[key] = false;
        } else if (auto b = std::get_if<bool>(&*value)) {
            map[key] = *b;
        } else {
            map[key] = prop_value_real(*value) != 0.0;
        }
    }
}

// A value that is not a number becomes 0 and its key stays in the map.
void read_wave_map(const SaveSections& save, std::string_view section, std::map<std::string, std::int64_t>& map) {
    for (const auto& key : save.section_keys(section)) map[key] = read_integer(save, section, key, 0);
}

// The completion fraction tests the written value: true, or for the endless
// section also a nonzero number.
bool counts_as_done(const SaveSections& save, std::string_view section, const std::string& id, bool numbers_count) {
    if (!save.has_section(section)) return false;
    auto value = save.get_value(section, id);
    if (!value) return false;
    if (auto b = std::get_if<bool>(&*value)) return *b;
    // Outside the endless section a number, even 1, does not count as done.
    return numbers_count && prop_value_real(*value) != 0.0;
}

} // namespace

bool CampaignProgress::has_completed_time_challenge(LevelType level) const {
    return contains(completed_time_challenges, level);
}
bool CampaignProgress::has_completed_level_challenge(LevelType level) const {
    return contains(completed_level_challenges, level);
}
bool CampaignProgress::has_completed_token_limit_challenge(LevelType level) const {
    return contains(completed_token_limit_challenges, level);
}
bool CampaignProgress::has_completed_endless_level(LevelType level) const {
    return contains(completed_endless_levels, level);
}
bool CampaignProgress::has_completed_artifact_level(LevelType level) const {
    return contains(completed_artifact_levels, level);
}

// NORMAL and HARD give the highest order cleared, while the other modes give the number of map
// entries. Both endless modes read the same map.
std::int64_t CampaignProgress::get_completed_levels_for_mode(Mode mode) const {
    switch (mode) {
    case Mode::NORMAL: return completed_levels;
    case Mode::HARD: return completed_hard_levels;
    case Mode::ENDLESS:
    case Mode::UNRESTRICTED_ENDLESS: return static_cast<std::int64_t>(completed_endless_levels.size());
    case Mode::TOKEN_LIMIT: return static_cast<std::int64_t>(completed_token_limit_challenges.size());
    }
    return 0;
}

// The special modes are answered before the order comparison, which suits only modes cleared in
// sequence: with 4 levels completed, orders 1 to 4 are done and 5 is not. Artifact levels have
// their own map, and their answer is the same for NORMAL and HARD. UNRESTRICTED_ENDLESS is never
// reported as completed, though its results can complete the level for ENDLESS.
bool CampaignProgress::has_completed_level(LevelType level, Mode mode) const {
    if (mode == Mode::UNRESTRICTED_ENDLESS) return false;
    if (mode == Mode::ENDLESS) return has_completed_endless_level(level);
    if (mode == Mode::TOKEN_LIMIT) return contains(completed_token_limit_challenges, level);
    if (levels_.is_artifact_level(level)) return has_completed_artifact_level(level);
    return get_completed_levels_for_mode(mode) >= Levels::get_level_order(level);
}

bool CampaignProgress::has_completed_normal_mode() const { return completed_levels >= levels_.get_level_count(); }

bool CampaignProgress::has_unlocked_hard_mode() const {
    return !levels_.edition().demo && has_completed_normal_mode();
}

bool CampaignProgress::has_unlocked_endless_mode() const { return has_completed_normal_mode(); }

bool CampaignProgress::has_unlocked_token_limit_mode() const {
    return !levels_.edition().demo && has_completed_normal_mode();
}

// The goal comes from the ENDLESS block for both endless modes. Reaching it exactly is enough:
// with a goal of 20, wave 20 passes and 19 does not.
bool CampaignProgress::check_if_endless_level_completed(LevelType level, std::int64_t waves_completed) const {
    const LevelConfig& row = levels_.get_level_config(level);
    auto it = row.mode.find(Mode::ENDLESS);
    if (it == row.mode.end()) {
        // No endless block: no goal to reach.
        engine::log_warning("Level " + id_of(level) + " has no ENDLESS block; no endless goal");
        return false;
    }
    return waves_completed >= it->second.wave_to_reach_or_default();
}

// Uses find rather than the index operator, so asking about an unplayed level returns 0 without
// adding an entry that would later be saved.
std::int64_t CampaignProgress::get_best_wave_reached_for_endless_level(LevelType level) const {
    auto it = wave_reached_endless_levels.find(id_of(level));
    return it == wave_reached_endless_levels.end() ? 0 : it->second;
}

std::int64_t CampaignProgress::get_best_wave_reached_for_unrestricted_endless_level(LevelType level) const {
    auto it = wave_reached_unrestricted_endless_levels.find(id_of(level));
    return it == wave_reached_unrestricted_endless_levels.end() ? 0 : it->second;
}

// An index that matches no level falls back to LEVEL_1.
LevelType CampaignProgress::get_last_played_level_type() const {
    return Levels::get_level_type_by_order(last_played_level_index).value_or(LevelType::LEVEL_1);
}

// `level` is a level order. Replaying an earlier level leaves the counts and indexes alone: after
// 5 cleared levels, clearing 2 keeps best at 5. Going from 2 to 3 resets the tries and points the
// last played and last viewed indexes at 4. Endless modes return early because their results come
// through the two endless register methods.
void CampaignProgress::register_completed_level(std::int64_t level, Mode mode) {
    std::int64_t previous = get_completed_levels_for_mode(mode);
    if (Levels::is_any_endless_mode(mode)) return;
    std::int64_t best = std::max(previous, level);
    if (best > previous) {
        const std::int64_t count = levels_.get_level_count();
        const bool demo = levels_.edition().demo;
        number_of_tries_on_current_level = 0;
        // Finishing the last NORMAL level outside the demo points back to level 1. Otherwise the
        // index stops at the last level: with 20 levels, clearing the 20th in HARD gives min(21,
        // 20) = 20.
        if (mode == Mode::NORMAL && best == count && !demo) last_played_level_index = 1;
        else last_played_level_index = std::min(best + 1, count);
        last_viewed_level_index = last_played_level_index;
        if (best == 3 && demo) just_completed_demo = true;
        if (best == 3 && levels_.edition().mobile && mode == Mode::NORMAL) ask_for_review = true;
    }
    switch (mode) {
    case Mode::HARD: completed_hard_levels = best; break;
    case Mode::TOKEN_LIMIT:
        // Stores the level just played rather than `best`, so an order is recorded even when it
        // raises nothing. An order with no level is dropped.
        if (auto type = Levels::get_level_type_by_order(level)) completed_token_limit_challenges[id_of(*type)] = true;
        break;
    case Mode::NORMAL: completed_levels = best; break;
    default: break;
    }
}

// The best wave is kept even when the goal is missed. A level seen for the first time starts from
// 0, since the index operator creates its entry.
void CampaignProgress::register_endless_results(LevelType level, std::int64_t wave_reached) {
    auto& best = wave_reached_endless_levels[id_of(level)];
    best = std::max(best, wave_reached);
    if (check_if_endless_level_completed(level, wave_reached) && !has_completed_endless_level(level))
        completed_endless_levels[id_of(level)] = true;
}

// Best waves are kept apart from the ENDLESS ones, but the goal and the map of completed levels
// are shared, so a long run here also completes the level for ENDLESS.
void CampaignProgress::register_unrestricted_endless_results(LevelType level, std::int64_t wave_reached) {
    auto& best = wave_reached_unrestricted_endless_levels[id_of(level)];
    best = std::max(best, wave_reached);
    if (check_if_endless_level_completed(level, wave_reached) && !has_completed_endless_level(level))
        completed_endless_levels[id_of(level)] = true;
}

// The flags just_completed_demo and ask_for_review are not touched here; read_from lowers them
// itself.
void CampaignProgress::clear_progress() {
    first_play = true;
    completed_levels = 0;
    completed_hard_levels = 0;
    number_of_defeats = 0;
    number_of_tries_on_current_level = 0;
    last_played_level_index = 1;
    completed_time_challenges.clear();
    completed_level_challenges.clear();
    completed_token_limit_challenges.clear();
    completed_endless_levels.clear();
    completed_artifact_levels.clear();
    wave_reached_endless_levels.clear();
    wave_reached_unrestricted_endless_levels.clear();
}

// NORMAL levels earn 5 points each; hard levels, challenges, endless levels and artifact levels
// earn 1. With 20 levels the most is 100 + 95 + 5 = 200, so a save holding only 10 completed
// levels scores 50 and returns 0.25. The level count must be at least 1, because the clamp to n -
// 1 needs an upper bound of 0 or more.
double CampaignProgress::calculate_completion_percentage_from_config(const SaveSections& config) const {
    const std::int64_t n = levels_.get_level_count();
    // Counts from the save are limited so that an oversized or negative one cannot push the
    // fraction outside its range.
    auto clamp_count = [](std::int64_t value, std::int64_t most) { return std::clamp<std::int64_t>(value, 0, most); };
    std::int64_t score = 0;
    score += 5 * clamp_count(read_integer(config, PROGRESS_SECTION, "completed_levels", 0), n);
    score += clamp_count(read_integer(config, PROGRESS_SECTION, "completed_hard_levels", 0), n - 1);
    const std::string_view challenge_sections[] = {TIME_CHALLENGES_COMPLETED, LEVEL_CHALLENGES_COMPLETED,
                                                   TOKEN_LIMIT_CHALLENGES_COMPLETED, ENDLESS_LEVELS_COMPLETED};
    for (auto section : challenge_sections) {
        bool numbers_count = section == ENDLESS_LEVELS_COMPLETED;
        // Stops at n - 1: the last level earns points only through the NORMAL count, which matches
        // the 5 * (n - 1) in the total below.
        for (std::int64_t order = 1; order <= n - 1; ++order) {
            auto type = Levels::get_level_type_by_order(order);
            if (type && counts_as_done(config, section, id_of(*type), numbers_count)) ++score;
        }
    }
    constexpr LevelType ARTIFACTS[] = {LevelType::LEVEL_ARTIFACT_ICE, LevelType::LEVEL_ARTIFACT_FIRE,
                                       LevelType::LEVEL_ARTIFACT_LIGHT, LevelType::LEVEL_ARTIFACT_WIND,
                                       LevelType::LEVEL_ARTIFACT_EARTH};
    for (LevelType type : ARTIFACTS)
        if (counts_as_done(config, ARTIFACT_LEVELS_COMPLETED, id_of(type), false)) ++score;
    const std::int64_t possible = 5 * n + 5 * (n - 1) + 5;
    return static_cast<double>(score) / static_cast<double>(possible);
}

// Each section is erased before it is written, so entries that have left the maps do not linger in
// the save. Sections not named here are left as they are. The last played index is not written,
// since read_from derives it from the level counts.
void CampaignProgress::write_to(SaveSections& save) const {
    save.erase_section(PROGRESS_SECTION);
    save.set_value(PROGRESS_SECTION, "first_play", first_play);
    save.set_value(PROGRESS_SECTION, "completed_levels", completed_levels);
    save.set_value(PROGRESS_SECTION, "completed_hard_levels", completed_hard_levels);
    save.set_value(PROGRESS_SECTION, "number_of_defeats", number_of_defeats);
    save.set_value(PROGRESS_SECTION, "number_of_tries_on_current_level", number_of_tries_on_current_level);
    auto write_map = [&](std::string_view section, const auto& map) {
        save.erase_section(section);
        for (const auto& [id, value] : map) save.set_value(section, id, PropValue{value});
    };
    write_map(TIME_CHALLENGES_COMPLETED, completed_time_challenges);
    write_map(LEVEL_CHALLENGES_COMPLETED, completed_level_challenges);
    write_map(TOKEN_LIMIT_CHALLENGES_COMPLETED, completed_token_limit_challenges);
    write_map(ENDLESS_LEVELS_COMPLETED, completed_endless_levels);
    write_map(ARTIFACT_LEVELS_COMPLETED, completed_artifact_levels);
    write_map(ENDLESS_LEVELS_WAVE_REACHED, wave_reached_endless_levels);
    write_map(UNRESTRICTED_ENDLESS_LEVELS_WAVE_REACHED, wave_reached_unrestricted_endless_levels);
}

void CampaignProgress::read_from(const SaveSections& save) {
    // Must come first: registering only raises counts, so a higher count from before the load
    // would otherwise survive. It also empties the maps, into which the readers below merely add.
    clear_progress();
    first_play = read_flag(save, PROGRESS_SECTION, "first_play", true);
    register_completed_level(read_integer(save, PROGRESS_SECTION, "completed_levels", 0), Mode::NORMAL);
    // Registered after NORMAL, so a positive hard count decides the last played index. With 20 of
    // 20 NORMAL levels outside the demo and 4 hard ones, the index becomes 1 and then 5.
    register_completed_level(read_integer(save, PROGRESS_SECTION, "completed_hard_levels", 0), Mode::HARD);
    // Registering the loaded counts can raise these flags, for example with exactly 3 completed
    // levels on mobile, although nothing was just finished. They are lowered only after both
    // calls.
    just_completed_demo = false;
    ask_for_review = false;
    number_of_defeats = read_integer(save, PROGRESS_SECTION, "number_of_defeats", 0);
    // Has to follow the registrations, which set the number of tries to 0 whenever a count rises.
    number_of_tries_on_current_level = read_integer(save, PROGRESS_SECTION, "number_of_tries_on_current_level", 0);
    read_flag_map(save, TIME_CHALLENGES_COMPLETED, completed_time_challenges);
    read_flag_map(save, LEVEL_CHALLENGES_COMPLETED, completed_level_challenges);
    read_flag_map(save, TOKEN_LIMIT_CHALLENGES_COMPLETED, completed_token_limit_challenges);
    read_flag_map(save, ENDLESS_LEVELS_COMPLETED, completed_endless_levels);
    read_flag_map(save, ARTIFACT_LEVELS_COMPLETED, completed_artifact_levels);
    read_wave_map(save, ENDLESS_LEVELS_WAVE_REACHED, wave_reached_endless_levels);
    read_wave_map(save, UNRESTRICTED_ENDLESS_LEVELS_WAVE_REACHED, wave_reached_unrestricted_endless_levels);
}

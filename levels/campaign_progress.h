#pragma once
// The player's campaign progress in the current save: frontier counters for
// NORMAL and HARD, per-level maps for challenges, endless goals and artifact
// levels, the level pointers of the level select, two one-shot prompt flags,
// the unlock rules of the modes and the completion fraction of a save file.
// Held by Levels (Levels::progress()); it reads the catalogue through it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "levels/level_ids.h"
#include "levels/save_sections.h"

class Levels;

class CampaignProgress {
public:
    // Section and key names in the save file.
    static constexpr std::string_view PROGRESS_SECTION = "progress";
    static constexpr std::string_view TIME_CHALLENGES_COMPLETED = "time_challenges_completed";
    static constexpr std::string_view LEVEL_CHALLENGES_COMPLETED = "level_challenges_completed";
    static constexpr std::string_view TOKEN_LIMIT_CHALLENGES_COMPLETED = "token_limit_challenges_completed";
    static constexpr std::string_view ENDLESS_LEVELS_COMPLETED = "endless_level_completed";
    static constexpr std::string_view ARTIFACT_LEVELS_COMPLETED = "artifact_levels_completed";
    static constexpr std::string_view ENDLESS_LEVELS_WAVE_REACHED = "endless_level_wave_reached";
    static constexpr std::string_view UNRESTRICTED_ENDLESS_LEVELS_WAVE_REACHED =
        "unrestricted_endless_level_wave_reached";

    explicit CampaignProgress(const Levels& levels) : levels_(levels) {}
    CampaignProgress(const CampaignProgress&) = delete;
    CampaignProgress& operator=(const CampaignProgress&) = delete;

    // Saved fields.
    bool first_play = true;
    std::int64_t completed_levels = 0;       ///< highest order cleared in NORMAL
    std::int64_t completed_hard_levels = 0;  ///< highest order cleared in HARD
    std::int64_t number_of_defeats = 0;
    std::int64_t number_of_tries_on_current_level = 0;
    // Level id -> value. The queries test presence only; the completion
    // fraction tests the value written in the file.
    std::map<std::string, bool> completed_time_challenges;
    std::map<std::string, bool> completed_level_challenges;
    std::map<std::string, bool> completed_token_limit_challenges;
    std::map<std::string, bool> completed_endless_levels;
    std::map<std::string, bool> completed_artifact_levels;
    std::map<std::string, std::int64_t> wave_reached_endless_levels;
    std::map<std::string, std::int64_t> wave_reached_unrestricted_endless_levels;

    // Not saved.
    std::int64_t last_played_level_index = 1;  ///< an order
    std::int64_t last_viewed_level_index = 1;  ///< an order
    Mode last_played_mode = Mode::NORMAL;
    bool just_completed_demo = false;
    bool ask_for_review = false;

    bool has_completed_time_challenge(LevelType level) const;
    bool has_completed_level_challenge(LevelType level) const;
    bool has_completed_token_limit_challenge(LevelType level) const;
    bool has_completed_endless_level(LevelType level) const;
    bool has_completed_artifact_level(LevelType level) const;
    std::int64_t get_completed_levels_for_mode(Mode mode = Mode::NORMAL) const;
    bool has_completed_level(LevelType level, Mode mode = Mode::NORMAL) const;
    bool has_completed_normal_mode() const;
    bool has_unlocked_hard_mode() const;
    bool has_unlocked_endless_mode() const;
    bool has_unlocked_token_limit_mode() const;
    /// `waves_completed` reached the ENDLESS block's `wave_to_reach` (20 when absent).
    bool check_if_endless_level_completed(LevelType level, std::int64_t waves_completed) const;
    std::int64_t get_best_wave_reached_for_endless_level(LevelType level) const;
    std::int64_t get_best_wave_reached_for_unrestricted_endless_level(LevelType level) const;
    /// The level at order `last_played_level_index`; LEVEL_1 (with a warning)
    /// when the index names no level.
    LevelType get_last_played_level_type() const;

    /// Records a victory on the level at campaign order `level` in `mode`.
    void register_completed_level(std::int64_t level, Mode mode = Mode::NORMAL);
    void register_endless_results(LevelType level, std::int64_t wave_reached);
    void register_unrestricted_endless_results(LevelType level, std::int64_t wave_reached);
    /// Back to the start values of a new save; keeps the level select's
    /// pointer and mode and the two prompt flags.
    void clear_progress();

    /// The completion fraction (0 to 1) of a save file's content, weighed for
    /// the running edition.
    double calculate_completion_percentage_from_config(const SaveSections& config) const;

    /// Writes the progress sections (replacing what they held).
    void write_to(SaveSections& save) const;
    /// Loads the progress sections: clear_progress, then the counters through
    /// the registrations, then the maps key by key. Values of the wrong kind
    /// log a warning and read as absent.
    void read_from(const SaveSections& save);

private:
    const Levels& levels_;
};

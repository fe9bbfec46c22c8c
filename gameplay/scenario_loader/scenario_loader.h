#pragma once
// The scenario file format: one compact JSON object per recorded run, read
// back into a ScenarioRecord with enum values. The level writes its last run
// (development builds only) to "last_scenario_<LEVEL>_<MODE>.json" in the
// scenario folder; the headless run reads a scenario from any path.
//
// Keys: level (text), mode (number or member name; NORMAL when absent),
// tokens_spent, actions (type, coords [x, y], tower_type, enchant), upgrades,
// assertion ("SUCCESS" when absent, any other text FAIL), name (the level
// when absent) and seed (a whole number, optional). A name that is no member
// of its enum makes the whole record fail to load, with a warning.

#include <optional>
#include <string>
#include <string_view>

#include "gameplay/scenario_loader/scenario_record.h"
#include "levels/level_ids.h"

class ScenarioLoader {
public:
    /// The folder, inside the user data folder, that scenario files are written to.
    static constexpr std::string_view SCENARIO_FOLDER = "debug_scenarios";

    /// "last_scenario_LEVEL_3_HARD.json".
    static std::string get_scenario_filename(std::string_view level_id, Mode mode);
    /// The written form of the run in memory: the last played level and mode, the wallets,
    /// the level's action list and the active upgrades.
    static std::string get_last_played_scenario();
    /// Writes the run in memory as the level's and mode's last run; false when it has no
    /// actions or the file cannot be written. Release builds write nothing.
    static bool save_last_scenario_to_disk(const std::string& level_id, Mode mode);

    /// Reads a record from JSON text; none (with a warning naming `origin`) for bad input.
    static std::optional<ScenarioRecord> load_scenario_from_json(std::string_view text, std::string_view origin = "scenario");
    /// Reads a record from a file at `path`; none (with a warning) when it is missing or bad.
    static std::optional<ScenarioRecord> load_scenario_file(const std::string& path);
    /// The record as compact JSON (the seed only when it has one).
    static std::string to_json(const ScenarioRecord& record);
};

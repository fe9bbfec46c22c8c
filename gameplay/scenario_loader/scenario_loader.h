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
// of its enum makes the whole record fail to load, with a warning that names
// the value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/scenario_loader/scenario_record.h"
#include "levels/level_ids.h"

class ScenarioLoader {
public:
    /// The folder, inside the user data folder, that scenario files are written to.
    static constexpr std::string_view SCENARIO_FOLDER = "debug_scenarios";
    /// Suites, inside the scenario folder.
    static constexpr std::string_view SUITE_FOLDER = "debug_scenarios/suites";
    static std::string path() { return std::string(SCENARIO_FOLDER); }
    static std::string suite_path() { return std::string(SUITE_FOLDER); }

    /// True for a plain file name ("level_1.json"): no folder part, no "..", nothing hidden.
    /// Names typed at the console must pass it, so nothing reaches outside the scenario folder.
    static bool is_base_name(std::string_view name);

    /// "last_scenario_LEVEL_3_HARD.json".
    static std::string get_scenario_filename(std::string_view level_id, Mode mode);
    /// The written form of the run in memory: the last played level and mode, the wallets,
    /// the level's action list and the active upgrades.
    static std::string get_last_played_scenario();
    /// Writes the run in memory as the level's and mode's last run; false when it has no
    /// actions or the file cannot be written. Release builds write nothing.
    /// `won` is the outcome the run had; the file asserts it (SUCCESS for a win, FAIL for a
    /// loss), so replaying the file expects what was seen.
    static bool save_last_scenario_to_disk(const std::string& level_id, Mode mode, std::optional<bool> won = {});
    /// Writes the run in memory under `name` in the scenario folder, with `name` recorded;
    /// none when the name is not a base name or the file cannot be written.
    static std::optional<ScenarioRecord> export_scenario_build(const std::string& name);
    /// Reads `name` from the scenario folder; none (with a warning) for a name that is not a
    /// base name, a missing file or a bad record.
    static std::optional<ScenarioRecord> load_scenario(const std::string& name);
    /// File names in the scenario folder ending in `extension` (".json"), sorted.
    static std::vector<std::string> list_scenario_files(std::string_view folder, std::string_view extension);

    /// Reads a record from JSON text; none (with a warning naming `origin`) for bad input.
    static std::optional<ScenarioRecord> load_scenario_from_json(std::string_view text, std::string_view origin = "scenario");
    /// Reads a record from a file at `path`; none (with a warning) when it is missing or bad.
    static std::optional<ScenarioRecord> load_scenario_file(const std::string& path);
    /// The record as compact JSON (the seed only when it has one).
    static std::string to_json(const ScenarioRecord& record);
};

#pragma once
// ScenarioSuite: a named list of scenario files, run one after another with
// an expected outcome each. A suite file is a JSON object in the suites
// folder: {"name": "campaign", "scenarios": ["level_1_normal.json", ...]},
// the scenarios being base names of files in the scenario folder beside it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/scenario_loader/scenario_record.h"

struct ScenarioSuite {
    /// The file extension of suites.
    static constexpr std::string_view EXTENSION = ".suite";

    std::string name;
    /// Scenario file names, in run order.
    std::vector<std::string> scenarios;
    /// The records read from `scenarios`, in the same order; not saved.
    std::vector<ScenarioRecord> loaded_scenarios;

    /// Reads suite text; the scenario files are read from `scenario_folder`. None (with a
    /// warning naming the reason) for bad text, a name that is not a base name, or a
    /// scenario that does not load: a suite never runs with a hole in it.
    static std::optional<ScenarioSuite> from_json(std::string_view text, const std::filesystem::path& scenario_folder,
                                                  std::string_view origin = "suite");
    /// Reads the suite file at `path`, its scenarios from `scenario_folder`.
    static std::optional<ScenarioSuite> load_file(const std::filesystem::path& path,
                                                  const std::filesystem::path& scenario_folder);
    /// Reads the suite `name` from the suites folder of the user data folder.
    static std::optional<ScenarioSuite> load_scenario_suite_from_string(const std::string& name);
};

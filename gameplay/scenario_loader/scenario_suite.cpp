/*
 * Reads a suite, a named JSON list of scenario files, and loads the listed scenarios with it.
 * Control runs from load_scenario_suite_from_string, which turns a name into paths, through
 * load_file, which reads the text, to from_json, which checks it. The result is all or nothing:
 * the first bad entry refuses the suite.
 */
#include "gameplay/scenario_loader/scenario_suite.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "gameplay/scenario_loader/scenario_loader.h"

using nlohmann::json;

namespace {

// Returning nullopt_t lets functions with an optional result warn and leave in one statement.
std::nullopt_t refuse(std::string_view origin, const std::string& why) {
    engine::log_warning("Suite " + std::string(origin) + ": " + why + "; not loaded");
    return std::nullopt;
}

} // namespace

std::optional<ScenarioSuite> ScenarioSuite::from_json(std::string_view text, const std::filesystem::path& scenario_folder,
                                                      std::string_view origin) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return refuse(origin, "not a JSON object");
    ScenarioSuite suite;
    const auto name = doc.find("name");
    if (name == doc.end() || !name->is_string()) return refuse(origin, "no name");
    suite.name = name->get<std::string>();
    const auto list = doc.find("scenarios");
    if (list == doc.end() || !list->is_array()) return refuse(origin, "no list of scenarios");
    for (const json& entry : *list) {
        if (!entry.is_string()) return refuse(origin, "scenario " + entry.dump() + " is not a file name");
        const std::string file = entry.get<std::string>();
        // Checked before the join, because joining an absolute path with / would discard
        // scenario_folder altogether.
        if (!ScenarioLoader::is_base_name(file)) return refuse(origin, "'" + file + "' is not a file name in the scenario folder");
        std::optional<ScenarioRecord> record = ScenarioLoader::load_scenario_file((scenario_folder / file).string());
        if (!record) return refuse(origin, "scenario '" + file + "' does not load");
        // Both lists grow together, only after a successful load, so one index fits both. A file
        // listed twice is loaded twice.
        suite.scenarios.push_back(file);
        suite.loaded_scenarios.push_back(std::move(*record));
    }
    return suite;
}

std::optional<ScenarioSuite> ScenarioSuite::load_file(const std::filesystem::path& path,
                                                      const std::filesystem::path& scenario_folder) {
    std::optional<std::string> text = engine::user_files::read_file_at(path);
    if (!text) return refuse(path.string(), "cannot be read");
    return from_json(*text, scenario_folder, path.string());
}

std::optional<ScenarioSuite> ScenarioSuite::load_scenario_suite_from_string(const std::string& name) {
    std::string files;
    // Listed before the name is checked, so a mistyped name still logs the available suites.
    for (const std::string& f : ScenarioLoader::list_scenario_files(ScenarioLoader::SUITE_FOLDER, EXTENSION)) files += " " + f;
    engine::log_info("Suites:" + (files.empty() ? std::string(" none") : files));
    if (!ScenarioLoader::is_base_name(name)) return refuse(name, "not a file name in the suites folder");
    std::optional<std::filesystem::path> path = engine::user_files::resolve(ScenarioLoader::suite_path() + "/" + name);
    // Entries resolve against the scenario folder, not the suites folder: "a.json" means
    // debug_scenarios/a.json.
    std::optional<std::filesystem::path> folder = engine::user_files::resolve(ScenarioLoader::path());
    if (!path || !folder) return std::nullopt;
    return load_file(*path, *folder);
}

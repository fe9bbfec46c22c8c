/*
 * Sets up one developer console whose commands change tokens, gems, level progress, upgrades and
 * settings, or run recorded scenarios and suites. install creates it on the first call, has
 * register_commands fill it, then adds the overlay, debug canvas and scene reloader under the
 * tree's root. Commands receive their arguments as strings, and those that need a service look it
 * up when they run and skip the work if it is missing. The longest path is run_scenario: it
 * parses, loads the record, may import its build, and start_replay passes the record to the
 * router.
 */
#include "utilities/console_commands/console_commands.h"

#include <charconv>
#include <memory>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/level/level.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/scenario_loader/scenario_suite.h"
#include "gameplay/scenario_loader/scenario_suite_runner.h"
#include "levels/levels.h"
#include "utilities/debug_canvas.h"
#include "utilities/dev_console.h"
#include "utilities/dev_console_overlay.h"
#include "utilities/router_service.h"
#include "utilities/scene_reloader.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/tokens.h"
#include "utilities/upgrades.h"

namespace {

// Null until install has got past its checks, so console() can return null. Command callbacks hold
// the object's raw address, so it must stay where it is.
std::unique_ptr<DevConsole> g_console;

// Null both when no Services is current and when it has no T, so callers need to test just one
// pointer.
template <class T>
T* find_service() {
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}

/// A whole number, or none (with a console line naming the text).
std::optional<int> parse_int(DevConsole& console, const std::string& text, const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12abc" reads as 12 and is
    // caught only by ptr != end. ec covers text without digits and values outside int. "-5"
    // passes, while "+5" and " 5" are refused.
    if (text.empty() || ec != std::errc() || ptr != end) {
        console.print(std::string(what) + " must be a whole number, not '" + text + "'");
        return std::nullopt;
    }
    return value;
}

/// The base name check every file-naming command makes, said in the console.
bool base_name_or_refuse(DevConsole& console, const std::string& name) {
    if (ScenarioLoader::is_base_name(name)) return true;
    console.print("Refused '" + name + "': give a file name in the scenario folder, without folders");
    return false;
}

void close_console(DevConsole& console) {
    // toggle would open a console that is already closed, hence the test.
    if (console.is_open()) console.toggle();
}

ScenarioSuiteRunner* ensure_runner() {
    Services* s = Services::current();
    // With no root there is no node to put a new runner under, so the existing one is returned,
    // which may be null; callers have to test for that.
    if (!s || !s->tree().get_root()) return ScenarioSuiteRunner::instance();
    return ScenarioSuiteRunner::ensure_instance(*s->tree().get_root());
}

} // namespace

ConsoleCommands::RunScenarioArgs ConsoleCommands::parse_run_scenario(const std::vector<std::string>& args) {
    RunScenarioArgs out;
    // Each early return leaves `valid` unset while other fields may already be filled, so callers
    // must check `valid` before using them.
    if (args.empty() || !ScenarioLoader::is_base_name(args[0])) return out;
    out.file = args[0];
    // Only the exact text "false" turns the import off; "False", "0" or no argument at all keep it
    // on.
    out.import_build = !(args.size() > 1 && args[1] == "false");
    if (args.size() > 2 && !args[2].empty()) {
        double scale = 0.0;
        const char* end = args[2].data() + args[2].size();
        auto [ptr, ec] = std::from_chars(args[2].data(), end, scale);
        // Written as !(scale > 0.0) so that "nan", which from_chars accepts, is refused as well.
        // 0.5 and 100 pass; 0, 100.5 and "2x" do not.
        if (ec != std::errc() || ptr != end || !(scale > 0.0) || scale > 100.0) return out;
        out.time_scale = scale;
    }
    out.valid = true;
    return out;
}

bool ConsoleCommands::start_replay(const ScenarioRecord& record, double time_scale) {
    RouterService* router = find_service<RouterService>();
    std::optional<LevelType> level = record.level_type();
    // Without a router or a level nothing has been changed yet, and the caller gets false.
    if (!router || !level) return false;
    // The mode travels in its own nested map, level_props, while the record, time scale and level
    // index sit at the top level of the route's properties.
    engine::VariantMap level_props;
    level_props.set("mode", std::int64_t(record.mode));
    engine::VariantMap props;
    props.set("scenario", ScenarioLoader::to_json(record));
    props.set("scenario_time_scale", time_scale);
    props.set("level_index", std::int64_t(Levels::get_level_order(*level)));
    props.set("level_props", level_props);
    router->navigate_to_route(RouterService::Route::LEVEL_PLAYER, props, {});
    return true;
}

void ConsoleCommands::register_commands(DevConsole& c) {
    // The callbacks run long after this call and keep this pointer, so the console must stay at
    // this address for as long as its commands can run.
    DevConsole* console = &c;
    c.add_command("close", [console](const auto&) { close_console(*console); }, {}, 0,
                  "Close the console. Example: close");
    // The callback reads a[0] and a[1] without testing the size, so the count of 2 after the
    // argument names must cover both. The same holds for the other commands that index their
    // arguments.
    c.add_command("gain_tokens", [console](const std::vector<std::string>& a) {
        std::optional<Tokens::Types> type = Tokens::type_from_name(a[0]);
        if (!type) {
            console->print("Unknown token type '" + a[0] + "'");
            return;
        }
        // Both arguments are parsed before any tokens are given, so a bad amount changes nothing.
        std::optional<int> amount = parse_int(*console, a[1], "amount");
        if (!amount) return;
        if (Tokens* tokens = find_service<Tokens>()) tokens->gain_tokens(*type, *amount);
    }, {"token_type", "amount"}, 2, "Gain tokens of a specific type. Example: gain_tokens BASIC 100");
    c.add_command("register_completed_level", [console](const std::vector<std::string>& a) {
        std::optional<int> level = parse_int(*console, a[0], "level_number");
        if (!level) return;
        if (Levels* levels = find_service<Levels>()) levels->progress().register_completed_level(*level, Mode::NORMAL);
    }, {"level_number"}, 1, "Mark a level as completed. Example: register_completed_level 3");
    c.add_command("complete_level", [](const auto&) {
        // Outside a level there is no active level, and the command does nothing, without a
        // message.
        if (Level* level = Level::get_active_level()) level->level_completed();
    }, {}, 0, "Complete the current level. Example: complete_level");
    c.add_command("complete_all_levels", [](const auto&) {
        if (Levels* levels = find_service<Levels>())
            for (int i = 1; i <= levels->get_level_count(); ++i) levels->progress().register_completed_level(i, Mode::NORMAL);
    }, {}, 0, "Complete all levels. Example: complete_all_levels");
    c.add_command("complete_all_hard_levels", [](const auto&) {
        // Stops one short of the level count: with 10 levels, hard completion is registered for 1
        // to 9.
        if (Levels* levels = find_service<Levels>())
            for (int i = 1; i <= levels->get_level_count() - 1; ++i) levels->progress().register_completed_level(i, Mode::HARD);
    }, {}, 0, "Complete all hard levels. Example: complete_all_hard_levels");
    c.add_command("gain_gems", [console](const std::vector<std::string>& a) {
        std::optional<int> amount = parse_int(*console, a[0], "amount");
        if (!amount) return;
        if (Level* level = Level::get_active_level()) level->gain_gems(*amount);
    }, {"amount"}, 1, "Gain gems. Example: gain_gems 100");
    c.add_command("toggle_damage_meter", [](const auto&) {
        if (Settings* settings = find_service<Settings>()) {
            settings->damage_meter_enabled = !settings->damage_meter_enabled;
            settings->save();
        }
    }, {}, 0, "Toggle the damage meter. Example: toggle_damage_meter");
    c.add_command("max_out_tree", [](const auto&) {
        Upgrades* upgrades = find_service<Upgrades>();
        if (!upgrades) return;
        std::vector<UpgradeId> ids;
        // The ids are copied first so that increase_level is not called while the service's own
        // rows are being walked. A maximum level of 3 then means three calls for that id.
        for (const UpgradeDefinition& row : upgrades->upgrades()) ids.push_back(row.id);
        for (UpgradeId id : ids)
            for (int i = upgrades->get_max_level(id); i > 0; --i) upgrades->increase_level(id, true);
    }, {}, 0, "Max out the upgrade tree. Example: max_out_tree");
    c.add_command("run_scenario", [console](const std::vector<std::string>& a) {
        console->print("running scenario " + a[0]);
        if (!base_name_or_refuse(*console, a[0])) return;
        // The name has already passed its check, so a failure here can only come from the time
        // scale. That takes a third argument, which is why the message can read a[2].
        RunScenarioArgs args = parse_run_scenario(a);
        if (!args.valid) {
            console->print("time_scale must be a number above 0 and at most 100, not '" + a[2] + "'");
            return;
        }
        std::optional<ScenarioRecord> record = ScenarioLoader::load_scenario(args.file);
        if (!record) return;
        // The import comes before the navigation, so the build is in place when the level is
        // requested, and the token reset follows the import so that it works on the new build.
        // With "false" the current build stays.
        if (args.import_build) {
            console->print("importing build...");
            if (Upgrades* upgrades = find_service<Upgrades>()) {
                upgrades->import_build(record->upgrades);
                upgrades->reset_tokens_to_build();
            }
        }
        console->print(record->level);
        console->print("running level: " + record->level);
        console->print("running mode: " + std::string(mode_name(record->mode)));
        start_replay(*record, args.time_scale);
        close_console(*console);
    }, {"scenario", "import_build", "time_scale"}, 1, "Run a scenario. Example: run_scenario level_1_arrow_tower.json");
    c.add_command("import_scenario", [console](const std::vector<std::string>& a) {
        if (!base_name_or_refuse(*console, a[0])) return;
        std::optional<ScenarioRecord> record = ScenarioLoader::load_scenario(a[0]);
        if (!record) return;
        // Unlike run_scenario, this neither calls reset_tokens_to_build nor starts a level.
        if (Upgrades* upgrades = find_service<Upgrades>()) upgrades->import_build(record->upgrades);
    }, {"scenario"}, 1, "Import a scenario to see just the build. Example: import_scenario level_1_arrow_tower.json");
    c.add_command("export_scenario", [console](const std::vector<std::string>& a) {
        if (!base_name_or_refuse(*console, a[0])) return;
        if (ScenarioLoader::export_scenario_build(a[0])) console->print("exported " + a[0]);
    }, {"scenario"}, 1, "Export the current build to a JSON file. Example: export_scenario level_1_arrow_tower.json");
    c.add_command("run_suite", [console](const std::vector<std::string>& a) {
        if (!base_name_or_refuse(*console, a[0])) return;
        ScenarioSuiteRunner* runner = ensure_runner();
        std::optional<ScenarioSuite> suite = ScenarioSuite::load_scenario_suite_from_string(a[0]);
        // Ends with the console still open when the suite did not load or there is no runner; it
        // closes only after a run was started.
        if (!suite || !runner) return;
        runner->run_suite(std::move(*suite));
        close_console(*console);
    }, {"suite"}, 1, "Run a suite. Example: run_suite campaign.suite");
    c.add_command("reset_tokens_to_build", [](const auto&) {
        if (Upgrades* upgrades = find_service<Upgrades>()) upgrades->reset_tokens_to_build();
    }, {}, 0, "Reset tokens to the build. Example: reset_tokens_to_build");
    c.add_command("run_scenario_report", [console](const auto&) {
        // Prints the report of the last suite run (the runner is made when there is none).
        if (ScenarioSuiteRunner* runner = ensure_runner()) {
            // This command starts no scenario. With an empty report only this notice appears,
            // since the loop has nothing to print and the passed line is held back.
            if (runner->report.empty()) console->print("No suite has run yet");
            for (const auto& item : runner->report) console->print(ScenarioSuiteRunner::report_line(item));
            if (!runner->report.empty()) console->print(runner->passed_line());
        }
        close_console(*console);
    }, {}, 0, "Run a scenario and print the report. Example: run_scenario_report");
    c.add_command("import_build", [](const std::vector<std::string>& a) {
        if (Upgrades* upgrades = find_service<Upgrades>()) upgrades->import_build_from_json_string(a[0]);
    }, {"json"}, 1, "Import a build from a JSON file, from the active_upgrades event property in PostHog.");

    // The folders are listed once, at registration, so a file exported later is missing from the
    // suggestions. Typing its name still works, as the commands do not consult these lists.
    c.add_command_autocomplete_list("run_suite", ScenarioLoader::list_scenario_files(ScenarioLoader::SUITE_FOLDER, ScenarioSuite::EXTENSION));
    std::vector<std::string> scenarios = ScenarioLoader::list_scenario_files(ScenarioLoader::SCENARIO_FOLDER, ".json");
    c.add_command_autocomplete_list("run_scenario", scenarios);
    c.add_command_autocomplete_list("import_scenario", scenarios);
}

DevConsole* ConsoleCommands::console() { return g_console.get(); }

void ConsoleCommands::install(engine::SceneTree& tree, Services& services, bool debug_build) {
    // In a release nothing is created, so no command can be reached.
    if (services.flags().release || !tree.get_root()) return;
    // A later call keeps the console, which avoids registering the commands twice, but still makes
    // the three nodes below under the root of the tree it is given.
    if (!g_console) {
        g_console = std::make_unique<DevConsole>();
        register_commands(*g_console);
    }
    engine::Node& root = *tree.get_root();
    root.make_child<DevConsoleOverlay>(*g_console);
    root.make_child<DebugCanvas>();
    root.make_child<SceneReloader>(debug_build);
}

#pragma once
// ConsoleCommands: the sixteen developer commands of the console. They change
// progress, tokens, gems and upgrades directly and start scenario runs and
// suites. Commands that name a file take a base name only: nothing reaches
// outside the scenario folder. Development builds only; `install` puts the
// registry, its overlay, the debug canvas and the scene reloader in place.

#include <string>
#include <vector>

#include "gameplay/scenario_loader/scenario_record.h"

class DevConsole;
class Services;
namespace engine {
class Node;
class SceneTree;
}

class ConsoleCommands {
public:
    /// Registers every command with `console`, with the autocomplete lists of the folders as
    /// they are now. The commands reach the services through the current context.
    static void register_commands(DevConsole& console);

    /// What app/main.cpp calls once the services are up: in development builds adds the
    /// console (with its overlay), the debug canvas and the scene reloader under the root;
    /// in release builds adds nothing. `debug_build` is the program's debug-build flag.
    static void install(engine::SceneTree& tree, Services& services, bool debug_build);
    /// The console `install` made; null before or in release builds.
    static DevConsole* console();

    /// Starts a replay of `record` on the level screen at `time_scale`, in the record's own
    /// mode (the HUD's replay button and `run_scenario` use it). False without a router.
    static bool start_replay(const ScenarioRecord& record, double time_scale);

    /// The arguments of `run_scenario` as the command reads them: a file name, whether to
    /// import the build (all but "false"), and the time scale ("" means 5).
    struct RunScenarioArgs {
        std::string file;
        bool import_build = true;
        double time_scale = 5.0;
        bool valid = false;
    };
    static RunScenarioArgs parse_run_scenario(const std::vector<std::string>& args);
};

// The developer console: how typed lines reach commands, and the commands
// that name files refusing anything outside the scenario folder.

#include <gtest/gtest.h>

#include "engine/io/user_files.h"
#include "foundation_services/test_world.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "utilities/console_commands/console_commands.h"
#include "utilities/dev_console.h"
#include "utilities/router_service.h"

namespace {

// One handler call as the console made it, with the argument list the handler received.
struct Call {
    std::string name;
    std::vector<std::string> args;
};

/// Records the navigations the commands ask for.
class FakeRouter : public RouterService {
public:
    // Stores the request instead of changing scenes, so no level starts. Every route is kept in
    // order, but just the newest props.
    void navigate_to_route(Route route, const engine::VariantMap& props, const engine::VariantMap&) override {
        routes.push_back(route);
        last = props;
    }
    std::vector<Route> routes;
    engine::VariantMap last;
};

} // namespace

TEST(DevConsole, TypedArgumentsArriveByNameWithOptionalOnesEmpty) {
    DevConsole console;
    std::vector<Call> calls;
    // Three argument names with one required: the handler gets three strings however few were
    // typed, with "" for those left out, so it can index them without checking the size.
    console.add_command("run", [&](const std::vector<std::string>& a) { calls.push_back({"run", a}); }, {"file", "import", "scale"}, 1, "h");
    // No names are given here, so this command takes no arguments and "close now" is refused.
    console.add_command("close", [&](const std::vector<std::string>& a) { calls.push_back({"close", a}); });
    struct Case {
        const char* line;
        bool ok;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"run a.json", true, {"a.json", "", ""}},
        {"  run   a.json  false ", true, {"a.json", "false", ""}},
        {"run a.json false 2", true, {"a.json", "false", "2"}},
        {"run", false, {}},                     // a required argument is missing
        {"run a b c d", false, {}},             // more than the command names
        {"close now", false, {}},
        {"fly", false, {}},                     // no such command
    };
    for (const Case& c : cases) {
        // Emptied for each line, so the size check below counts the calls of this line alone.
        calls.clear();
        EXPECT_EQ(console.execute(c.line), c.ok) << c.line;
        // A refused line must not reach its handler at all. This has to be an ASSERT, because
        // calls[0] is read next.
        ASSERT_EQ(calls.size(), c.ok ? 1u : 0u) << c.line;
        if (c.ok) EXPECT_EQ(calls[0].args, c.args) << c.line;
    }
    // A blank line counts as handled and prints nothing, which is why the last line of output is
    // still the one from "fly", the final row of the table.
    EXPECT_TRUE(console.execute("   "));
    EXPECT_TRUE(console.lines().back().starts_with("Command not found: fly"));
}

TEST(DevConsole, CompletesCommandsThenTheirFirstArgument) {
    DevConsole console;
    // The handlers are empty functions, which is enough here because completion and help do not
    // run a command.
    console.add_command("run_suite", {}, {"suite"}, 1);
    console.add_command("run_scenario", {}, {"scenario"}, 1);
    console.add_command("close", {});
    console.add_command_autocomplete_list("run_scenario", {"level_1.json", "level_2.json", "other.json"});
    // Matches come back in the order of registration, not sorted: run_suite was added first.
    EXPECT_EQ(console.complete("run_"), (std::vector<std::string>{"run_suite", "run_scenario"}));
    EXPECT_EQ(console.complete("run_scenario lev"), (std::vector<std::string>{"level_1.json", "level_2.json"}));
    // The space after the name moves completion on to the argument, and an empty prefix matches
    // the whole list. A second argument gets no suggestions.
    EXPECT_EQ(console.complete("run_scenario "), (std::vector<std::string>{"level_1.json", "level_2.json", "other.json"}));
    EXPECT_TRUE(console.complete("run_scenario a b").empty());
    // The text after the colon is the description, which was left out when run_suite was added.
    EXPECT_EQ(console.help_lines().front(), "run_suite <suite>: ");
}

TEST(ConsoleCommands, RegistersTheSixteenCommandsInOrder) {
    TestWorld world;
    DevConsole console;
    ConsoleCommands::register_commands(console);
    std::vector<std::string> names;
    for (const auto& c : console.commands()) names.push_back(c.name);
    // The order is part of the check, since help and completion list commands as they were
    // registered. A new command needs its name added here at the right place.
    EXPECT_EQ(names, (std::vector<std::string>{"close", "gain_tokens", "register_completed_level", "complete_level",
                                               "complete_all_levels", "complete_all_hard_levels", "gain_gems",
                                               "toggle_damage_meter", "max_out_tree", "run_scenario", "import_scenario",
                                               "export_scenario", "run_suite", "reset_tokens_to_build",
                                               "run_scenario_report", "import_build"}));
    // Only the file name is required; the import flag and the time scale may be left out and reach
    // parse_run_scenario as empty strings.
    EXPECT_EQ(console.find("run_scenario")->required, 1);
    EXPECT_EQ(console.find("gain_tokens")->required, 2);
}

TEST(ConsoleCommands, FileNamesThatLeaveTheScenarioFolderAreRefused) {
    FakeRouter* router = nullptr;
    ServicesConfig config;
    config.startup_order = Services::default_startup_order();
    // The Router step is replaced in the startup order before the world is built, because the
    // services are constructed from these steps. Changing the config after that would leave the
    // real router in place.
    for (ServiceStep& step : *config.startup_order)
        if (step.name == "Router")
            step.construct = [&router](Services& s) {
                auto fake = std::make_unique<FakeRouter>();
                // The services take ownership on the next line, so the raw pointer is fetched
                // first. It is valid for as long as the world lives.
                router = fake.get();
                s.adopt<RouterService>("Router", std::move(fake));
            };
    TestWorld world({}, std::move(config));
    // Shows that a step named "Router" was found and has run. Without this, a renamed step would
    // lead to a null pointer further down.
    ASSERT_NE(router, nullptr);
    // A valid scenario one folder up: reaching it must not work.
    engine::user_files::write_file("secret.json", R"({"level":"LEVEL_1"})");
    // Both files exist and hold the same valid scenario, so a refusal below comes from the name
    // and not from a missing or broken file.
    engine::user_files::write_file("debug_scenarios/ok.json", R"({"level":"LEVEL_1"})");
    DevConsole console;
    ConsoleCommands::register_commands(console);
    // The names cover steps to the parent folder, an absolute path, a subfolder, a bare "..", a
    // leading dot and a backslash, spread over the four commands that take a file name.
    const char* refused[] = {
        "run_scenario ../secret.json",
        "run_scenario /etc/passwd",
        "import_scenario ../secret.json",
        "export_scenario ../escaped.json",
        "export_scenario sub/escaped.json",
        "export_scenario ..",
        "run_suite ../../x.suite",
        "run_scenario .hidden.json",
        "run_scenario a\\b.json",
    };
    for (const char* line : refused) {
        console.execute(line);
        EXPECT_TRUE(console.lines().back().starts_with("Refused '")) << line << " -> " << console.lines().back();
    }
    // The name has to be checked before the command acts: a refused run asks for no navigation and
    // a refused export leaves no file behind.
    EXPECT_TRUE(router->routes.empty());
    EXPECT_FALSE(engine::user_files::exists("escaped.json"));
    EXPECT_FALSE(engine::user_files::exists("debug_scenarios/sub/escaped.json"));

    // The counterpart to the refusals: a plain name in the folder gets through. The scale "2"
    // arrives as the number 2.0 and LEVEL_1 as the level index 1.
    console.execute("run_scenario ok.json false 2");
    ASSERT_EQ(router->routes.size(), 1u);
    EXPECT_EQ(router->routes[0], RouterService::Route::LEVEL_PLAYER);
    EXPECT_EQ(router->last.get("scenario_time_scale", {}).to_float(), 2.0);
    EXPECT_EQ(router->last.get("level_index", {}).to_int(), 1);
}

TEST(ConsoleCommands, RunScenarioReadsItsOptionalArguments) {
    struct Case {
        std::vector<std::string> args;
        bool valid;
        bool import_build;
        double scale;
    };
    // Arguments are padded to three strings, as the console delivers them. An empty scale means
    // 5.0, and a scale that is not a number or is negative makes the whole set invalid.
    const Case cases[] = {
        {{"a.json", "", ""}, true, true, 5.0},
        {{"a.json", "false", ""}, true, false, 5.0},
        {{"a.json", "False", "2"}, true, true, 2.0},   // only "false" keeps the build
        {{"a.json", "", "0.5"}, true, true, 0.5},
        {{"a.json", "", "fast"}, false, true, 5.0},
        {{"a.json", "", "-1"}, false, true, 5.0},
        {{"../a.json", "", ""}, false, true, 5.0},
    };
    for (const Case& c : cases) {
        ConsoleCommands::RunScenarioArgs a = ConsoleCommands::parse_run_scenario(c.args);
        EXPECT_EQ(a.valid, c.valid) << c.args[0] << " " << c.args[2];
        // The other fields are compared for valid rows only, so the import and scale values in the
        // last three rows have no effect.
        if (!a.valid) continue;
        EXPECT_EQ(a.import_build, c.import_build) << c.args[1];
        EXPECT_EQ(a.time_scale, c.scale);
    }
}

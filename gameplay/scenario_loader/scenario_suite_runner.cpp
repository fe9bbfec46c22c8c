/*
 * Plays a suite in one of two ways: at once through a caller's function, or as a detached
 * coroutine that sends each level through the router and waits for its end. Both ways share one
 * sequence: begin() clears the report, add_item() judges and prints a record as soon as it ends,
 * and finish() prints the whole report again with the count.
 */
#include "gameplay/scenario_loader/scenario_suite_runner.h"

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "levels/levels.h"
#include "ui/project_colors.h"
#include "utilities/router_service.h"
#include "utilities/services.h"
#include "utilities/upgrades.h"

ENGINE_REGISTER_CLASS(ScenarioSuiteRunner)

namespace {

// A handle, not a raw pointer: once the runner is freed it reads as null, and ensure_instance()
// makes a new one.
engine::Handle<ScenarioSuiteRunner> g_instance;

std::string hex(engine::Color c) {
    char buf[10] = {};
    c.to_html(buf, false);
    return buf;
}

} // namespace

ScenarioSuiteRunner::ScenarioSuiteRunner() : engine::Node("ScenarioLoader") {
    set_process_mode(ProcessMode::ALWAYS);
}

ScenarioSuiteRunner* ScenarioSuiteRunner::instance() { return g_instance.get(); }

ScenarioSuiteRunner* ScenarioSuiteRunner::ensure_instance(engine::Node& root) {
    // A living runner is returned whatever `root` is; `root` matters only when one has to be made.
    if (ScenarioSuiteRunner* r = g_instance.get()) return r;
    auto* runner = root.make_child<ScenarioSuiteRunner>();
    g_instance = engine::Handle<ScenarioSuiteRunner>(runner);
    engine::log_info("Scenario Loader ready");
    return runner;
}

std::string ScenarioSuiteRunner::report_line(const ReportItem& item) {
    const engine::Color color = item.assertion_met ? ProjectColors::SUCCESS_FOREGROUND : ProjectColors::FAIL_FOREGROUND;
    return "[color=" + hex(color) + "][" + (item.assertion_met ? "x" : " ") + "] " + item.name +
           ": did win: " + (item.did_win ? "true" : "false") +
           ", assertion: " + (item.assertion == ScenarioRecord::Assertion::SUCCESS ? "SUCCESS" : "FAIL") +
           ", assertion met: " + (item.assertion_met ? "true" : "false") + "[/color]";
}

int ScenarioSuiteRunner::passed_count() const {
    int n = 0;
    for (const ReportItem& item : report) n += item.assertion_met ? 1 : 0;
    return n;
}

std::string ScenarioSuiteRunner::passed_line() const {
    return std::to_string(passed_count()) + " / " + std::to_string(report.size()) + " scenarios passed";
}

void ScenarioSuiteRunner::emit_line(const std::string& line) {
    if (print)
        print(line);
    else
        engine::log_info(line);
}

// Takes the suite by value and moves it in, so the caller's copy is not needed during the run.
void ScenarioSuiteRunner::begin(ScenarioSuite suite) {
    state = State::RUNNING;
    active_suite = std::move(suite);
    emit_line("Running suite: " + active_suite.name);
    report.clear();
}

void ScenarioSuiteRunner::add_item(const ScenarioRecord& record, bool did_win) {
    ReportItem item;
    item.name = record.name.empty() ? record.level : record.name;
    item.did_win = did_win;
    item.assertion = record.assertion;
    // Compares two booleans: FAIL and lost gives false == false, so the assertion is met; FAIL and
    // won gives false == true, so it is not.
    item.assertion_met = (record.assertion == ScenarioRecord::Assertion::SUCCESS) == did_win;
    // Printed before the push, because the move empties `item`.
    emit_line(report_line(item));
    report.push_back(std::move(item));
}

void ScenarioSuiteRunner::finish() {
    state = State::FINISHED;
    emit_line("--------------------------------");
    emit_line("Suite: " + active_suite.name + " finished");
    for (const ReportItem& item : report) emit_line(report_line(item));
    emit_line(passed_line());
}

static int level_order_of(const ScenarioRecord& record) {
    std::optional<LevelType> level = record.level_type();
    // A record whose level has no known type is treated as level 1.
    return level ? Levels::get_level_order(*level) : 1;
}

void ScenarioSuiteRunner::run_suite_with(ScenarioSuite suite, const PlayOne& play) {
    begin(std::move(suite));
    for (const ScenarioRecord& record : active_suite.loaded_scenarios) {
        emit_line("Scenario level: " + std::to_string(level_order_of(record)));
        // With an empty `play` each record counts as lost, so only FAIL records are met.
        add_item(record, play ? play(record) : false);
    }
    finish();
}

void ScenarioSuiteRunner::run_suite(ScenarioSuite suite) {
    begin(std::move(suite));
    // run_suite() does not wait for the levels; the coroutine calls finish() after the last one.
    engine::detach(run_in_game());
}

engine::Task<> ScenarioSuiteRunner::run_in_game() {
    engine::Handle<ScenarioSuiteRunner> self(this);
    // Copied into the coroutine, so the loop's references do not depend on `active_suite` staying
    // unchanged during the waits.
    const std::vector<ScenarioRecord> records = active_suite.loaded_scenarios;
    for (const ScenarioRecord& record : records) {
        // Looked up anew for each record, since pointers from the round before may not outlive the
        // level played in between.
        Services* s = Services::current();
        RouterService* router = s ? s->find<RouterService>() : nullptr;
        if (!router) {
            engine::log_warning("Suite " + active_suite.name + ": no router; stopped");
            // Leaves the loop but still reaches finish(): a suite of five stopped at its third
            // record reports out of 2.
            break;
        }
        emit_line("Scenario level: " + std::to_string(level_order_of(record)));
        // The build goes in before the navigation, so the level starts with it; without an
        // Upgrades service the level is played all the same.
        if (Upgrades* upgrades = s->find<Upgrades>()) upgrades->import_build(record.upgrades);
        engine::VariantMap props;
        // No mode is passed: a suite plays every level in normal mode.
        props.set("scenario", ScenarioLoader::to_json(record));
        props.set("scenario_time_scale", SUITE_TIME_SCALE);
        props.set("level_index", std::int64_t(level_order_of(record)));
        router->navigate_to_route(RouterService::Route::LEVEL_PLAYER, props, {});
        // The signal is class-wide, so the wait needs no pointer to the player; the result goes to
        // this round's record.
        auto [name, won] = co_await ScenarioPlayer::static_signals.scenario_ended;
        (void)name;
        // The runner may have been freed during the wait, so no member is touched before this
        // check.
        if (!self) co_return;
        add_item(record, won);
        if (Services* now = Services::current())
            if (RouterService* r = now->find<RouterService>()) r->navigate_to_route(RouterService::Route::UPGRADE_TREE, {}, {});
        // Keeps this route change and the next record's navigation out of the same frame.
        co_await engine::next_frame();
        if (!self) co_return;
    }
    finish();
}

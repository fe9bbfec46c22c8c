#pragma once
// ScenarioSuiteRunner: plays the scenarios of a suite one after another and
// reports whether each ended as expected. A SUCCESS scenario is expected to
// win, a FAIL one to lose. Lines go to `print` (the console's rich output in
// the game); none of them carries a time or a count of frames, so the same
// suite on the same build prints the same report byte for byte.
//
// The game runs a suite through the router and the level's scenario player
// (`run_suite`, one level after another on screen); the headless runner and
// CI pass a function that plays one record to its end and says whether it won
// (`run_suite_with`).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"
#include "gameplay/scenario_loader/scenario_suite.h"

class ScenarioSuiteRunner : public engine::Node {
    ENGINE_CLASS(ScenarioSuiteRunner, engine::Node)

public:
    enum class State { IDLE, RUNNING, FINISHED };
    /// Every scenario of a suite plays at this time scale.
    static constexpr double SUITE_TIME_SCALE = 5.0;

    struct ReportItem {
        std::string name;
        bool did_win = false;
        ScenarioRecord::Assertion assertion = ScenarioRecord::Assertion::SUCCESS;
        bool assertion_met = false;
    };

    /// Plays one record to its end; true when the level was won.
    using PlayOne = std::function<bool(const ScenarioRecord&)>;

    ScenarioSuiteRunner();

    /// The one runner of the game, made on demand under the root; null until then.
    static ScenarioSuiteRunner* instance();
    /// The runner under `root`, made there when there is none.
    static ScenarioSuiteRunner* ensure_instance(engine::Node& root);

    State state = State::IDLE;
    ScenarioSuite active_suite;
    std::vector<ReportItem> report;
    /// Where the report's lines go; null logs them.
    std::function<void(const std::string&)> print;

    /// Runs the suite in the game: each record's build is applied, the level plays through
    /// the router at SUITE_TIME_SCALE in normal mode, and the upgrade tree follows its end.
    void run_suite(ScenarioSuite suite);
    /// Runs the suite by calling `play` for each record, at once.
    void run_suite_with(ScenarioSuite suite, const PlayOne& play);

    /// "[color=...][x] name: did win: true, assertion: SUCCESS, assertion met: true".
    static std::string report_line(const ReportItem& item);
    /// "%d / %d scenarios passed".
    std::string passed_line() const;
    int passed_count() const;

private:
    void begin(ScenarioSuite suite);
    void add_item(const ScenarioRecord& record, bool did_win);
    void finish();
    void emit_line(const std::string& line);
    engine::Task<> run_in_game();
};

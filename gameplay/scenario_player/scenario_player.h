#pragma once
// ScenarioPlayer: replays a recorded run inside the running level. It
// performs the recorded actions in order as soon as the gems allow each one
// (a failed action is tried again at the next change of the gem count, never
// skipped), starts every wave as soon as the previous ones are over, and runs
// the game at its time scale. When the level ends it announces the result.
//
// Building, upgrading, enchanting, demolishing and unlocking go through
// `tower_actions`: the level's build points and towers (ScenarioTowerActions)
// unless a test installs its own. A demolition is waited for before the next
// action. Once every action is done, the gems go into upgrades of the
// cheapest towers while `auto_upgrade` is on.
//
// `running` is class-wide and outlives no replay: when the last player goes,
// it is off again, so a level played after a replay is played by hand.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"
#include "gameplay/scenario_loader/scenario_record.h"
#include "gameplay/scenario_player/scenario_tower_actions.h"

class Level;

class ScenarioPlayer : public engine::Node {
    ENGINE_CLASS(ScenarioPlayer, engine::Node)

public:
    /// Performs a build, upgrade or enchant on the level; true when it was done.
    using TowerActions = std::function<bool(Level& level, const PlayerAction& action)>;
    static inline TowerActions tower_actions = &ScenarioTowerActions::perform;

    /// A replay runs (class-wide: every player shares it).
    static inline bool running = false;

    struct StaticSignals {
        /// The record's name and whether the level was won.
        engine::Signal<std::string, bool> scenario_ended;
    };
    static inline StaticSignals static_signals;

    ScenarioPlayer();
    ~ScenarioPlayer() override;

    ScenarioRecord scenario;
    bool auto_upgrade = true;
    double time_scale = 5.0;
    int action_index = 0;
    bool running_action = false;

    /// What the replay did, in order: "<tick> START_WAVE <n>" and "<tick> <ACTION> <x>,<y>".
    const std::vector<std::string>& replay_log() const { return replay_log_; }

    void toggle_running();
    /// Performs the next action when nothing is under way.
    void run_next_action();

protected:
    void _ready() override;

private:
    engine::Task<> start();
    bool perform(Level& level, const PlayerAction& action);
    /// The action at `action_index` was done: logged, and the next one follows.
    void action_done(const PlayerAction& action);
    engine::Task<> wait_for_demolition(engine::Handle<engine::Node> tower, PlayerAction action);
    void press_start(Level& level);
    void note(const std::string& what);

    engine::Handle<Level> level_;
    std::vector<std::string> replay_log_;
    // The game tick the replay started at: the log counts from it, so a replay
    // reads the same whatever was played before it in the session.
    std::uint64_t start_tick_ = 0;
    bool started_ = false;
    /// Players alive now; the last one to go turns `running` off.
    static inline int alive_players_ = 0;
};

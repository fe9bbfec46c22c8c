/*
 * Replays a record by reacting to the level's signals: start() waits for the level and connects to
 * it, and run_next_action() walks the action list until one action cannot be done yet. Progress is
 * `action_index`, which moves on only after a success, while `running_action` keeps a second walk
 * from starting inside the first. Gem changes, the toggle and finished demolitions lead back into
 * that walk. Actions and waits may free the player or the level, so handles are checked after
 * them.
 */
#include "gameplay/scenario_player/scenario_player.h"

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "entities/gem/gem.h"
#include "entities/tower/tower.h"
#include "gameplay/level/level.h"
#include "gameplay/level/spawn_manager.h"

ENGINE_REGISTER_CLASS(ScenarioPlayer)

ScenarioPlayer::ScenarioPlayer() : engine::Node("ScenarioPlayer") { ++alive_players_; }

// With two players alive, the first to go takes the count from 2 to 1 and leaves the switch alone.
ScenarioPlayer::~ScenarioPlayer() {
    // A replay's switch must not drive the next level played by hand (its mark auto-targets,
    // its gems fly in by themselves).
    if (--alive_players_ == 0) running = false;
}

void ScenarioPlayer::_ready() {
    // Guards against a second _ready(), which would connect the signals twice.
    if (started_) return;
    started_ = true;
    if (const engine::SceneTree* tree = get_tree()) start_tick_ = tree->get_game_ticks();
    engine::log_info("Scenario Player ready");
    // An empty scenario leaves the player idle: nothing is connected, the time scale stays as it
    // is, and no end is announced.
    if (scenario.empty()) {
        engine::log_info("Scenario is empty");
        return;
    }
    engine::detach(start());
}

engine::Task<> ScenarioPlayer::start() {
    engine::Handle<ScenarioPlayer> self(this);
    engine::Handle<Level> level = co_await Level::level_ready();
    if (!self || !level) co_return;
    level_ = level;
    // This is the retry for an action that failed. The guard matters when an action itself changes
    // the gem count: the walk already under way must not be entered again.
    level->gems_changed.connect([this](std::int64_t) {
        if (!running_action) run_next_action();
    }, this);
    // Actions come before the first wave, so whatever the starting gems allow is done when it
    // begins.
    if (running) {
        run_next_action();
        // Read from the handle again, because the actions just run may have ended the level.
        if (Level* l = level_.get()) press_start(*l);
    }
    // Waves can overlap, so the end of one starts the next only when no other is still in
    // progress.
    if (SpawnManager* sm = level->get_spawn_manager())
        sm->wave_completed.connect([this](int) {
            Level* l = level_.get();
            SpawnManager* m = l ? l->get_spawn_manager() : nullptr;
            if (running && l && m && !l->is_game_over() && !m->compute_any_wave_in_progress()) press_start(*l);
        }, this);
    // Every dropped gem is picked up at once while a replay runs.
    Gem::static_signals.dropped.connect([](Gem* gem) {
        // The pick-up is deferred until the signal is over, and the gem may be gone by then; the
        // handle shows that.
        engine::Handle<Gem> dropped(gem);
        if (!running || !dropped) return;
        if (engine::SceneTree* tree = dropped->get_tree())
            tree->call_deferred([dropped] {
                if (Gem* g = dropped.get()) g->pick_up();
            });
    }, this);
    // The signal is shared by all levels, so the id picks out this player's own.
    Level::static_signals.level_ended.connect([this](engine::ObjectId id, bool won) {
        if (level_.id() == id) static_signals.scenario_ended.emit(scenario.name, won);
    }, this);
    if (engine::SceneTree* tree = get_tree()) tree->set_time_scale(time_scale);
}

// Switching on again resumes at `action_index`, not at the first action. Before the level is ready
// the walk returns at once, and start() begins it later.
void ScenarioPlayer::toggle_running() {
    running = !running;
    engine::log_info(std::string("scenario player running: ") + (running ? "true" : "false"));
    if (running) run_next_action();
}

void ScenarioPlayer::note(const std::string& what) {
    const engine::SceneTree* tree = get_tree();
    // Ticks are relative: game tick 1500 in a replay that began at 1200 is written as 300.
    replay_log_.push_back(std::to_string(tree ? tree->get_game_ticks() - start_tick_ : 0) + " " + what);
}

void ScenarioPlayer::press_start(Level& level) {
    // The press may be refused, so the wave number tells whether it worked: going from 3 to 4 logs
    // "START_WAVE 4".
    const int before = level.current_wave;
    level._on_start_wave_button_pressed();
    if (level.current_wave != before) note("START_WAVE " + std::to_string(level.current_wave));
}

void ScenarioPlayer::run_next_action() {
    Level* level = level_.get();
    if (!running || running_action || !level) return;
    engine::Handle<ScenarioPlayer> self(this);
    // With all actions done the body is skipped, so later gem changes go straight to the
    // auto-upgrade below.
    while (self && action_index < int(scenario.actions.size())) {
        running_action = true;
        // A copy, so the action stays valid even if performing it frees this player and its
        // scenario.
        const PlayerAction action = scenario.actions[size_t(action_index)];
        // A demolition is finished before the next action.
        engine::Handle<engine::Node> demolished;
        // Found before the demolition, while the tower still stands in its cell. An empty cell
        // gives a null handle, and then there is nothing to wait for.
        if (action.type == LevelInterface::ActionType::DEMOLISH_TOWER)
            demolished = engine::Handle<engine::Node>(ScenarioTowerActions::tower_at(*level, action.coords));
        const bool done = perform(*level, action);
        if (!self) return;
        if (done && demolished) {
            engine::detach(wait_for_demolition(demolished, action));
            return;  // running_action stays set until the tower is gone
        }
        running_action = false;
        if (!done) return;  // tried again at the next change of the gem count
        action_done(action);
        level = level_.get();
        if (!level) return;
    }
    // Every action done: the gems left go into the cheapest upgrades.
    if (self && auto_upgrade && level && action_index >= int(scenario.actions.size())) level->auto_upgrade_towers(true);
}

void ScenarioPlayer::action_done(const PlayerAction& action) {
    const std::string cell = std::to_string(action.coords.x) + "," + std::to_string(action.coords.y);
    engine::log_info("Ran action " + std::string(PlayerActionNames::type_name(action.type)) + " at " + cell);
    note(std::string(PlayerActionNames::type_name(action.type)) + " " + cell);
    ++action_index;
}

// The parameters are taken by value because the coroutine outlives the caller's locals. The wait
// ends when the tower is freed or merely queued for deletion.
engine::Task<> ScenarioPlayer::wait_for_demolition(engine::Handle<engine::Node> tower, PlayerAction action) {
    engine::Handle<ScenarioPlayer> self(this);
    while (tower && !tower->is_queued_for_deletion()) co_await engine::next_frame();
    if (!self) co_return;
    running_action = false;
    action_done(action);
    // Takes up the walk that run_next_action() left when it handed over to this wait.
    run_next_action();
}

bool ScenarioPlayer::perform(Level& level, const PlayerAction& action) {
    switch (action.type) {
        case LevelInterface::ActionType::DEMOLISH_TOWER:
            // An empty cell counts as done.
            if (tower_actions) tower_actions(level, action);
            return true;
        case LevelInterface::ActionType::BUILD_TOWER:
        case LevelInterface::ActionType::UPGRADE_TOWER:
        case LevelInterface::ActionType::ENCHANT_TOWER:
        case LevelInterface::ActionType::UNLOCK_BUILD_POINT:
            // With no `tower_actions` installed the action counts as not done, and the replay
            // stays at it.
            return tower_actions && tower_actions(level, action);
    }
    return false;
}

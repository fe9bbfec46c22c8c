/*
 * Plays one level in a loop of single ticks until its end sequence finishes or the step cap is
 * reached, and condenses the outcome into a Result that line turns into text. run first settles
 * the scenario record and imports its upgrades, then adds a LevelPlayer under the root, steps the
 * tree, and reads the level's figures before destroying the screen. The tree belongs to the caller
 * and is used again afterwards, so ticks are measured relative to the start.
 */
#include "gameplay/level/headless_level_run.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/random/stable_hash.h"
#include "engine/scene/scene_tree.h"
#include "entities/core/core.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_player.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "utilities/services.h"
#include "utilities/upgrades.h"

std::string HeadlessLevelRun::Result::line() const {
    char hash[17];
    // Sixteen zero-padded hex digits and the terminator fill the 17 bytes exactly; the cast gives
    // the argument the type that %llx expects.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(action_hash));
    char health[32];
    std::snprintf(health, sizeof health, "%g", core_health);
    // A loss is reported only for a finished run; one that stopped early reads as unfinished
    // whatever won holds.
    std::string out = finished ? (won ? "won" : "lost") : "unfinished (step cap reached)";
    out += " waves=" + std::to_string(waves_completed) + "/" + std::to_string(waves_total);
    out += " core=" + std::string(health);
    out += " gems=" + std::to_string(gems);
    out += " rewards=" + rewards;
    out += " end_tick=" + std::to_string(end_tick);
    out += " seed=" + std::to_string(seed);
    out += " actions=" + std::string(hash);
    return out;
}

HeadlessLevelRun::Result HeadlessLevelRun::run(engine::SceneTree& tree, const Options& options) {
    // The options win over the scenario for level and mode, while a name already in the record is
    // kept. The seed comes from the options if given, then from the scenario, then from
    // DEFAULT_SEED, so it is set whenever it is dereferenced below.
    ScenarioRecord record = options.scenario.value_or(ScenarioRecord{});
    record.level = std::string(level_type_name(options.level));
    record.mode = options.mode;
    if (record.name.empty()) record.name = record.level;
    if (options.seed) record.seed = options.seed;
    if (!record.seed) record.seed = Level::DEFAULT_SEED;

    // Ticks are counted from here, so a run reads the same after other runs in the same tree.
    const std::uint64_t start_tick = tree.get_game_ticks();
    Services* services = Services::current();
    // Imported before the player joins the tree, so the upgrades are in place by the time the
    // level exists.
    if (services && !record.upgrades.empty())
        if (Upgrades* upgrades = services->find<Upgrades>()) upgrades->import_build(record.upgrades);

    auto player = std::make_unique<LevelPlayer>();
    player->level_type = options.level;
    player->level_props.set("mode", std::int64_t(options.mode));
    player->level_props.set("seed", std::int64_t(*record.seed));
    player->scenario = record;
    player->scenario_time_scale = 1.0;
    player->show_hud = options.show_hud;
    auto* screen = static_cast<LevelPlayer*>(tree.get_root()->add_child(std::move(player)));
    // A tick may free the screen, so the raw pointer is used only before the loop and this handle
    // afterwards.
    engine::Handle<LevelPlayer> alive(screen);

    Result result;
    result.seed = *record.seed;
    Level* level = screen->get_level();
    // Set before the first tick, so no hit during the loop lowers the core's health.
    if (options.invulnerable_core && level && level->core)
        level->core->get_health_component()->infinite_health = true;
    // The replay's clock is the engine's fixed step: time scale changes nothing of the outcome.
    tree.set_time_scale(1.0);
    while (alive && level && !level->end_sequence_finished && result.ticks < options.max_ticks) {
        tree.run_ticks(1);
        ++result.ticks;
        if (options.after_tick) options.after_tick(result.ticks);
        // Fetched again after each tick, because the old pointer may no longer be valid. If the
        // screen is gone, level becomes null, the loop ends and the result keeps its defaults
        // apart from seed and ticks.
        level = alive ? alive->get_level() : nullptr;
    }

    if (level) {
        result.finished = level->end_sequence_finished;
        result.won = level->did_win;
        result.waves_total = int(level->waves.size());
        if (SpawnManager* sm = level->get_spawn_manager()) result.waves_completed = sm->waves_completed;
        if (Core* core = level->core.get()) result.core_health = core->get_health_component()->get_health();
        result.gems = level->get_current_gems();
        result.rewards = level->rewards ? level->rewards->totals_text() : "none";
        // Given relative to the start: a start at 500 and an end at 1700 give 1200. An end tick
        // not past the start yields 0, which also avoids unsigned wrap-around.
        result.end_tick = level->end_tick > start_tick ? level->end_tick - start_tick : 0;
        // The fingerprint covers the replay log first and then the recorded player actions, each
        // entry closed by a newline so neighbours cannot run together. Changing this order or
        // format changes the hash of an otherwise identical run.
        std::string log;
        if (ScenarioPlayer* replay = alive->get_scenario_player())
            for (const std::string& entry : replay->replay_log()) log += entry + "\n";
        for (const PlayerAction& a : Level::action_list)
            log += std::string(PlayerActionNames::type_name(a.type)) + " " + std::to_string(a.coords.x) + "," +
                   std::to_string(a.coords.y) + "\n";
        result.action_hash = engine::stable_hash(log);
    }
    if (!result.finished) engine::log_warning("Headless run: stopped by the step cap after " +
                                              std::to_string(result.ticks) + " steps");
    // A pause left by the level would otherwise carry over to whatever uses the tree next.
    tree.set_paused(false);
    if (alive) alive->destroy();
    tree.flush();
    return result;
}

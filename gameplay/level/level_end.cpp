// The end of a run, once: victory or defeat, announced on the class-wide
// signals before anything is computed, then the pause, the rewards, the
// leaderboard, analytics, the recorded progress, achievements, the save and
// the level end dialog (or the fade into the credits after the first clear
// of the last campaign level).

#include "effects/audio.h"
#include "effects/music_player.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/level_challenge.h"
#include "gameplay/challenges/time_challenge.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_end_achievements.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "levels/levels.h"
#include "levels/wave_generator.h"
#include "utilities/achievements.h"
#include "utilities/analytics_service.h"
#include "utilities/console.h"
#include "utilities/leaderboard_service.h"
#include "utilities/modal_service.h"
#include "utilities/play_time_service.h"
#include "utilities/router_service.h"
#include "utilities/save_game_service.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/steamworks.h"
#include "utilities/upgrades.h"
#include "utilities/user_preferences.h"

namespace {

// Looks a service up at the moment of use and gives null both when no Services object is current
// and when the service is not registered. Callers below test the result, so a level in a bare test
// world skips that step of its ending.
template <class T>
T* find_service() {
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}

// A level without a spawn manager counts as having completed 0 waves, which is then the number
// recorded, uploaded and tracked.
std::int64_t waves_completed_of(const Level& level) {
    SpawnManager* sm = level.get_spawn_manager();
    return sm ? sm->waves_completed : 0;
}

void play(Audio::sfx sound, double volume_db) {
    if (Audio* audio = find_service<Audio>()) audio->play_fx(sound, {.volume_db = volume_db});
}

} // namespace

// Marks the run as over before emitting, so a handler that calls level_completed or level_failed
// again returns at the first check. The rewards, saving and dialog follow in the detached
// victory_sequence.
void Level::level_completed() {
    if (game_over_) return;
    Levels* levels = find_service<Levels>();
    // Worked out before record_progress registers this win, since the test asks whether the level
    // was still uncleared in this mode. With a level order of 10, 9 completed levels give true and
    // 10 give false, so a replay gets the ordinary dialog.
    const bool credits_follow = level == LevelType::LEVEL_10 && levels &&
                                levels->progress().get_completed_levels_for_mode(mode) < Levels::get_level_order(level);
    game_over_ = true;
    did_win = true;
    if (engine::SceneTree* tree = get_tree()) end_tick = tree->get_game_ticks();
    const engine::ObjectId id = get_instance_id();
    engine::Handle<Level> self(this);
    static_signals.level_complete.emit(id);
    // Any handler may destroy the level, so the handle is tested after each emission before a
    // member is touched again. The id was copied out beforehand for the same reason.
    if (!self) return;
    ChallengeEvents::static_signals.level_complete.emit(id);
    if (!self) return;
    static_signals.level_ended.emit(id, true);
    if (!self) return;
    engine::detach(victory_sequence(credits_follow));
}

// The order of the steps matters: the upload must see the progress from before this win, the
// achievements must see it afterwards, and the save comes after both so that it includes them.
engine::Task<> Level::victory_sequence(bool credits_follow) {
    // On the way to the credits the tree is not paused, and neither the light music nor the win
    // sound is started here.
    if (!credits_follow) {
        if (MusicPlayer* m = find_service<MusicPlayer>()) m->set_to_light();
        play(Audio::sfx::WIN, 0.0);
        co_await engine::wait_seconds(END_PAUSE_DELAY, false, true);
        if (engine::SceneTree* tree = get_tree()) tree->set_paused(true);
    }
    // Rewards come first because the tracking takes the returned amounts.
    LevelRewards paid = calculate_rewards(true);
    upload_to_leaderboard();
    track_level_end(true, paid);
    save_last_scenario(true);
    record_progress();
    check_achievements();
    save_game();
    if (credits_follow) {
        // Set before the fade here, but after the dialog call on the ordinary path, so the flag
        // does not mean that the credits have been reached.
        end_sequence_finished = true;
        co_await fade_out_to_credits();
        co_return;
    }
    open_level_end_dialog(true);
    end_sequence_finished = true;
}

// Unlike level_completed, this leaves game_over_ false while the handlers run, so they still see a
// level in play. The defeat is counted and the flags set only after all three emissions.
void Level::level_failed(bool instant) {
    if (game_over_) return;
    const engine::ObjectId id = get_instance_id();
    engine::Handle<Level> self(this);
    static_signals.level_fail.emit(id);
    if (!self) return;
    ChallengeEvents::static_signals.level_fail.emit(id);
    if (!self) return;
    static_signals.level_ended.emit(id, false);
    // A handler may have completed the level in the meantime; that victory then stands and the
    // defeat is dropped without being counted.
    if (!self || game_over_) return;
    if (Levels* levels = find_service<Levels>()) {
        CampaignProgress& progress = levels->progress();
        ++progress.number_of_defeats;
        // Tries count only on the next uncleared campaign level. With 3 completed levels, losing
        // level 4 adds a try, while losing level 2 again adds only to the defeats.
        if (Levels::get_level_order(level) == progress.completed_levels + 1) ++progress.number_of_tries_on_current_level;
    }
    game_over_ = true;
    did_win = false;
    if (engine::SceneTree* tree = get_tree()) end_tick = tree->get_game_ticks();
    engine::detach(defeat_sequence(instant));
}

// An instant defeat skips the delay but goes through all the other steps. Only endless modes
// register a result, upload a score and test achievements here; other modes go straight on to the
// save.
engine::Task<> Level::defeat_sequence(bool instant) {
    if (!instant) co_await engine::wait_seconds(END_PAUSE_DELAY, false, true);
    if (engine::SceneTree* tree = get_tree()) tree->set_paused(true);
    LevelRewards paid = calculate_rewards(false);
    if (is_any_endless_mode()) {
        const std::int64_t reached = waves_completed_of(*this);
        if (Levels* levels = find_service<Levels>()) {
            CampaignProgress& progress = levels->progress();
            if (mode == Mode::ENDLESS) {
                // Compared before the result is registered, because afterwards the stored best
                // could already include this run. The test is strict: with a best of 12, reaching
                // 12 is no new highscore and reaching 13 is.
                got_new_endless_highscore = reached > progress.get_best_wave_reached_for_endless_level(level);
                progress.register_endless_results(level, reached);
            } else {
                got_new_endless_highscore =
                    reached > progress.get_best_wave_reached_for_unrestricted_endless_level(level);
                progress.register_unrestricted_endless_results(level, reached);
            }
        }
        if (auto* board = find_service<LeaderboardService>()) board->upload_level_entry(level, reached, mode);
        // Runs after the endless result is registered, since one of the rules reads the completed
        // endless levels.
        check_achievements();
        if (endless_wave_generator && endless_wave_generator->last_template_info()) {
            const TemplateInfo& info = *endless_wave_generator->last_template_info();
            std::string line = "[Level Failed] Last template used: Template #" + std::to_string(info.index);
            // The id and the counts are left out when empty, so the line may be as short as the
            // template number, the wave and the description.
            if (!info.id.empty()) line += " [ID: " + info.id + "]";
            line += " on Wave " + std::to_string(info.wave_index) + " - " + info.description;
            if (!info.counts.empty()) line += " - Counts: " + info.counts;
            if (Console* console = find_service<Console>())
                console->log_colored(engine::Color(1, 0, 0, 1), line);
            else
                engine::log_info(line);
        }
    }
    save_game();
    open_level_end_dialog(false);
    track_level_end(false, paid);
    save_last_scenario(false);
    end_sequence_finished = true;
}

// Does nothing after the wait when there is no router. The credits receive the route that follows
// them, together with that route's own props, as nested values.
engine::Task<> Level::fade_out_to_credits() {
    // The fade's pane belongs to the heads-up display; the wait and the navigation are the level's.
    co_await engine::wait_seconds(CREDITS_WAIT_SECONDS, false, true);
    if (auto* router = find_service<RouterService>()) {
        engine::VariantMap next{{"show_endgame_unlocked_modal", true}};
        engine::VariantMap props{{"closable", false},
                                 {"show_outro", true},
                                 {"next_route", std::int64_t(RouterService::Route::UPGRADE_TREE)},
                                 {"next_route_props", next}};
        router->navigate_to_route(RouterService::Route::CREDITS, props, {{"show_screen_transition", false}});
    }
}

// Runs on victory only. Artifact levels are kept by name and do not go through
// register_completed_level, so they leave the campaign count alone.
void Level::record_progress() {
    Levels* levels = find_service<Levels>();
    if (!levels) return;
    CampaignProgress& progress = levels->progress();
    const std::string id(level_type_name(level));
    if (levels->is_artifact_level(level)) {
        // Winning again rewrites the same key, so the map does not grow. The achievement rules
        // count entries and not their values, so here and in the challenge maps below a key may be
        // added only for something completed.
        progress.completed_artifact_levels[id] = true;
        const LevelConfig& row = level_config();
        if (row.unlocks_upgrade)
            if (Upgrades* upgrades = find_service<Upgrades>()) upgrades->increase_level(*row.unlocks_upgrade);
    } else {
        progress.register_completed_level(Levels::get_level_order(level), mode);
    }
    if (TimeChallenge* t = time_challenge.get(); t && t->completed()) progress.completed_time_challenges[id] = true;
    if (LevelChallenge* c = level_challenge.get(); c && c->completed()) progress.completed_level_challenges[id] = true;
    if (mode == Mode::TOKEN_LIMIT) progress.completed_token_limit_challenges[id] = true;
}

// Endless modes send the waves completed. Otherwise only a normal-mode win can send a time, and
// only with the speedrun preference on, Steamworks available and a speedrun board for the level.
void Level::upload_to_leaderboard() {
    auto* board = find_service<LeaderboardService>();
    if (!board) return;
    if (is_any_endless_mode()) {
        board->upload_level_entry(level, waves_completed_of(*this), mode);
        return;
    }
    if (mode != Mode::NORMAL) return;
    Levels* levels = find_service<Levels>();
    Settings* settings = find_service<Settings>();
    Steamworks* steam = find_service<Steamworks>();
    const bool speedrun = settings && settings->user_prefs && settings->user_prefs->speedrun_mode && steam &&
                          steam->is_available;
    if (!speedrun || !levels || !levels->has_speedrun_leaderboard(level)) return;
    // Lets only the first clear through: a level of order 4 passes with 3 completed levels and
    // stops with 4. This is why the upload has to precede record_progress.
    if (levels->progress().completed_levels >= Levels::get_level_order(level)) return;
    auto* clock = find_service<PlayTimeService>();
    board->upload_level_entry(level, clock ? std::int64_t(clock->time()) : 0, Mode::NORMAL);
}

void Level::track_level_end(bool won, const LevelRewards& paid) {
    // A defeat outside the endless modes sends no analytics event; it leaves only the console
    // breadcrumb at the end.
    if (won || is_any_endless_mode()) {
        if (auto* analytics = find_service<AnalyticsService>()) {
            engine::VariantMap props;
            props.set("level", std::string(level_type_name(level)));
            props.set("did_win", won);
            engine::VariantMap earned;
            for (auto [name, kind] : {std::pair{"basic", TokenKind::BASIC}, {"advanced", TokenKind::ADVANCED},
                                      {"star", TokenKind::STAR}, {"challenge", TokenKind::CHALLENGE},
                                      {"time", TokenKind::TIME}})
                earned.set(name, paid.total_of(kind));
            props.set("earned_tokens", earned);
            props.set("mode", std::string(mode_name(mode)));
            engine::VariantMap spent, total;
            for (const auto& [k, v] : starting_tokens.spent) spent.set(k, v);
            for (const auto& [k, v] : starting_tokens.total) total.set(k, v);
            props.set("spent_tokens", spent);
            props.set("total_tokens", total);
            props.set("waves_completed", waves_completed_of(*this));
            engine::VariantMap active, star;
            if (Upgrades* upgrades = find_service<Upgrades>()) {
                for (const auto& [name, lvl] : upgrades->get_readable_active_upgrades()) active.set(name, std::int64_t(lvl));
                for (const auto& [name, lvl] : upgrades->get_readable_star_upgrades()) star.set(name, std::int64_t(lvl));
            }
            props.set("active_upgrades", active);
            props.set("star_upgrades", star);
            props.set("actions", get_readable_action_list());
            engine::VariantArray towers;
            // The list holds ids, so a tower that has since been destroyed resolves to null and is
            // skipped.
            for (engine::ObjectId id : built_towers) {
                auto* tower = engine::object_cast<engine::Node>(engine::object_from_id(id));
                if (!tower) continue;
                engine::VariantMap t;
                // Properties are read by name, so this code needs no tower type. A tower lacking
                // one is reported with an empty name, level 1 or the enchant NONE.
                t.set("name", tower->has_property("type_name") ? tower->get("type_name") : engine::Variant(std::string()));
                t.set("tower_level", tower->has_property("level") ? tower->get("level") : engine::Variant(std::int64_t(1)));
                t.set("enchant", tower->has_property("enchant_name") ? tower->get("enchant_name")
                                                                      : engine::Variant(std::string("NONE")));
                towers.push_back(t);
            }
            props.set("built_towers", towers);
            Levels* levels = find_service<Levels>();
            // On victory this is read before record_progress runs. On an endless defeat
            // level_failed has already added the try, if this one counted.
            props.set("tries_on_current_level", levels ? levels->progress().number_of_tries_on_current_level : 0);
            analytics->track_event("Level Ended", props);
        }
    }
    if (Console* console = find_service<Console>())
        console->breadcrumb("Level Ended", {{"level", std::string(level_type_name(level))}});
}

// Tests every rule against the whole stored progress, not just this run, so achievements earned
// earlier are passed to complete_achievement again.
void Level::check_achievements() {
    Achievements* achievements = find_service<Achievements>();
    Levels* levels = find_service<Levels>();
    if (!achievements || !levels) return;
    for (Achievements::AchievementsEnum earned : LevelEndAchievements::earned(
             levels->progress(), levels->get_level_count(), std::int64_t(levels->artifact_levels().size())))
        achievements->complete_achievement(earned);
}

void Level::save_game() {
    if (auto* saver = find_service<SaveGameService>()) saver->save_game();
}

// The dialog gets the level's instance id instead of a pointer, and an empty map when no rewards
// are set.
void Level::open_level_end_dialog(bool won) {
    auto* modal = find_service<ModalService>();
    if (!modal) return;
    engine::VariantMap props;
    props.set("did_win", won);
    props.set("rewards", rewards ? rewards->to_variant() : engine::VariantMap{});
    props.set("level", std::int64_t(get_instance_id()));
    modal->open(ModalService::ModalType::LEVEL_END, props);
}

void Level::save_last_scenario(bool won) {
    Services* s = Services::current();
    // Without a Services object there is no release flag to read, and the scenario is written.
    if (s && s->flags().release) return;
    ScenarioLoader::save_last_scenario_to_disk(std::string(level_type_name(level)), mode, won);
}

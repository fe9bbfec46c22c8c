/*
 * Brings up the global services of one world and takes them down again. The constructor fills in
 * whatever the configuration left null, makes this world the current one, then walks the start-up
 * order twice: once to construct, once for the ready steps, with the entry step between. Factories
 * supply constructor arguments. Where a service needs another that comes up later, it gets a
 * callback that calls find() when it runs and copes with null. The destructor walks the entries
 * backwards, then puts back the translator and the context that were there before.
 */
#include "utilities/services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "effects/combat/slow_zone.h"
#include "effects/null_audio_output.h"
#include "effects/audio.h"
#include "effects/music_player.h"
#include "utilities/settings.h"
#include "utilities/window_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status_effects/vulnerable_status.h"
#include "utilities/achievements.h"
#include "utilities/console.h"
#include "utilities/game_main_loop.h"
#include "utilities/headless_display.h"
#include "utilities/timeout.h"
#include "utilities/tokens.h"
#include "utilities/input_actions.h"
#include "utilities/upgrade_catalogue_values.h"
#include "utilities/upgrades.h"
#include "utilities/save_system/save_system.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/string_utils.h"
#include "gameplay/tiles/level_maps.h"
#include "gameplay/level/level.h"
#include "utilities/analytics_service.h"
#include "utilities/post_hog.h"
#include "utilities/post_hog_debug_logger.h"
#include "utilities/leaderboard.h"
#include "utilities/leaderboard_service.h"
#include "utilities/modal_service.h"
#include "utilities/play_time_service.h"
#include "utilities/router_service.h"
#include "utilities/modal.h"
#include "utilities/play_time.h"
#include "utilities/router.h"
#include "utilities/shell_routes.h"
#include "utilities/save_game_service.h"
#include "levels/levels.h"
#include "entities/artifact/artifacts.h"
#include "entities/tower/towers.h"
#include "engine/core/log.h"

namespace {
// Returned by reference so the constructor and destructor of Services can assign through it. It
// starts null, which is what Services::current() reports before a context exists.
Services*& current_services() {
    static Services* current = nullptr;
    return current;
}

// Tokens must already be constructed, because get() stops the program without it. The hooks keep a
// reference to the context, so the Upgrades made here must not outlive it; the context owns it,
// which settles that.
std::unique_ptr<Upgrades> make_upgrades(Services& s) {
    UpgradeHooks hooks;
    hooks.play_sound = [&s](std::string_view sound, double volume_db) {
        // A world without Audio stays silent and also skips the name check, so an unknown sound is
        // logged only where there is a player for it.
        Audio* audio = s.find<Audio>();
        if (!audio) return;
        // The catalogue names sounds by text, so the name is compared with that of each effect in
        // turn. The first match plays and returns, which means the warning below is reached only
        // when nothing matched.
        for (int i = 0; i < Audio::SFX_COUNT; ++i) {
            auto id = static_cast<Audio::sfx>(i);
            if (sound == Audio::sfx_name(id)) {
                audio->play_fx(id, {.volume_db = volume_db});
                return;
            }
        }
        engine::log_warning("Upgrades: no sound named '" + std::string(sound) + "'");
    };
    // Levels comes up after Upgrades; the hook looks it up when it runs.
    hooks.has_completed_level = [&s](LevelType level) {
        Levels* levels = s.find<Levels>();
        // Until Levels exists, no level counts as completed.
        return levels && levels->progress().has_completed_level(level);
    };
    // Achievements comes up after Upgrades; the hook looks it up when it runs.
    hooks.complete_achievement = [&s](std::string_view name) {
        Achievements* achievements = s.find<Achievements>();
        // The name is resolved before the service is tested, so a misspelt achievement is logged
        // even in a world without Achievements. A known name in such a world is dropped quietly.
        std::optional<Achievements::AchievementsEnum> id = Achievements::from_name(name);
        if (!id) {
            engine::log_warning("Upgrades: no achievement named '" + std::string(name) + "'");
            return;
        }
        if (achievements) achievements->complete_achievement(*id);
    };
    // The glossary reads the statuses' own numbers each time a description is built.
    hooks.vulnerable_bonus = [] { return VulnerableStatus::BASE_DAMAGE_MULTIPLIER - 1.0; };
    hooks.pool_slow_amount = [] { return SlowZone::BASE_SLOW_AMOUNT; };
    // The arrow tower's disable text names the keys of the alternative click.
    UpgradeCatalogueLoader::Inputs inputs = UpgradeCatalogueLoader::Inputs::defaults();
    // The key names are turned into text once, while the catalogue loads, so the default actions
    // have to be registered before this factory runs.
    inputs.computed["select_alternative_keys"].text =
        InputActions::binding_texts(engine::InputMap::global(), InputActions::SELECT_ALTERNATIVE);
    auto rows = UpgradeCatalogueLoader::load_file(UpgradeCatalogueLoader::default_path(), inputs).rows;
    return std::make_unique<Upgrades>(s.get<Tokens>(), std::move(rows),
                                      UpgradeEdition{s.flags().demo_build, s.flags().mobile}, std::move(hooks));
}

// What the save system asks of the clock, answered by the PlayTime of the
// same context at each call.
SavePlayTimeHooks play_time_hooks(Services& services) {
    // Looked up at each call: the save system is made before the clock.
    SavePlayTimeHooks hooks;
    // Without a clock the save system is told that zero time has been played.
    hooks.time = [&services] {
        const PlayTime* clock = services.find<PlayTime>();
        return clock ? clock->time() : 0.0;
    };
    // The loaded seconds are dropped if there is no clock yet, so a save has to be loaded after
    // PlayTime is constructed for its time to count.
    hooks.load_time = [&services](std::int64_t seconds) {
        if (PlayTime* clock = services.find<PlayTime>()) clock->load_time(seconds);
    };
    hooks.invalidate_time = [&services] {
        if (PlayTime* clock = services.find<PlayTime>()) clock->invalidate_time();
    };
    hooks.uninvalidate_time = [&services] {
        if (PlayTime* clock = services.find<PlayTime>()) clock->uninvalidate_time();
    };
    hooks.is_valid = [&services] {
        const PlayTime* clock = services.find<PlayTime>();
        // A missing clock counts as valid, so a world without PlayTime does not have its saves
        // marked as having a bad time. Only a clock that exists can answer false.
        return !clock || clock->is_valid();
    };
    return hooks;
}

// The save system reads its two secrets and the damage-meter switch from
// Settings each time it uses them, and its play time from the play timer.
std::unique_ptr<SaveSystem> make_save_system(Services& s) {
    SaveSystemSetup setup;
    setup.flags = s.flags();
    // Falls back to the built-in constant when the world has no Settings, so the save system gets
    // a value either way. The other callbacks here follow the same pattern.
    setup.save_hash_suffix = [&s] {
        Settings* settings = s.find<Settings>();
        return settings ? settings->save_hash_suffix : std::string(Settings::DEFAULT_SAVE_HASH_SUFFIX);
    };
    setup.web_save_key = [&s] {
        Settings* settings = s.find<Settings>();
        return settings ? settings->web_save_key : std::string(Settings::DEFAULT_WEB_SAVE_KEY);
    };
    // Without Settings the meter reads as off, and the setter below does nothing.
    setup.damage_meter_enabled = [&s] {
        Settings* settings = s.find<Settings>();
        return settings && settings->damage_meter_enabled;
    };
    setup.set_damage_meter_enabled = [&s](bool on) {
        if (Settings* settings = s.find<Settings>()) settings->damage_meter_enabled = on;
    };
    setup.play_time = play_time_hooks(s);
    // These three are fetched with get(), so Tokens, Upgrades and Levels must all stand before
    // SaveSystem in the start-up order. The play-time hooks carry no such demand, as they use
    // find().
    return std::make_unique<SaveSystem>(s.get<Tokens>(), s.get<Upgrades>(), s.get<Levels>(), std::move(setup));
}

// The all-statuses check of every enemy's status component reports to the
// current world's achievements; without a world (or before it has them) it
// reports to no one.
void wire_status_achievement() {
    using A = Achievements::AchievementsEnum;
    // The hooks assigned below are static and shared by all status components, so they can outlive
    // any one world. That is why this asks for the current context at each call instead of
    // capturing a Services reference, as the other factories do.
    auto current = []() -> Achievements* {
        Services* world = Services::current();
        return world ? world->find<Achievements>() : nullptr;
    };
    StatusComponent::achievement_hooks.has_completed = [current] {
        Achievements* a = current();
        // Reads as not completed when there is no one to ask.
        return a && a->has_completed(A::STATUS_EFFECT_COUNT);
    };
    StatusComponent::achievement_hooks.complete = [current] {
        if (Achievements* a = current()) a->complete_achievement(A::STATUS_EFFECT_COUNT);
    };
}

// What the level asks of the save system, answered by the SaveSystem of the
// same context; it is looked up at each call, so nothing here points at
// another service.
class SaveSystemSaveGame : public SaveGameService {
public:
    // Holds the context by reference; the context owns this object, so the reference stays good
    // for its whole life.
    explicit SaveSystemSaveGame(Services& services) : services_(services) {}
    bool save_game() override {
        SaveSystem* save = services_.find<SaveSystem>();
        // False covers two cases: there is no save system, or its save failed.
        return save && save->save_game();
    }

private:
    Services& services_;
};

// The level's uploads go to the Steam boards, looked up when they are made.
class ForwardingLeaderboard : public LeaderboardService {
public:
    explicit ForwardingLeaderboard(Services& s) : services_(s) {}
    void upload_level_entry(LevelType level, std::int64_t score, Mode mode) override {
        // In a world without a Leaderboard the score is dropped without a message.
        if (Leaderboard* board = services_.find<Leaderboard>()) board->upload_level_entry(level, score, mode);
    }

private:
    Services& services_;
};

// Hands each event to the PostHog service of the same context, found at the moment of the call.
// Callers depend only on the interface, and events are dropped when the world has no PostHog.
class ForwardingAnalytics : public AnalyticsService {
public:
    explicit ForwardingAnalytics(Services& s) : services_(s) {}
    void track_event(const std::string& event_name, const engine::VariantMap& properties) override {
        if (PostHog* post_hog = services_.find<PostHog>()) post_hog->track_event(event_name, properties);
    }

private:
    Services& services_;
};

// A service that gameplay reaches through the interface I it implements, and
// the shell through its own type T.
template <class I, class T, class Make>
ServiceStep service_step_as(std::string name, Make make) {
    // The ordinary step supplies the name and T's ready step; only its construct part is replaced.
    // The ready step therefore still runs once, although the service ends up with two entries.
    ServiceStep step = service_step<T>(name, make);
    step.construct = [name, make](Services& s) {
        // The service has to be adopted before it is aliased, since alias() fetches it with
        // get<T>(). Afterwards find<Modal>() and find<ModalService>(), for example, reach the same
        // object.
        s.adopt<T>(name, make(s));
        s.alias<I, T>(name);
    };
    return step;
}

// The steady clock never jumps when the system time is changed, but its starting point is
// arbitrary, so only the difference between two readings means anything.
int64_t steady_msec() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// A step's place decides three things at once: when the service is constructed, when its ready
// step runs, and, reversed, when it is destroyed. A factory that calls get() needs that service
// earlier in the list; one that only hands out a callback using find() may refer to a later
// service. Check the factories before moving a line.
std::vector<ServiceStep> Services::default_startup_order() {
    // Constraints: Steamworks constructed before Settings (the preferences read
    // its availability flag); Build ready before every service whose ready
    // step reads flags; Steamworks ready before Settings, Achievements and
    // Leaderboard (they use its client handle).
    return {
        service_step<Build>("Build"),
        service_step<Console>("Console"),
        service_step<Timeout>("Timeout"),
        // ZIndex, CollisionCheck and CollisionLayers go here.
        service_step<Steamworks>("Steamworks"),
        service_step<Audio>("Audio"),
        service_step<Settings>("Settings"),
        service_step<WindowManager>("WindowManager"),
        service_step<MusicPlayer>("MusicPlayer",
                                  [](Services& s) {
                                      auto music = std::make_unique<MusicPlayer>(s);
                                      // The music follows the level's end and its spawned enemies.
                                      Level::connect_music(*music);
                                      return music;
                                  }),
        service_step<Tokens>("Tokens", [](Services& s) { return std::make_unique<Tokens>(s.flags().demo_build); }),
        service_step<Upgrades>("Upgrades", [](Services& s) { return make_upgrades(s); }),
        service_step<UpgradeValues>("UpgradeValues",
                                    [](Services& s) -> std::unique_ptr<UpgradeValues> {
                                        // Registered under the UpgradeValues interface, so lookups
                                        // must ask for that type; find<UpgradeCatalogueValues>()
                                        // would return null.
                                        return std::make_unique<UpgradeCatalogueValues>(s.get<Upgrades>());
                                    }),
        service_step<Artifacts>("Artifacts",
                                [](Services& s) {
                                    // Artifacts takes pointers, so find() is used where get()
                                    // would stop the program on a missing service. In this order
                                    // both are already constructed.
                                    return std::make_unique<Artifacts>(s.find<Tokens>(), s.find<Upgrades>());
                                }),
        // Enemies goes here.
        service_step<Towers>("Towers", [](Services&) { return std::make_unique<Towers>(); }),
        // Enchants goes here.
        service_step<LevelMaps>("LevelMaps"),
        service_step<Levels>("Levels",
                             [](Services& s) {
                                 // The flags come from the context rather than from Build, whose
                                 // own copies are not filled until its ready step.
                                 const BuildFlags& f = s.flags();
                                 auto levels =
                                     std::make_unique<Levels>(LevelEdition{f.demo_build, f.mobile, f.release});
                                 // Level scenes are the map files; the rows keep the maps' ids.
                                 levels->set_scene_loader([&s](const std::string& path) {
                                     // LevelMaps is looked up when a scene is loaded, and must
                                     // exist by then because get() does not return without it.
                                     return s.get<LevelMaps>().load(path);
                                 });
                                 return levels;
                             }),
        service_step<SaveSystem>("SaveSystem", [](Services& s) { return make_save_system(s); }),
        // The level saves through this.
        service_step<SaveGameService>("SaveGame",
                                      [](Services& s) -> std::unique_ptr<SaveGameService> {
                                          return std::make_unique<SaveSystemSaveGame>(s);
                                      }),
        service_step_as<PlayTimeService, PlayTime>("PlayTime",
                                                   [](Services& s) { return std::make_unique<PlayTime>(s); }),
        service_step<Achievements>("Achievements",
                                   [](Services& s) {
                                       // Setting the hooks before Achievements exists does no
                                       // harm, as each one looks it up when called. A second world
                                       // simply assigns equivalent hooks again.
                                       wire_status_achievement();
                                       return std::make_unique<Achievements>(s);
                                   }),
        // The online services.
        service_step<Leaderboard>("Leaderboard"),
        // The level uploads through this.
        service_step<LeaderboardService>("LeaderboardService",
                                         [](Services& s) -> std::unique_ptr<LeaderboardService> {
                                             return std::make_unique<ForwardingLeaderboard>(s);
                                         }),
        service_step<PostHog>("PostHog",
                              [](Services& s) {
                                  auto post_hog = std::make_unique<PostHog>(s);
                                  // Read from the save system at each call, so the id is the one
                                  // it holds at that moment. With no SaveSystem the answer is an
                                  // empty string.
                                  post_hog->save_distinct_id_source = [&s] {
                                      const SaveSystem* saves = s.find<SaveSystem>();
                                      return saves ? saves->save_distinct_id() : std::string();
                                  };
                                  return post_hog;
                              }),
        service_step<PostHogDebugLogger>("PostHogDebugLogger"),
        // The level and the menus send their events through this.
        service_step<AnalyticsService>("AnalyticsService",
                                       [](Services& s) -> std::unique_ptr<AnalyticsService> {
                                           return std::make_unique<ForwardingAnalytics>(s);
                                       }),
        service_step_as<ModalService, Modal>("Modal",
                                             [](Services& s) {
                                                 auto modal = std::make_unique<Modal>(s);
                                                 // Panels are registered while the modal is being
                                                 // constructed, so they are in place before the first
                                                 // ready step of any service.
                                                 ShellRoutes::register_panels(*modal, s);
                                                 return modal;
                                             }),
        service_step_as<RouterService, Router>("Router",
                                               [](Services& s) {
                                                   auto router = std::make_unique<Router>(s);
                                                   // As with the panels, the routes exist before the
                                                   // router's own ready step can run.
                                                   ShellRoutes::register_routes(*router, s);
                                                   return router;
                                               }),
        // Later services: DebugCanvas.
    };
}

// Members are initialised in the order the class declares them, so config_ must stay declared
// ahead of crash_reporter_, which reads it. The clock given to the reporter goes through
// config_.real_time_msec, which may still be null until the body has run its first lines; it must
// not be called before then.
Services::Services(engine::SceneTree& tree, BuildFlags flags, ServicesConfig config)
    : tree_(tree),
      flags_(std::move(flags)),
      config_(std::move(config)),
      crash_reporter_(config_.crash_reporter_client_present, config_.crash_transport,
                      [this] { return real_time_msec(); }),
      varrow_cache_(tree) {
    // The start is noted first, so the default clock counts from this constructor: started at a
    // reading of 5000 and asked at 5250, it answers 250. A clock given in the configuration is
    // used as it is.
    if (!config_.real_time_msec) {
        start_msec_ = steady_msec();
        config_.real_time_msec = [this] { return steady_msec() - start_msec_; };
    }
    // The display and mixer are settled before the first construct step, because display() and
    // audio_output() dereference their pointers without a check.
    display_ = config_.display ? config_.display : std::make_shared<HeadlessDisplay>();
    audio_output_ = config_.audio_output ? config_.audio_output : std::make_shared<NullAudioOutput>();
    // Held as a plain pointer: a table passed in the configuration is not owned and must outlive
    // this context.
    translation_ = config_.translation ? config_.translation : &engine::Translation::global();

    // This world becomes current before anything is constructed, so a service whose constructor
    // calls services() gets the world it belongs to. The earlier context is remembered for the
    // destructor.
    previous_ = current_services();
    current_services() = this;
    // Inline TR_ keys in texts read this world's translation tables.
    previous_translator_ = StringUtils::set_translator(
        [t = translation_](std::string_view key) { return t->tr(key); });

    // Has to come before the construct steps, as the Upgrades factory reads key names from this
    // map.
    InputActions::register_defaults(engine::InputMap::global());
    // One list serves both loops, which is what keeps the ready steps in the same order as
    // construction. An order from the configuration replaces the default entirely; it is not
    // merged with it.
    std::vector<ServiceStep> order = config_.startup_order ? *config_.startup_order : default_startup_order();
    for (const ServiceStep& step : order) {
        // Logged before the step runs, so a service that reads the log from its own constructor
        // already finds its line.
        startup_log_.push_back("construct:" + step.name);
        if (step.construct) step.construct(*this);
    }
    startup_log_.push_back("entry");
    GameMainLoop::run_entry_step(crash_reporter_, flags_);
    // Set before the loop so that even the first ready step sees is_ready_phase() as true.
    ready_phase_ = true;
    for (const ServiceStep& step : order) {
        // A service without a ready step leaves no "ready:" line in the log.
        if (!step.ready) continue;
        startup_log_.push_back("ready:" + step.name);
        step.ready(*this);
    }
}

// Nodes belong to the scene tree and other services to their entries, so the two are released in
// different ways. Tasks are cancelled first in both cases, while the object is still whole.
Services::~Services() {
    // Reverse start-up order: later services may hold on to earlier ones.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->is_alias) continue;  // its service's own entry tears it down
        if (it->is_node) {
            // Looked up by id instead of through the raw pointer, since something else may have
            // freed the node already; a null result means there is nothing left to do.
            engine::Node* node = static_cast<engine::Node*>(engine::object_from_id(it->object_id));
            if (node) {
                node->cancel_tasks();
                if (engine::Node* parent = node->get_parent()) {
                    // remove_child() hands back ownership, and the reset destroys the node at
                    // once, before the services constructed earlier are touched. A node already
                    // detached belongs to whoever took it and only has its tasks cancelled.
                    std::unique_ptr<engine::Node> owned = parent->remove_child(node);
                    owned.reset();
                }
            }
        } else {
            // Only services derived from engine::Object carry an id here; plain classes have no
            // tasks to cancel.
            if (it->object_id != engine::INVALID_OBJECT_ID) {
                if (engine::Object* o = engine::object_from_id(it->object_id)) o->cancel_tasks();
            }
            // Runs the deleter that adopt() stored, which still knows the real type behind the
            // void pointer.
            it->owned.reset();
        }
    }
    entries_.clear();
    // Put back only after the services are gone, so text built in their destructors still reads
    // this world's tables.
    StringUtils::set_translator(std::move(previous_translator_));
    // Contexts nest: with A made first and B second, destroying B makes A current again.
    if (current_services() == this) current_services() = previous_;
}

// These accessors use get(), so they stop the program if a custom start-up order left the service
// out. Code that can live without a service should call find() and test for null.
Build& Services::build() const { return get<Build>(); }
Console& Services::console() const { return get<Console>(); }
Timeout& Services::timeout() const { return get<Timeout>(); }
Steamworks& Services::steamworks() const { return get<Steamworks>(); }
Audio& Services::audio() const { return get<Audio>(); }
Settings& Services::settings() const { return get<Settings>(); }
WindowManager& Services::window_manager() const { return get<WindowManager>(); }
MusicPlayer& Services::music_player() const { return get<MusicPlayer>(); }

Services* Services::current() { return current_services(); }

// The constructor guarantees a clock here, so no null check is needed.
int64_t Services::real_time_msec() const { return config_.real_time_msec(); }

// Ownership passes to the tree; the service entry keeps just the pointer and the instance id.
void Services::add_to_root(std::unique_ptr<engine::Node> node) { tree_.get_root()->add_child(std::move(node)); }

// Does not return, which is what lets get() dereference its pointer afterwards. The name comes
// from typeid, so its spelling depends on the compiler.
void Services::missing_service(const char* type_name) {
    std::fprintf(stderr, "Services: no service of type %s in this world\n", type_name);
    std::abort();
}

// For code that cannot work without a world. Code that may run outside one should use
// Services::current() and handle null, as the status achievement hooks do.
Services& services() {
    Services* s = Services::current();
    if (!s) {
        std::fprintf(stderr, "services() called with no live Services context\n");
        std::abort();
    }
    return *s;
}

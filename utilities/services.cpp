#include "utilities/services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "effects/null_audio_output.h"
#include "effects/audio.h"
#include "effects/music_player.h"
#include "utilities/settings.h"
#include "utilities/window_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "utilities/console.h"
#include "utilities/game_main_loop.h"
#include "utilities/headless_display.h"
#include "utilities/timeout.h"
#include "utilities/tokens.h"
#include "utilities/input_actions.h"
#include "utilities/upgrade_catalogue_values.h"
#include "utilities/upgrades.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/string_utils.h"
#include "levels/levels.h"
#include "engine/core/log.h"

namespace {
Services*& current_services() {
    static Services* current = nullptr;
    return current;
}

std::unique_ptr<Upgrades> make_upgrades(Services& s) {
    UpgradeHooks hooks;
    hooks.play_sound = [&s](std::string_view sound, double volume_db) {
        Audio* audio = s.find<Audio>();
        if (!audio) return;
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
        return levels && levels->progress().has_completed_level(level);
    };
    // The arrow tower's disable text names the keys of the alternative click.
    UpgradeCatalogueLoader::Inputs inputs = UpgradeCatalogueLoader::Inputs::defaults();
    inputs.computed["select_alternative_keys"].text =
        InputActions::binding_texts(engine::InputMap::global(), InputActions::SELECT_ALTERNATIVE);
    auto rows = UpgradeCatalogueLoader::load_file(UpgradeCatalogueLoader::default_path(), inputs).rows;
    return std::make_unique<Upgrades>(s.get<Tokens>(), std::move(rows),
                                      UpgradeEdition{s.flags().demo_build, s.flags().mobile}, std::move(hooks));
}

int64_t steady_msec() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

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
        service_step<MusicPlayer>("MusicPlayer"),
        service_step<Tokens>("Tokens", [](Services& s) { return std::make_unique<Tokens>(s.flags().demo_build); }),
        service_step<Upgrades>("Upgrades", [](Services& s) { return make_upgrades(s); }),
        service_step<UpgradeValues>("UpgradeValues",
                                    [](Services& s) -> std::unique_ptr<UpgradeValues> {
                                        return std::make_unique<UpgradeCatalogueValues>(s.get<Upgrades>());
                                    }),
        // Artifacts, Enemies, Towers and Enchants go here.
        service_step<Levels>("Levels",
                             [](Services& s) {
                                 const BuildFlags& f = s.flags();
                                 return std::make_unique<Levels>(LevelEdition{f.demo_build, f.mobile, f.release});
                             }),
        // Later services, in this order: SaveSystem, PlayTime, Achievements,
        // Leaderboard, PostHog, Modal, Router, DebugCanvas.
    };
}

Services::Services(engine::SceneTree& tree, BuildFlags flags, ServicesConfig config)
    : tree_(tree),
      flags_(std::move(flags)),
      config_(std::move(config)),
      crash_reporter_(config_.crash_reporter_client_present, config_.crash_transport,
                      [this] { return real_time_msec(); }),
      varrow_cache_(tree) {
    if (!config_.real_time_msec) {
        start_msec_ = steady_msec();
        config_.real_time_msec = [this] { return steady_msec() - start_msec_; };
    }
    display_ = config_.display ? config_.display : std::make_shared<HeadlessDisplay>();
    audio_output_ = config_.audio_output ? config_.audio_output : std::make_shared<NullAudioOutput>();
    translation_ = config_.translation ? config_.translation : &engine::Translation::global();

    previous_ = current_services();
    current_services() = this;
    // Inline TR_ keys in texts read this world's translation tables.
    previous_translator_ = StringUtils::set_translator(
        [t = translation_](std::string_view key) { return t->tr(key); });

    InputActions::register_defaults(engine::InputMap::global());
    std::vector<ServiceStep> order = config_.startup_order ? *config_.startup_order : default_startup_order();
    for (const ServiceStep& step : order) {
        startup_log_.push_back("construct:" + step.name);
        if (step.construct) step.construct(*this);
    }
    startup_log_.push_back("entry");
    GameMainLoop::run_entry_step(crash_reporter_, flags_);
    ready_phase_ = true;
    for (const ServiceStep& step : order) {
        if (!step.ready) continue;
        startup_log_.push_back("ready:" + step.name);
        step.ready(*this);
    }
}

Services::~Services() {
    // Reverse start-up order: later services may hold on to earlier ones.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->is_node) {
            engine::Node* node = static_cast<engine::Node*>(engine::object_from_id(it->object_id));
            if (node) {
                node->cancel_tasks();
                if (engine::Node* parent = node->get_parent()) {
                    std::unique_ptr<engine::Node> owned = parent->remove_child(node);
                    owned.reset();
                }
            }
        } else {
            if (it->object_id != engine::INVALID_OBJECT_ID) {
                if (engine::Object* o = engine::object_from_id(it->object_id)) o->cancel_tasks();
            }
            it->owned.reset();
        }
    }
    entries_.clear();
    StringUtils::set_translator(std::move(previous_translator_));
    if (current_services() == this) current_services() = previous_;
}

Build& Services::build() const { return get<Build>(); }
Console& Services::console() const { return get<Console>(); }
Timeout& Services::timeout() const { return get<Timeout>(); }
Steamworks& Services::steamworks() const { return get<Steamworks>(); }
Audio& Services::audio() const { return get<Audio>(); }
Settings& Services::settings() const { return get<Settings>(); }
WindowManager& Services::window_manager() const { return get<WindowManager>(); }
MusicPlayer& Services::music_player() const { return get<MusicPlayer>(); }

Services* Services::current() { return current_services(); }

int64_t Services::real_time_msec() const { return config_.real_time_msec(); }

void Services::add_to_root(std::unique_ptr<engine::Node> node) { tree_.get_root()->add_child(std::move(node)); }

void Services::missing_service(const char* type_name) {
    std::fprintf(stderr, "Services: no service of type %s in this world\n", type_name);
    std::abort();
}

Services& services() {
    Services* s = Services::current();
    if (!s) {
        std::fprintf(stderr, "services() called with no live Services context\n");
        std::abort();
    }
    return *s;
}

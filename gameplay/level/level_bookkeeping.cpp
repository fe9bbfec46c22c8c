// Level: the run's books for the objects that live in it and the level-wide
// input: build points and their unlocks, the auto-upgrade, the quick menu,
// the gem cannon's trigger and auto-shoot, the menu and pause buttons, the
// marked enemy's stats, the camera and the stats panel.

#include <algorithm>
#include <limits>

#include "effects/music_player.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "entities/build_point/build_point.h"
#include "entities/enemy/enemy.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/enemy_target/enemy_target.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/level/tower_catalogue_link.h"
#include "gameplay/tiles/tiles.h"
#include "ui/floating_option_list/floating_option_list.h"
#include "utilities/build.h"
#include "utilities/display.h"
#include "utilities/input_actions.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/timeout.h"
#include "utilities/upgrade_values.h"
#include "utilities/user_preferences.h"

namespace {
constexpr const char* QUICK_MENU_ACTION = "QUICK_MENU";

BuildPoint* build_point_of(engine::ObjectId id) { return engine::object_cast<BuildPoint>(engine::object_from_id(id)); }
} // namespace

void Level::set_tower_stats(std::unique_ptr<TowerStatsLink> panel) {
    tower_stats_ = panel ? std::move(panel) : std::make_unique<TowerStatsStandIn>();
}

void Level::connect_bookkeeping() {
    // 19: the level camera shows the level, centred on the map.
    if (LevelCamera* cam = camera_.get()) {
        cam->current = true;
        if (Tiles* tiles = tiles_.get()) {
            const engine::Rect2 bounds = tiles->get_visual_bounds();
            cam->set_global_position(tiles->to_global(bounds.position + bounds.size * 0.5f));
            cam->reset_physics_interpolation();
        }
    }
    // 23: the auto-upgrade starts unpressed; each change of the wallet may upgrade.
    auto_upgrade_toggle_visible = upgrade_values().is_bought(UpgradeId::TOWER_UPGRADE_AUTO);
    auto_upgrade_toggle_pressed = false;
    // The wallet announces its changes at most every 0.05 s; each may start a chain.
    gems_changed.connect([this](std::int64_t) { auto_upgrade_towers(); }, this);
    // 24: auto-shoot, off the mobile builds (their shoot button fires by itself), starts off.
    {
        Services* s = Services::current();
        Build* build = s ? s->find<Build>() : nullptr;
        auto_shoot_toggle_visible =
            upgrade_values().is_bought(UpgradeId::GEM_CANNON_AUTO_SHOOT) && !(build && build->is_mobile);
        set_auto_shoot_toggle_pressed(false);
    }
    // 28: an open tower or build menu keeps the quick menu off.
    FloatingOptionList::static_signals.option_list_appeared.connect(
        [this](engine::ObjectId) {
            tower_or_build_menu_active = true;
            change_quick_menu_active(false);
        },
        this);
    FloatingOptionList::static_signals.option_list_disappeared.connect(
        [this](engine::ObjectId) {
            tower_or_build_menu_active = false;
            change_quick_menu_active(quick_menu_active);
        },
        this);
    // 29: the mark's changes reach the stats panel a little later, its removal at once.
    if (EnemyTarget* mark = enemy_target_.get()) {
        Services* s = Services::current();
        Timeout* timeout = s ? s->find<Timeout>() : nullptr;
        if (timeout)
            timeout->debounced_signal_callback(
                mark->target_changed, [this](engine::ObjectId id) { on_mark_changed(id); }, MARK_DEBOUNCE_SECONDS, this);
        else
            mark->target_changed.connect([this](engine::ObjectId id) { on_mark_changed(id); }, this);
        mark->target_removed.connect([this] { on_mark_removed(); }, this);
    }
    set_process_input(true);
}

// --- build points ------------------------------------------------------------------------------------

int Level::get_unlocked_build_point_count() const {
    int n = 0;
    for (engine::ObjectId id : build_points)
        if (BuildPoint* p = build_point_of(id); p && p->is_unlockable() && p->unlocked) ++n;
    return n;
}

bool Level::unlock_build_point(engine::Vec2i coords) {
    BuildPoint* point = nullptr;
    for (engine::ObjectId id : build_points)
        if (BuildPoint* p = build_point_of(id); p && p->coords == coords) {
            point = p;
            break;
        }
    if (!point) return false;
    if (point->unlocked) {
        engine::log_info("Build point already unlocked. returning");
        return false;
    }
    if (!spend_gems(BuildPoint::get_unlock_cost())) {
        engine::log_info("Not enough gems to unlock build point.returning");
        return false;
    }
    point->unlock();
    point->generate_options();
    CombatSound::play(Audio::sfx::GROW, point->get_global_position(), 1.0f, 1.2f, 10.0f);
    return true;
}

// --- portrait layout --------------------------------------------------------------------------------------

bool Level::is_portrait_layout() const {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    return build && build->is_mobile;
}

void Level::apply_portrait_layout() {
    // The display's own parts (labels, containers, tooltips) take their portrait styles with the
    // heads-up display; the level fits the map to the screen at every size change.
    if (Services* s = Services::current()) s->display().size_changed.connect([this] { zoom_to_fit(); }, this);
    engine::detach(show_fitted_after_a_frame());
}

engine::Task<> Level::show_fitted_after_a_frame() {
    // Hidden for exactly one frame, so the first picture is already the fitted one.
    hide();
    co_await engine::next_frame();
    show();
    zoom_to_fit();
}

void Level::zoom_to_fit() {
    if (!is_portrait_layout()) return;
    Tiles* tiles = tiles_.get();
    LevelCamera* cam = camera_.get();
    if (!tiles || !cam) return;
    const engine::Rect2 bounds = tiles->get_visual_bounds();
    engine::Vec2 area;
    if (max_level_area_size) area = max_level_area_size();
    else if (Services* s = Services::current()) area = s->display().get_size();
    if (!(bounds.size.x > 0.0f) || !(bounds.size.y > 0.0f) || !(area.x > 0.0f) || !(area.y > 0.0f)) {
        engine::log_warning("Level: no map bounds or screen area to fit the portrait zoom to; zoom left as it is");
        return;
    }
    const double factor = std::min({double(area.x) / bounds.size.x, double(area.y) / bounds.size.y, MAX_ZOOM});
    cam->zoom_to(factor);
    cam->reset_physics_interpolation();
}

// --- auto-upgrade ----------------------------------------------------------------------------------------

void Level::set_auto_upgrade_toggle_pressed(bool pressed) {
    auto_upgrade_toggle_pressed = pressed;
    auto_upgrade_towers();
}

void Level::auto_upgrade_towers(bool skip_upgrade_check, int call_count) {
    if (!skip_upgrade_check &&
        (!upgrade_values().is_bought(UpgradeId::TOWER_UPGRADE_AUTO) || !auto_upgrade_toggle_pressed))
        return;
    const TowerCatalogueLink& catalogue = TowerCatalogueLink::current();
    // The cheapest tower; ties go to the tower built first.
    engine::Node* cheapest = nullptr;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    const std::vector<engine::ObjectId> towers = built_towers;
    for (engine::ObjectId id : towers) {
        auto* tower = engine::object_cast<engine::Node>(engine::object_from_id(id));
        if (!tower) continue;
        const std::int64_t cost = catalogue.get_upgrade_cost(*tower);
        if (cost == -1) continue;
        if (!cheapest || cost < lowest) {
            cheapest = tower;
            lowest = cost;
        }
    }
    if (!cheapest || !catalogue.upgrade(*cheapest)) return;
    if (call_count < AUTO_UPGRADE_CALLS_PER_FRAME) {
        auto_upgrade_towers(true, call_count + 1);
        return;
    }
    // The 51st upgrade of a frame: the chain goes on after the next physics step.
    engine::detach(continue_auto_upgrade_next_frame());
}

engine::Task<> Level::continue_auto_upgrade_next_frame() {
    co_await engine::next_physics_frame();
    auto_upgrade_towers(true, 0);
}

// --- the gem cannon's auto-shoot -------------------------------------------------------------------------------

void Level::set_auto_shoot_toggle_pressed(bool pressed) {
    if (pressed && !auto_shoot_toggle_visible) {
        engine::log_warning("Level: auto-shoot is not available; the toggle stays off");
        pressed = false;
    }
    auto_shoot_toggle_pressed = pressed;
    if (GemStash* stash = gem_stash_.get()) stash->auto_shooting = pressed;
}

// --- quick menu and input ------------------------------------------------------------------------------------

bool Level::can_show_quick_menu() const {
    if (!upgrade_values().is_bought(UpgradeId::TOWER_UPGRADE_UNLOCK)) return false;
    return !tower_or_build_menu_active;
}

void Level::_input(const engine::InputEvent& event) {
    if (handle_cheat_keys(event)) return;
    if (event.is_action_pressed(QUICK_MENU_ACTION)) change_quick_menu_active(true);
    else if (event.is_action_released(QUICK_MENU_ACTION)) change_quick_menu_active(false);
    // The cannon's trigger: held fires (or charges), letting go releases a charge.
    if (event.is_action_pressed(InputActions::SHOOT)) {
        if (GemStash* stash = gem_stash_.get()) stash->set_shoot_held(true);
    } else if (event.is_action_released(InputActions::SHOOT)) {
        if (GemStash* stash = gem_stash_.get()) stash->set_shoot_held(false);
    }
}

// --- menu and pause ---------------------------------------------------------------------------------------------

void Level::_on_menu_button_pressed() { engine::detach(menu_sequence()); }

engine::Task<> Level::menu_sequence() {
    menu_button_enabled = false;  // disabled, not dimmed
    if (engine::SceneTree* tree = get_tree()) tree->set_paused(true);
    Services* s = Services::current();
    MusicPlayer* music = s ? s->find<MusicPlayer>() : nullptr;
    const MusicPlayer::State remembered = music ? music->state : MusicPlayer::State::LIGHT;
    if (music) music->set_to_light();
    ModalService* modal = s ? s->find<ModalService>() : nullptr;
    if (modal) {
        modal->open(ModalService::ModalType::IN_GAME_MENU, {});
        co_await modal->closed;
    }
    // A run that ended while the menu was open (its end-of-run button) stays paused.
    if (!pause_button_pressed && !is_game_over())
        if (engine::SceneTree* tree = get_tree()) tree->set_paused(false);
    if (MusicPlayer* m = s ? s->find<MusicPlayer>() : nullptr) m->set_to_state(remembered);
    menu_button_enabled = true;
}

void Level::_on_pause_button_toggled(bool pressed) {
    pause_button_pressed = pressed;
    if (engine::SceneTree* tree = get_tree()) tree->set_paused(pressed);
}

// --- the mark, the camera, the stats panel ---------------------------------------------------------------------

bool Level::is_marked_enemy(const Enemy& enemy) const {
    EnemyTarget* mark = enemy_target_.get();
    return mark && mark->current_target.refers_to(&enemy);
}

void Level::untarget_marked_enemy() {
    if (EnemyTarget* mark = enemy_target_.get()) mark->untarget();
}

void Level::update_stats(engine::Object& object, bool throttle) {
    if (TowerStatsLink* panel = tower_stats_.get()) panel->update_stats(object, std::nullopt, throttle);
}

void Level::shake_camera(engine::Vec2 direction, float intensity) {
    if (LevelCamera* cam = camera_.get()) cam->shake(direction, intensity);
}

namespace {
bool show_marked_enemy_stats() {
    Services* s = Services::current();
    Settings* settings = s ? s->find<Settings>() : nullptr;
    return settings && settings->user_prefs && settings->user_prefs->show_marked_enemy_stats;
}
} // namespace

void Level::on_mark_changed(engine::ObjectId id) {
    if (!show_marked_enemy_stats()) return;
    auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id));
    if (!enemy || enemy->is_dead) return;
    if (TowerStatsLink* panel = tower_stats_.get()) panel->pin_node(*enemy);
    previously_targeted_enemy = engine::Handle<engine::Node>(enemy);
}

void Level::on_mark_removed() {
    if (!show_marked_enemy_stats()) return;
    if (engine::Node* previous = previously_targeted_enemy.get())
        if (TowerStatsLink* panel = tower_stats_.get()) panel->unpin_node(*previous);
}

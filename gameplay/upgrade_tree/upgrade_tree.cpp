/*
 * Runs the upgrade tree screen: tiles placed from a layout, a camera that pans and zooms over
 * them, and an overlay with the buttons and the token list. create() places the tiles first;
 * _ready() then starts the coroutine set_up(), which connects the signals, waits a frame and fills
 * the map from upgrade id to tile that the later steps rely on. Level, activation and token row
 * signals arrive here and are passed on to the tiles and the start button. The same instance is
 * shown and hidden by on_navigation(), so camera placement and pending notices are redone at each
 * showing. is_active and modal_open together decide whether input may move the camera.
 */
#include "gameplay/upgrade_tree/upgrade_tree.h"

#include <algorithm>
#include <string>

#include "effects/music_player.h"
#include "engine/io/user_files.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "engine/widgets/gui_root.h"
#include "entities/artifact/artifacts.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/scenario_loader/scenario_loader.h"
#include "gameplay/upgrade_tree/upgrade_node.h"
#include "gameplay/upgrade_tree/upgrade_tooltip.h"
#include "gameplay/upgrade_tree/upgrade_tree_layout.h"
#include "gameplay/upgrade_tree/upgrade_tree_rules.h"
#include "levels/levels.h"
#include "ui/hold_button.h"
#include "ui/project_button.h"
#include "ui/token_list/token_list.h"
#include "ui/token_list/token_list_item.h"
#include "ui/tooltip.h"
#include "utilities/achievements.h"
#include "utilities/input_actions.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/shapes.h"
#include "utilities/timeout.h"
#include "utilities/upgrades.h"
#include "utilities/user_preferences.h"

using engine::Vec2;
using A = ActivationLevel;

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(UpgradeTree)

void UpgradeTree::bind_properties(engine::ClassBuilder<UpgradeTree>& b) {
    b.property("show_endgame_unlocked_modal", &UpgradeTree::show_endgame_unlocked_modal);
}

namespace {
// Looks the service up afresh on each call and gives null when there is no current Services, so
// callers test the result before using it.
template <class T>
T* service() {
    Services* s = Services::current();
    return s ? s->find<T>() : nullptr;
}
// Passed as a plain int to open_after(), where REVIEW is handled by the default branch.
enum Notice { ENDGAME, END_OF_DEMO, REVIEW };
} // namespace

std::unique_ptr<UpgradeTree> UpgradeTree::create(const engine::VariantMap& route_properties) {
    return create(UpgradeTreeLayout::load(), route_properties);
}

// Uses nodes_container_ straight after instantiate(), so build_scene() must have run by then. The
// tiles are only placed here; they can be found through node() once register_nodes() has run.
std::unique_ptr<UpgradeTree> UpgradeTree::create(const UpgradeTreeLayout& layout,
                                                 const engine::VariantMap& route_properties) {
    std::unique_ptr<UpgradeTree> tree = Scene::instantiate(route_properties);
    tree->set_name("UpgradeTree");
    engine::Handle<UpgradeTree> handle(tree.get());
    for (const auto& [id, place] : layout.positions()) {
        auto* tile = tree->nodes_container_->make_child<UpgradeNode>();
        tile->set_name(std::string(upgrade_name(id)));
        tile->upgrade_name = std::string(upgrade_name(id));
        tile->set_position(place);
        // The lambda holds a handle instead of a raw pointer, so a tile that asks after the tree
        // is gone gets null. The lookup goes through the nodes map, so it also gives null for
        // tiles that are disabled or not yet registered.
        tile->find_node = [handle](UpgradeId u) -> UpgradeNode* {
            UpgradeTree* t = handle.get();
            return t ? t->node(u) : nullptr;
        };
    }
    return tree;
}

// Tiles live under "Nodes", while the buttons and the token list hang from a separate canvas
// layer, so panning and zooming the tree does not carry them along.
void UpgradeTree::build_scene() {
    nodes_container_ = make_child<engine::Node2D>("Nodes");
    auto* cam = make_child<LevelCamera>();
    cam->set_name("UpgradeTreeCamera");
    camera_.set_camera(cam);
    auto* overlay = make_child<engine::CanvasLayer>("Overlay");
    overlay->layer = 2;
    overlay_ = overlay;
    auto* root = overlay->make_child<engine::Control>("OverlayRoot");
    root->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    // This control covers the whole screen. If it took mouse events, clicks and drags over the
    // tree would stop at it and never reach the camera.
    root->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    auto start = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    start->set_name("StartGameButton");
    start->set_text_key("UPGRADE_TREE_START");
    start->add_theme_font_size_override("font_size", 40);
    // Offsets count from the anchored corner, so negative values reach inwards: left -300 to right
    // -40 makes the button 260 wide, and top -130 to bottom -40 makes it 90 tall.
    start->set_anchors_preset(engine::Control::LayoutPreset::BOTTOM_RIGHT);
    start->set_offset(engine::Control::SIDE_LEFT, -300);
    start->set_offset(engine::Control::SIDE_TOP, -130);
    start->set_offset(engine::Control::SIDE_RIGHT, -40);
    start->set_offset(engine::Control::SIDE_BOTTOM, -40);
    start_button_ = static_cast<ProjectButton*>(root->add_child(std::move(start)));
    auto menu = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    menu->set_name("MenuButton");
    menu->set_text_key("UPGRADE_TREE_MENU");
    menu->add_theme_font_size_override("font_size", 30);
    menu->set_anchors_preset(engine::Control::LayoutPreset::TOP_RIGHT);
    menu->set_offset(engine::Control::SIDE_LEFT, -220);
    menu->set_offset(engine::Control::SIDE_TOP, 40);
    menu->set_offset(engine::Control::SIDE_RIGHT, -40);
    menu->set_offset(engine::Control::SIDE_BOTTOM, 120);
    menu_button_ = static_cast<ProjectButton*>(root->add_child(std::move(menu)));
    auto apply = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    apply->set_name("ApplyScenarioBuildButton");
    apply->set_text("Apply scenario build");
    apply->set_anchors_preset(engine::Control::LayoutPreset::BOTTOM_LEFT);
    apply->set_offset(engine::Control::SIDE_LEFT, 40);
    apply->set_offset(engine::Control::SIDE_TOP, -110);
    apply->set_offset(engine::Control::SIDE_RIGHT, 360);
    apply->set_offset(engine::Control::SIDE_BOTTOM, -40);
    apply_scenario_button_ = static_cast<ProjectButton*>(root->add_child(std::move(apply)));
    auto* list = root->make_child<TokenList>();
    list->set_position({40, 40});
    token_list_ = list;
}

ProjectButton* UpgradeTree::start_button() const { return start_button_.get(); }
ProjectButton* UpgradeTree::menu_button() const { return menu_button_.get(); }
TokenList* UpgradeTree::token_list() const { return token_list_.get(); }
engine::CanvasLayer* UpgradeTree::overlay() const { return overlay_.get(); }

// Gives null both for an id without a registered tile and for a tile that has since been freed, so
// callers need a single check.
UpgradeNode* UpgradeTree::node(UpgradeId upgrade) const {
    auto it = nodes.find(upgrade);
    return it == nodes.end() ? nullptr : it->second.get();
}

// The flag is tested first because set_up() emits the signal once, after setting it. A caller
// arriving later would otherwise wait for an emission that has already passed.
engine::Task<> UpgradeTree::wait_for_ready() {
    if (is_ready) co_return;
    co_await upgrade_tree_ready;
}

void UpgradeTree::destroy() { queue_free(); }

// Without a Build service the tree counts as a desktop development run: is_mobile_ is false and
// is_dev_ is true. Both flags must be set before set_up() starts, since it reads them before its
// first wait.
void UpgradeTree::_ready() {
    Build* build = service<Build>();
    is_mobile_ = build && build->is_mobile;
    is_dev_ = !build || !build->is_build;
    set_process_unhandled_input(true);
    // _input() is switched on for mobile only; on desktop the camera is driven from
    // _unhandled_input().
    set_process_input(is_mobile_);
    set_physics_process(true);
    engine::detach(set_up());
}

engine::Task<> UpgradeTree::set_up() {
    overlay_->visible = true;
    start_button_->pressed.connect([this] { press_start(); }, this);
    menu_button_->pressed.connect([this] { press_menu(); }, this);
    Upgrades* ups = service<Upgrades>();
    if (ups) {
        // The map is empty until register_nodes() runs, so a change arriving during the one-frame
        // wait finds no tile and is skipped. The start button is refreshed for the root alone.
        ups->level_changed.connect([this](UpgradeId u) {
            if (u == Upgrades::ROOT) update_start_button();
            if (UpgradeNode* n = node(u)) n->_on_level_changed(u);
        }, this);
        ups->activation_level_changed.connect([this](UpgradeId u) {
            if (UpgradeNode* n = node(u)) n->_on_activation_level_changed(u);
        }, this);
        ups->upgrade_preset_changed.connect([this](int) { update_start_button(); }, this);
    }
    if (is_dev_ && !is_mobile_) {
        apply_scenario_button_->show();
        apply_scenario_button_->pressed.connect([this] { apply_scenario_build(); }, this);
    } else {
        apply_scenario_button_->hide();
    }

    co_await engine::next_frame();
    register_nodes();
    update_start_button();
    if (MusicPlayer* music = service<MusicPlayer>()) music->set_to_light();
    if (ModalService* modal = service<ModalService>())
        modal->opened_or_closed.connect([this](ModalService::ModalType, bool opened) { on_modal(opened); }, this);
    TokenListItem::StaticSignals& rows = TokenListItem::static_signals();
    // Hovering a row filters at once. Leaving it clears token_filter but does not touch the tiles
    // yet; the debounced callback below does that.
    rows.token_list_hovered.connect([this](Tokens::Types kind) {
        token_filter = kind;
        apply_token_filter();
    }, this);
    rows.token_list_unhovered.connect([this](Tokens::Types) { token_filter.reset(); }, this);
    // When the pointer moves from one row to the next within the delay, token_filter is set again
    // by the time this fires, so nothing happens and the tree does not flash back to full between
    // rows. Only when no row is hovered are all tiles faded in.
    if (Timeout* timeout = service<Timeout>()) {
        timeout->debounced_signal_callback<Tokens::Types>(
            rows.token_list_unhovered, [this](const Tokens::Types&) {
                if (!token_filter) apply_token_filter();
            }, UNHOVER_DEBOUNCE, this);
    }
    setup_camera();
    // Must follow setup_camera(), which sets the limits and the saved zoom and would otherwise
    // move the camera away from the root again.
    arrival();
    is_ready = true;
    upgrade_tree_ready.emit();
    // One import can change many levels in a row; debouncing runs the check once they settle. The
    // list and total cost it reads are filled just below, with no wait in between, so no later
    // frame finds them unfilled.
    if (Timeout* timeout = service<Timeout>(); timeout && ups)
        timeout->debounced_signal_callback<UpgradeId>(ups->level_changed, [this](const UpgradeId&) { check_max_tree(); },
                                                      MAX_TREE_DEBOUNCE, this);
    all_upgrades_in_tree.clear();
    for (const auto& [id, tile] : nodes) all_upgrades_in_tree.push_back(id);
    if (ups) total_cost = UpgradeTreeRules::total_cost(*ups, all_upgrades_in_tree);
    // Development aid: lists upgrades that have a definition but no enabled tile in the tree.
    if (is_dev_ && ups) {
        std::string missing;
        for (const UpgradeDefinition& row : ups->upgrades())
            if (!nodes.count(row.id)) missing += std::string(upgrade_name(row.id)) + "\n";
        if (!missing.empty()) engine::log_info("Upgrades not in tree: \n----------\n" + missing + "----------");
    }
}

// Rebuilds the map from the container's children, leaving out disabled tiles. If two tiles carry
// the same upgrade, the later child replaces the earlier one.
void UpgradeTree::register_nodes() {
    nodes.clear();
    for (int i = 0; i < nodes_container_->get_child_count(); ++i) {
        auto* tile = engine::object_cast<UpgradeNode>(nodes_container_->get_child(i));
        if (!tile || !tile->enabled) continue;
        nodes[tile->upgrade] = engine::Handle<UpgradeNode>(tile);
    }
    // A second pass, because find_node resolves through this map: a tile drawing its line during
    // the first pass could not find neighbours that come later in the container.
    for (auto& [id, tile] : nodes) {
        if (UpgradeNode* t = tile.get()) {
            t->generate_branching_line();
            t->setup_in_editor = true;
        }
    }
}

// The one place that enables the start button. It needs no open modal, an Upgrades service and
// can_start(); anything else disables it, so it can be called after any change to these.
void UpgradeTree::update_start_button() {
    ProjectButton* start = start_button_.get();
    Upgrades* ups = service<Upgrades>();
    if (!start) return;
    if (!modal_open && ups && UpgradeTreeRules::can_start(*ups)) start->enable();
    else start->disable();
}

void UpgradeTree::on_modal(bool opened) {
    // Set before the branches because update_start_button() reads it; on closing, an old value
    // would keep the start button disabled.
    modal_open = opened;
    if (opened) {
        start_button_->disable();
        menu_button_->disable();
        // While a modal is open handle_camera_input() returns early, so the button release that
        // normally ends a drag would be missed and the drag would still be running after the modal
        // closes. Key movement is stopped for the same reason.
        camera_.end_drag();
        camera_.stop_keys();
    } else {
        menu_button_->enable();
        update_start_button();
    }
}

// Checks can_start() again on its own account, then saves the camera before leaving. Depending on
// progress it either routes straight to level 1 or opens the level select.
void UpgradeTree::press_start() {
    Upgrades* ups = service<Upgrades>();
    if (!ups || !UpgradeTreeRules::can_start(*ups)) return;
    if (Settings* settings = service<Settings>(); settings && settings->user_prefs && camera()) {
        settings->user_prefs->upgrade_tree_camera_position = camera()->get_position();
        settings->user_prefs->upgrade_tree_camera_zoom = camera()->zoom;
        settings->save();
    }
    Levels* levels = service<Levels>();
    if (levels && UpgradeTreeRules::starts_first_level_directly(levels->progress())) {
        if (RouterService* router = service<RouterService>())
            router->navigate_to_route(RouterService::Route::LEVEL_PLAYER, {{"level_index", 1}}, {});
        return;
    }
    if (ModalService* modal = service<ModalService>()) {
        modal->open(ModalService::ModalType::LEVEL_SELECT, {});
        engine::detach(wait_for_level_select());
    }
}

// Started detached from press_start(), so the button press returns at once and the start button is
// evaluated again after the modal closes.
engine::Task<> UpgradeTree::wait_for_level_select() {
    ModalService* modal = service<ModalService>();
    if (!modal) co_return;
    co_await modal->closed;
    update_start_button();
}

void UpgradeTree::press_menu() {
    if (ModalService* modal = service<ModalService>()) modal->open(ModalService::ModalType::IN_GAME_MENU, {});
}

// With no filter every tile fades in. With one, a tile stays visible only if it is at least
// REVEALED and costs that token: under a BASIC filter, a tile that costs BASIC but is still below
// REVEALED fades out. This relies on the order of the ActivationLevel values.
void UpgradeTree::apply_token_filter() {
    Upgrades* ups = service<Upgrades>();
    if (!ups) return;
    for (auto& [id, tile] : nodes) {
        UpgradeNode* t = tile.get();
        if (!t) continue;
        if (!token_filter) t->fade_in();
        else if (ups->get_activation_level(id) < A::REVEALED) t->fade_out();
        else if (ups->get_cost_token(id) == *token_filter) t->fade_in();
        else t->fade_out();
    }
}

// Called before each use of the camera control instead of once, so a resized window is picked up.
// Without a GuiRoot the previous size stays.
void UpgradeTree::refresh_view_size() {
    if (engine::GuiRoot* gui = engine::GuiRoot::of(get_tree())) camera_.set_view_size(gui->get_viewport_size());
}

void UpgradeTree::setup_camera() {
    LevelCamera* cam = camera();
    if (!cam) return;
    refresh_view_size();
    cam->zoom_to(1.0);
    // The limits come from the positions of all Node2D children, including disabled tiles, scaled
    // about the world origin. With no children the limits are left as they were.
    std::vector<Vec2> places;
    for (int i = 0; i < nodes_container_->get_child_count(); ++i)
        if (auto* n = engine::object_cast<engine::Node2D>(nodes_container_->get_child(i)))
            places.push_back(n->get_global_position() * BOUNDS_SCALE);
    if (!places.empty()) camera_.set_limits_from_bounds(Shapes::bounding_rect(places));
    Settings* settings = service<Settings>();
    if (settings && settings->user_prefs) {
        // Only the x part of the saved zoom is used, and it is clamped so that a stored value
        // outside the allowed range cannot take effect.
        cam->zoom_to(std::clamp<double>(settings->user_prefs->upgrade_tree_camera_zoom.x,
                                        UpgradeTreeCameraControl::MIN_ZOOM, UpgradeTreeCameraControl::MAX_ZOOM));
        // This position holds only until arrival(), which both callers run next and which pans to
        // the root. The zoom is what carries over.
        cam->pan_to(settings->user_prefs->upgrade_tree_camera_position);
    }
    cam->current = true;
}

void UpgradeTree::arrival() {
    // The camera is about to jump. Without the resets, here and after the pan, interpolation would
    // draw the jump as a slide from the old place.
    reset_physics_interpolation();
    // Every showing opens centred on the root, at the saved zoom.
    if (LevelCamera* cam = camera()) {
        cam->pan_to({});
        cam->reset_physics_interpolation();
    }
    // Each flag is cleared before its delayed notice starts, not when it opens. A second arrival
    // during the delay therefore does not queue the same notice twice.
    if (show_endgame_unlocked_modal) {
        show_endgame_unlocked_modal = false;
        engine::detach(open_after(ENDGAME));
    }
    Levels* levels = service<Levels>();
    if (levels && levels->progress().just_completed_demo) {
        levels->progress().just_completed_demo = false;
        engine::detach(open_after(END_OF_DEMO));
    }
    if (levels && levels->progress().ask_for_review) {
        levels->progress().ask_for_review = false;
        engine::detach(open_after(REVIEW));
    }
}

engine::Task<> UpgradeTree::open_after(int what) {
    co_await engine::wait_seconds(NOTICE_DELAY);
    // Looked up after the wait, so the pointer is not carried across the suspension.
    ModalService* modal = service<ModalService>();
    switch (what) {
        case ENDGAME:
            if (modal) modal->open(ModalService::ModalType::ENDGAME_UNLOCKED, {});
            break;
        case END_OF_DEMO:
            if (modal) modal->open(ModalService::ModalType::END_OF_DEMO, {});
            break;
        default:
            // The router asks for the in-app review on mobile builds; until it exists, say so.
            engine::log_info("upgrade tree: an in-app review would be asked for now");
            break;
    }
}

// Leaving the route hides the tree and its overlay and stops the tiles' processing, but keeps
// everything alive. The overlay is switched separately from the tree itself. Coming back places
// the camera anew and drops a drag left from before.
void UpgradeTree::on_navigation(RouterService::Route route) {
    const bool here = route == RouterService::Route::UPGRADE_TREE;
    set_visible(here);
    overlay_->visible = here;
    for (auto& [id, tile] : nodes)
        if (UpgradeNode* t = tile.get()) t->set_process_mode(here ? ProcessMode::INHERIT : ProcessMode::DISABLED);
    if (LevelCamera* cam = camera()) cam->current = here;
    is_active = here;
    if (here) {
        setup_camera();
        arrival();
        camera_.end_drag();
    }
}

// Does nothing unless all four services exist, and returns early once the achievement is held, so
// the full rule check stops running after that. total_cost is the value computed once in set_up().
void UpgradeTree::check_max_tree() {
    Upgrades* ups = service<Upgrades>();
    Levels* levels = service<Levels>();
    Achievements* achievements = service<Achievements>();
    Artifacts* artifacts = service<Artifacts>();
    if (!ups || !levels || !achievements || !artifacts) return;
    if (achievements->has_completed(Achievements::AchievementsEnum::MAX_TREE)) return;
    if (!UpgradeTreeRules::is_max_tree(*ups, levels->progress(), levels->get_level_count(),
                                       artifacts->get_num_unlocked_artifacts(),
                                       static_cast<int>(artifacts->get_artifacts().size()), all_upgrades_in_tree,
                                       total_cost))
        return;
    achievements->complete_achievement(Achievements::AchievementsEnum::MAX_TREE);
}

void UpgradeTree::apply_scenario_build() {
    Levels* levels = service<Levels>();
    Upgrades* ups = service<Upgrades>();
    if (!levels || !ups) return;
    const LevelType level = levels->progress().get_last_played_level_type();
    const Mode mode = levels->progress().last_played_mode;
    const std::string id(level_type_name(level));
    const std::optional<std::string> text = engine::user_files::read_file(
        std::string(ScenarioLoader::SCENARIO_FOLDER) + "/" + ScenarioLoader::get_scenario_filename(id, mode));
    // An unreadable file and text that does not parse both end up as no scenario and share the
    // message below.
    std::optional<ScenarioRecord> scenario = text ? ScenarioLoader::load_scenario_from_json(*text) : std::nullopt;
    if (!scenario) {
        engine::log_info("No scenario found for level " + id + " mode " + std::string(mode_name(mode)) +
                         ". Cannot apply build.");
        return;
    }
    // Stops before the import, so an empty list does not replace the current build.
    if (scenario->upgrades.empty()) {
        engine::log_info("Scenario for level " + id + " mode " + std::string(mode_name(mode)) +
                         " has no upgrades. Cannot apply build.");
        return;
    }
    engine::log_info("Applying build from scenario: " + id + " " + std::string(mode_name(mode)));
    ups->import_build(scenario->upgrades);
    // Has to follow the import, because the tokens are reset to match the build that is now in
    // place.
    ups->reset_tokens_to_build();
    engine::log_info("Build applied successfully.");
}

// Converts window coordinates to the viewport coordinates the camera control works in. Without a
// GuiRoot the point is returned unchanged.
engine::Vec2 UpgradeTree::viewport_point(Vec2 window_point) const {
    if (engine::GuiRoot* gui = engine::GuiRoot::of(get_tree())) return gui->window_to_viewport(window_point);
    return window_point;
}

// Shared by both input callbacks. Wheel, drag and touch points are converted to viewport space
// first, whereas the two trackpad gestures pass a zero point as the anchor.
void UpgradeTree::handle_camera_input(const engine::InputEvent& event) {
    if (!is_active || modal_open) return;
    using T = engine::InputEvent::Type;
    refresh_view_size();
    if (event.type == T::MOUSE_BUTTON) {
        const Vec2 p = viewport_point(event.position);
        if (event.button == engine::MouseButton::WHEEL_UP && event.pressed) {
            camera_.zoom_about(-UpgradeTreeCameraControl::ZOOM_RATE, p);
        } else if (event.button == engine::MouseButton::WHEEL_DOWN && event.pressed) {
            camera_.zoom_about(UpgradeTreeCameraControl::ZOOM_RATE, p);
        } else if (event.button == engine::MouseButton::LEFT || event.button == engine::MouseButton::RIGHT) {
            // Left and right buttons both drag, and releasing either one ends the drag.
            if (event.pressed) camera_.begin_drag(p);
            else camera_.end_drag();
        }
    } else if (event.type == T::MOUSE_MOTION) {
        camera_.drag_to(viewport_point(event.position));
    } else if (event.type == T::TOUCH) {
        camera_.touch(event.touch_index, event.pressed, viewport_point(event.position));
    } else if (event.type == T::TOUCH_DRAG) {
        camera_.touch_drag(event.touch_index, viewport_point(event.position));
    } else if (event.type == T::PAN_GESTURE) {
        camera_.zoom_about(-event.delta.y * UpgradeTreeCameraControl::ZOOM_RATE, Vec2{});
    } else if (event.type == T::MAGNIFY_GESTURE) {
        // A factor of 1.0 means no change. 1.1 gives (1.0 - 1.1) * 5 = -0.5 zoom steps, half a
        // wheel-up notch; 0.8 gives +1.0, a full wheel-down notch.
        camera_.zoom_about((1.0 - event.factor) * 5.0 * UpgradeTreeCameraControl::ZOOM_RATE, Vec2{});
    } else if (event.type == T::KEY && event.pressed && is_dev_ && event.is_action(InputActions::CHEAT_1)) {
        if (Tokens* tokens = service<Tokens>()) tokens->gain_tokens(Tokens::Types::BASIC, CHEAT_TOKENS);
    }
}

// Unhandled events are those no widget has taken, so on desktop a click on a button does not also
// start a drag.
void UpgradeTree::_unhandled_input(const engine::InputEvent& event) {
    if (!is_mobile_) handle_camera_input(event);
}

// The mobile counterpart. The opposite tests on is_mobile_ in the two callbacks keep one event
// from moving the camera twice.
void UpgradeTree::_input(const engine::InputEvent& event) {
    if (is_mobile_) handle_camera_input(event);
}

void UpgradeTree::_physics_process(double delta) {
    if (!is_active || modal_open || !get_tree()) return;
    const engine::Input& input = get_tree()->get_input();
    // Opposite keys cancel out, 1 - 1 = 0, and y grows downwards, so PAN_DOWN is the positive
    // side.
    Vec2 direction{static_cast<float>(input.is_action_pressed(InputActions::PAN_RIGHT)) -
                       static_cast<float>(input.is_action_pressed(InputActions::PAN_LEFT)),
                   static_cast<float>(input.is_action_pressed(InputActions::PAN_DOWN)) -
                       static_cast<float>(input.is_action_pressed(InputActions::PAN_UP))};
    // Keeps diagonal panning as fast as straight panning: (1, 1) has length 1.41 and becomes about
    // (0.71, 0.71). Testing for more than 1 also leaves a zero direction alone, so there is no
    // division by zero.
    if (direction.length() > 1.0f) direction = direction / direction.length();
    refresh_view_size();
    camera_.key_step(direction, delta);
}

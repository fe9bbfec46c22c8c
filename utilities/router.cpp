/*
 * Runs screen changes, start-up and quitting as coroutines over one cover panel whose opacity a
 * Transition drives. A navigation blocks input, raises the cover, prepares the next scene, swaps
 * it in once covered, then lowers the cover and frees the input. navigating_ keeps two navigations
 * from overlapping, and quitting_ does the same for close requests. Scenes and helper nodes belong
 * to the node tree and are held here through handles, which are checked again after waits because
 * a node may be gone by then. ready_step must run after the route factories and start-up hooks are
 * set, since it already uses them.
 */
#include "utilities/router.h"

#include <algorithm>

#include "effects/music_player.h"
#include "effects/transition.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "ui/external_page.h"
#include "ui/project_colors.h"
#include "utilities/analytics_service.h"
#include "utilities/console.h"
#include "utilities/display.h"
#include "utilities/in_app_review.h"
#include "utilities/services.h"
#include "utilities/web_page_bridge.h"

ENGINE_REGISTER_CLASS(Router)

namespace {
// Reads an optional number from the transition settings. A missing key gives the fallback
// silently, while a value of the wrong type gives it with a warning.
double number_or(const engine::VariantMap& map, std::string_view key, double fallback) {
    const engine::Variant* v = map.find(key);
    if (!v) return fallback;
    double out = fallback;
    if (!engine::variant_to(*v, out)) {
        engine::log_warning("Router: '" + std::string(key) + "' is not a number; using the default");
        return fallback;
    }
    return out;
}
}  // namespace

Router::Router(Services& services) : services_(services) {
    set_name("Router");
    layer = COVER_LAYER;
    // Navigations, the cover and quitting go on while the game is paused.
    set_process_mode(ProcessMode::ALWAYS);

    auto cover = std::make_unique<engine::Panel>();
    cover->set_name("ScreenCover");
    cover->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    // While a navigation runs it takes every click, so nothing under it is pressed.
    cover->set_mouse_filter(engine::Control::MouseFilter::STOP);
    // The node tree owns the panel from here on, so only a handle is kept.
    cover_ = engine::Handle<engine::Panel>(static_cast<engine::Panel*>(add_child(std::move(cover))));
    set_cover_color(ProjectColors::BACKGROUND);

    // Start and target are both 1, so the program opens fully covered and nothing fades until a
    // later set_target.
    TransitionOptions fade;
    fade.start = 1.0;
    fade.target = 1.0;
    fade.duration = DEFAULT_ENTER_DURATION;
    // The callback captures the handle by value, so an animation step that comes after the panel
    // is gone finds null and does nothing.
    engine::Handle<engine::Panel> panel = cover_;
    fade.animated_callback = [panel](const AnimatedValue& v) {
        engine::Panel* p = panel.get();
        if (!p) return;
        const double a = std::clamp(v.as_number(), 0.0, 1.0);
        engine::Color m = p->get_modulate();
        m.a = float(a);
        p->set_modulate(m);
        // At zero opacity the panel is hidden altogether, not just drawn transparent.
        p->set_visible(a > 0.0);
    };
    auto transition = std::make_unique<Transition>(fade);
    transition->set_name("ScreenCoverTransition");
    cover_transition_ = engine::Handle<Transition>(static_cast<Transition*>(add_child(std::move(transition))));

    in_app_review_ = engine::Handle<InAppReview>(make_child<InAppReview>());
}

Router::~Router() = default;

// --- routes and navigation -----------------------------------------------------------------------

void Router::set_route_scene(Route route, RouteScene scene) { scenes_[route] = std::move(scene); }

// Gives null both for a route that was never kept and for one whose screen has since been freed,
// because the stored handle is then empty.
engine::Node* Router::mounted_scene(Route route) const {
    auto it = mounted_scenes_.find(route);
    return it == mounted_scenes_.end() ? nullptr : it->second.get();
}

void Router::mount_scene(Route route, engine::Node& scene) { mounted_scenes_[route] = engine::Handle<engine::Node>(&scene); }

double Router::cover_opacity() const {
    Transition* t = cover_transition_.get();
    return t ? t->get_value().as_number() : 0.0;
}

void Router::set_cover_color(engine::Color color) {
    cover_color_ = color;
    if (engine::Panel* p = cover_.get()) p->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(color));
}

void Router::navigate_to_route(Route route, const engine::VariantMap& properties,
                               const engine::VariantMap& transition_properties) {
    if (navigating_) {
        // The running one goes on; a second would swap twice under one cover.
        engine::log_info(std::string("Router: navigation to ") + route_name(route) + " dropped: another is running");
        return;
    }
    // Set before the coroutine starts, so a second call is dropped from this moment on. Only the
    // end of navigate clears it.
    navigating_ = true;
    engine::detach(navigate(route, properties, transition_properties));
}

// Does not return null: a missing factory, or one that yields nothing, gives an empty Control
// named after the route, so a navigation can still finish and uncover. The caller owns the result
// until it is attached.
std::unique_ptr<engine::Node> Router::make_scene(Route route) {
    auto it = scenes_.find(route);
    std::unique_ptr<engine::Node> scene = it != scenes_.end() && it->second.make ? it->second.make() : nullptr;
    if (!scene) {
        engine::log_warning(std::string("Router: no screen for ") + route_name(route) + "; showing an empty one");
        scene = std::make_unique<engine::Control>(route_name(route));
    }
    return scene;
}

// The maps are taken by value because the coroutine outlives the call that started it, and
// references to the caller's temporaries would dangle after the first wait.
engine::Task<> Router::navigate(Route route, engine::VariantMap properties, engine::VariantMap transition) {
    block_input(true);
    navigation_started.emit(route);
    const Route previous = active_route_;
    // The active route changes here, while active_scene_ still points to the old screen until the
    // swap. The old route is saved in previous because the swap needs it to choose how to leave
    // that screen.
    active_route_ = route;

    engine::Color color = ProjectColors::BACKGROUND;
    if (const engine::Variant* c = transition.find("screen_transition_color")) engine::variant_to(*c, color);
    bool show = true;
    if (const engine::Variant* s = transition.find("show_screen_transition")) engine::variant_to(*s, show);
    const double enter = number_or(transition, "screen_transition_enter_duration", DEFAULT_ENTER_DURATION);
    const double exit = number_or(transition, "screen_transition_exit_duration", DEFAULT_EXIT_DURATION);
    set_cover_color(color);
    // Without the transition the cover is not raised, but the clicks stay blocked and the waits
    // below keep their length.
    if (show)
        if (Transition* t = cover_transition_.get()) {
            t->set_duration(enter);
            t->set_target(1.0);
        }

    // The next scene: the kept one, or a new one that is not yet attached.
    std::unique_ptr<engine::Node> fresh;
    // The handle names the next scene whether it is kept or new. For a new one, fresh holds the
    // ownership until the scene is attached.
    engine::Handle<engine::Node> next;
    if (keep_mounted(route))
        if (engine::Node* kept = mounted_scene(route)) next = engine::Handle<engine::Node>(kept);
    if (!next) {
        fresh = make_scene(route);
        next = engine::Handle<engine::Node>(fresh.get());
    }
    // A new scene has its properties before it enters the tree and sets itself up.
    next->set_properties(properties);

    // The swap must wait for the full enter time, or the change of scenes would show through a
    // half-raised cover.
    co_await engine::wait_seconds(enter + SWAP_DELAY, true);
    screen_covered.emit();

    // The comparison with next matters when a kept route navigates to itself: the screen must not
    // be switched off as the one being left.
    if (keep_mounted(previous))
        if (engine::Node* kept = mounted_scene(previous); kept && kept != next.get()) set_enabled(*kept, false);
    // Serves both cases: a kept screen is switched on again, and a new one is recorded so that the
    // next visit finds it.
    if (keep_mounted(route) && next) {
        mounted_scenes_[route] = next;
        set_enabled(*next, true);
    }
    // Screens that are not kept are let go here. The map entry is erased as well, in case
    // mount_scene recorded one for such a route.
    if (!keep_mounted(previous)) {
        if (engine::Node* old = active_scene_.get(); old && old != next.get()) unmount(old, previous);
        mounted_scenes_.erase(previous);
    }
    if (route == Route::MAIN_MENU) {
        // The upgrade tree is built afresh on the next visit.
        for (auto& [kept_route, handle] : mounted_scenes_)
            if (engine::Node* kept = handle.get()) unmount(kept, kept_route);
        // Cleared only after the loop, since erasing entries while walking the map would
        // invalidate the iterator in use.
        mounted_scenes_.clear();
    }
    if (fresh) {
        // Ownership passes to the root node. next stays usable because it points to the node
        // itself and not to fresh.
        if (engine::SceneTree* tree = get_tree()) tree->get_root()->add_child(std::move(fresh));
    }
    active_scene_ = next;
    // The exit time is set before the target changes below, so the fade out runs with it and not
    // with the enter time.
    if (Transition* t = cover_transition_.get()) t->set_duration(exit);

    auto it = scenes_.find(route);
    // Readiness is awaited after the scene has been attached, and the cover stays up until it is
    // reported.
    if (engine::Node* scene = next.get(); scene && it != scenes_.end() && it->second.wait_for_ready) {
        co_await it->second.wait_for_ready(*scene);
        co_await engine::wait_seconds(READY_DELAY, true);
    }

    if (Transition* t = cover_transition_.get()) t->set_target(0.0);
    // The flag and the input block are lifted before the signal goes out, so a listener may start
    // another navigation at once. In the other order that navigation would be dropped, or its
    // input block would be lifted again.
    navigating_ = false;
    block_input(false);
    navigation_ended.emit();

    if (route != Route::CREDITS && route != Route::INTRO)
        if (MusicPlayer* music = services_.find<MusicPlayer>()) music->set_to_light();
}

void Router::block_input(bool block) {
    if (engine::Panel* p = cover_.get())
        p->set_mouse_filter(block ? engine::Control::MouseFilter::STOP : engine::Control::MouseFilter::IGNORE);
}

// Leaves a screen by its route's own destroy function where one is registered, which then has the
// whole job of freeing it. Otherwise the node is queued for deletion and not deleted on the spot.
void Router::unmount(engine::Node* scene, Route route) {
    if (!scene) return;
    auto it = scenes_.find(route);
    if (it != scenes_.end() && it->second.destroy) it->second.destroy(*scene);
    else scene->queue_free();
}

// Switches a kept screen off without freeing it: its processing stops and it is hidden, so its
// state survives until the next visit. Only direct children are searched for canvas layers.
void Router::set_enabled(engine::Node& scene, bool enabled) {
    scene.set_process_mode(enabled ? ProcessMode::INHERIT : ProcessMode::DISABLED);
    if (scene.is_canvas_item()) static_cast<engine::CanvasItem&>(scene).set_visible(enabled);
    // Layers beneath draw on their own; they are hidden with it.
    for (int i = 0; i < scene.get_child_count(); ++i) {
        engine::Node* child = scene.get_child(i);
        if (child && child->is_canvas_layer()) static_cast<engine::CanvasLayer*>(child)->visible = enabled;
    }
}

// --- start-up and the content scale ----------------------------------------------------------------

void Router::ready_step() {
    update_scale_factor();
    // The resize callback goes through a handle, so it does nothing once the Router is gone.
    engine::Handle<Router> self(this);
    services_.display().size_changed.connect(
        [self] {
            if (Router* r = self.get()) r->update_scale_factor();
        },
        this);
    // Must come before the main menu is mounted, because a level found here starts its own
    // navigation and takes the menu's place.
    const bool level_found = check_for_level_run_directly();
    if (services_.config().show_main_menu) {
        engine::detach(uncover_at_start());
        if (!level_found) mount_main_menu();
    } else if (!level_found) {
        // No screen at start: nothing to uncover.
        if (Transition* t = cover_transition_.get()) t->skip_to(0.0);
        block_input(false);
    }
    if (InAppReview* review = in_app_review_.get())
        review->event_reported.connect(
            [](InAppReview::Event e) {
                engine::log_info(std::string("[InAppReview] event: ") + InAppReview::event_text(e));
            },
            this);
}

// Attaches the first screen directly, without navigate: no navigation signals are sent, and the
// cover is left to uncover_at_start.
void Router::mount_main_menu() {
    if (!has_route_scene(Route::MAIN_MENU)) return;
    std::unique_ptr<engine::Node> menu = make_scene(Route::MAIN_MENU);
    active_scene_ = engine::Handle<engine::Node>(menu.get());
    active_route_ = Route::MAIN_MENU;
    if (engine::SceneTree* tree = get_tree()) tree->get_root()->add_child(std::move(menu));
}

engine::Task<> Router::uncover_at_start() {
    co_await engine::wait_seconds(START_UNCOVER_DELAY);
    if (Transition* t = cover_transition_.get()) t->set_target(0.0);
    // If a navigation began during the delay, the clicks stay blocked, and that navigation frees
    // them when it ends.
    if (!navigating_) block_input(false);
}

double Router::get_scale_for_ratio(double ratio) {
    // The straight line through (0.6, 1.5) and (0.85, 1.0), held at its ends.
    const double slope = (aspect_ratio_scales[1] - aspect_ratio_scales[0]) / (aspect_ratios[1] - aspect_ratios[0]);
    // The slope is (1.0 - 1.5) / (0.85 - 0.6) = -2. A ratio of 0.725 gives 1.5 - 2 * 0.125 = 1.25.
    // A 16:9 window, about 1.78, gives roughly -0.86 and is held at 1.0, while 0.5 gives 1.7 and
    // is held at 1.5.
    const double scale = aspect_ratio_scales[0] + slope * (ratio - aspect_ratios[0]);
    // The scales fall as the ratio rises, so the second entry is the lower bound and the first the
    // upper one.
    return std::clamp(scale, aspect_ratio_scales[1], aspect_ratio_scales[0]);
}

void Router::update_scale_factor() {
    const engine::Vec2 size = services_.display().get_size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;  // a minimised window keeps the last scale
    scale_factor_ = get_scale_for_ratio(double(size.x) / double(size.y));
    // Emitted on every valid reading, even when the factor has not changed, so listeners must bear
    // repeats.
    scale_factor_changed.emit(scale_factor_);
}

bool Router::check_for_level_run_directly() {
    if (services_.flags().release || !level_of_scene) return false;
    engine::SceneTree* tree = get_tree();
    if (!tree) return false;
    engine::Node* root = tree->get_root();
    for (int i = 0; i < root->get_child_count(); ++i) {
        engine::Node* child = root->get_child(i);
        // level_of_scene decides what counts as a level. The first match ends the search, so the
        // loop does not go on over a child list it has changed.
        std::optional<LevelType> level = child ? level_of_scene(*child) : std::nullopt;
        if (!level) continue;
        engine::log_info("running level scene directly");
        child->queue_free();
        // The save is loaded before the upgrade tree is made, so the tree is built with that save
        // in place.
        if (load_current_save) load_current_save();
        std::unique_ptr<engine::Node> tree_screen = make_scene(Route::UPGRADE_TREE);
        engine::Node* attached = root->add_child(std::move(tree_screen));
        // Recorded as kept, so a later navigation to the upgrade tree reuses this screen and does
        // not make a second one.
        mounted_scenes_[Route::UPGRADE_TREE] = engine::Handle<engine::Node>(attached);
        // The level's own settings travel as a map nested inside the route's properties, with the
        // enum values passed as 64-bit integers.
        engine::VariantMap level_props{{"mode", std::int64_t(Mode::NORMAL)}};
        navigate_to_route(Route::LEVEL_PLAYER, {{"level_type", std::int64_t(*level)}, {"level_props", level_props}});
        engine::log_info("navigated to level player");
        return true;
    }
    return false;
}

// --- quit --------------------------------------------------------------------------------------------

void Router::send_game_quit() {
    if (auto* analytics = services_.find<AnalyticsService>()) analytics->track_event("Game Quit", {});
    if (Console* console = services_.find<Console>()) console->breadcrumb("Game Quit", {});
}

void Router::quit_game() {
    if (services_.flags().web) {
        engine::detach(quit_web());
        return;
    }
    // The form is an extra step: with or without an address, the program goes on to close.
    if (services_.flags().playtest_build) {
        if (playtest_feedback_url.empty()) engine::log_warning("Router: this build has no playtest feedback form");
        else ExternalPage::open(playtest_feedback_url);
    }
    // Shares the path of the window's own close request, so quitting in both ways still sends the
    // event once.
    notify_close_request();
}

engine::Task<> Router::quit_web() {
    send_game_quit();
    co_await engine::wait_seconds(QUIT_DELAY, true);
    WebPageBridge::close_window();
}

void Router::notify_close_request() {
    if (quitting_) return;
    // Never reset, so once a close has begun it cannot be taken back or started twice.
    quitting_ = true;
    engine::detach(close_after_delay());
}

// The event is sent before the wait, because end_program may not return.
engine::Task<> Router::close_after_delay() {
    send_game_quit();
    // The event has a moment to leave before the program ends.
    co_await engine::wait_seconds(QUIT_DELAY, true);
    if (end_program) end_program();
    else engine::log_info("Router: the program would end now");
}

// --- in-app review -------------------------------------------------------------------------------------

InAppReview* Router::in_app_review() const { return in_app_review_.get(); }

void Router::ask_for_review() {
    if (!services_.flags().mobile) return;
    engine::detach(review_sequence());
}

// Two steps, each a request followed by a wait for the next reported event. An event other than
// the expected one ends the sequence quietly, so the review flow is launched only after the review
// info was generated.
engine::Task<> Router::review_sequence() {
    engine::log_info("[InAppReview] asking for review");
    if (InAppReview* review = in_app_review_.get()) review->generate_review_info();
    else co_return;
    InAppReview::Event e = co_await in_app_review_->event_reported;
    if (e != InAppReview::Event::REVIEW_INFO_GENERATED) co_return;
    engine::log_info("[InAppReview] launching review flow");
    // The handle is looked up again because the node may have been freed while the sequence was
    // waiting.
    if (InAppReview* review = in_app_review_.get()) review->launch_review_flow();
    else co_return;
    e = co_await in_app_review_->event_reported;
    if (e != InAppReview::Event::REVIEW_FLOW_LAUNCHED) co_return;
    engine::log_info("[InAppReview] review flow launched");
}

// --- translation context ------------------------------------------------------------------------------------

std::string Router::tr(std::string_view key) const { return services_.translation().tr(key); }

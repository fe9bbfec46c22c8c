#pragma once
// Router: owns the screen. One route is active at a time; a navigation
// covers the screen with a full-screen colour, swaps the route's scene,
// hands the new scene its properties by name and uncovers it. Only the
// upgrade tree stays mounted between visits (until the main menu is shown).
//
// Timing with the defaults: the cover comes up over 0.3 s, the scenes swap at
// 0.4 s, a scene that reports readiness is waited for plus 0.3 s, and the
// cover fades over 0.15 s; navigation_ended comes as the fade starts. Every
// wait and fade runs while the game is paused. A navigation asked for while
// another runs is dropped.
//
// The Router knows the screens only through the scene factories the
// composition root registers, so it sits below them.
//
// Sections: routes and navigation | start-up and the content scale | quit |
// in-app review | translation context.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/canvas_item.h"
#include "engine/widgets/panel.h"
#include "levels/level_ids.h"
#include "utilities/router_service.h"

class Services;
class Transition;
class InAppReview;

class Router : public engine::CanvasLayer, public RouterService {
    ENGINE_CLASS(Router, engine::CanvasLayer)

public:
    /// How a route's screen is made and, where it has its own ways, waited for and left.
    struct RouteScene {
        std::function<std::unique_ptr<engine::Node>()> make;
        /// The screen reports readiness (the upgrade tree); the uncovering waits for it.
        std::function<engine::Task<>(engine::Node&)> wait_for_ready;
        /// Leaves the screen (the level player frees its level first); empty frees it.
        std::function<void(engine::Node&)> destroy;
    };

    /// The game's layout size at a content scale of 1.
    static constexpr engine::Vec2 DESIGN_SIZE{2560, 1440};
    static constexpr double DEFAULT_ENTER_DURATION = 0.3;
    static constexpr double DEFAULT_EXIT_DURATION = 0.15;
    /// The swap comes this long after the cover is up.
    static constexpr double SWAP_DELAY = 0.1;
    /// Covered time added after a screen reports readiness.
    static constexpr double READY_DELAY = 0.3;
    /// The program opens covered; the cover leaves after this much game time.
    static constexpr double START_UNCOVER_DELAY = 0.5;
    /// Between a close request and the end of the program.
    static constexpr double QUIT_DELAY = 0.3;
    static constexpr std::array<double, 2> aspect_ratios = {0.6, 0.85};
    static constexpr std::array<double, 2> aspect_ratio_scales = {1.5, 1.0};
    /// Above the dialogs and every screen.
    static constexpr int COVER_LAYER = 128;

    explicit Router(Services& services);
    ~Router() override;

    /// Start-up: the content scale, the first uncovering, the development
    /// check for a level started on its own, the main menu, the review log.
    void ready_step();

    // --- routes and navigation ---------------------------------------------------------
    /// Screens kept between visits.
    static bool keep_mounted(Route route) { return route == Route::UPGRADE_TREE; }
    /// Registers how a route's screen is made (the composition root does it for every route).
    void set_route_scene(Route route, RouteScene scene);
    bool has_route_scene(Route route) const { return scenes_.count(route) > 0; }

    /// Starts a navigation and returns at once; dropped while another runs.
    void navigate_to_route(Route route, const engine::VariantMap& properties = {},
                           const engine::VariantMap& transition_properties = {}) override;
    Route active_route() const override { return active_route_; }
    engine::Node* active_scene() const { return active_scene_.get(); }
    /// The kept screen of a route, or null.
    engine::Node* mounted_scene(Route route) const;
    bool is_navigating() const { return navigating_; }
    /// Records an attached screen as the kept one of its route (the development check does).
    void mount_scene(Route route, engine::Node& scene);

    // --- the cover ---------------------------------------------------------------------------
    /// 1 fully covered, 0 uncovered.
    double cover_opacity() const;
    engine::Color cover_color() const { return cover_color_; }

    // --- start-up and the content scale ------------------------------------------------------
    /// clamp(1.5 - 2 (ratio - 0.6), 1, 1.5): the factor the window's content is enlarged by.
    static double get_scale_for_ratio(double ratio);
    /// Reads the window's size and applies its scale.
    void update_scale_factor();
    double scale_factor() const { return scale_factor_; }
    /// The layout size at the current content scale: the design size made smaller by it.
    engine::Vec2 scaled_design_size() const { return DESIGN_SIZE / float(scale_factor_); }
    /// Emitted with each new content scale; the program entry resizes the design picture.
    engine::Signal<double> scale_factor_changed;

    /// Development builds: a level scene started on its own is turned into a
    /// normal level run (freed, the save loaded, the upgrade tree mounted,
    /// then a navigation to the level player). True when one was found.
    bool check_for_level_run_directly();
    /// The level a root child is, when it is a level controller (the composition root installs it).
    std::function<std::optional<LevelType>(engine::Node&)> level_of_scene;
    /// Loads the current save slot (the composition root installs it).
    std::function<void()> load_current_save;

    // --- quit --------------------------------------------------------------------------------
    /// Ends the program: the web page's window closes; elsewhere a close request is handled.
    void quit_game() override;
    /// A close request (the window's close, or quit_game): "Game Quit" is
    /// sent and the program ends 0.3 s later. Only the first one counts.
    void notify_close_request();
    bool is_quitting() const { return quitting_; }
    /// Ends the program; the program entry installs it (without one it is logged).
    std::function<void()> end_program;
    /// The playtest edition opens this feedback form on quit (a setting of the build).
    std::string playtest_feedback_url;

    // --- in-app review -----------------------------------------------------------------------
    /// Handheld builds: asks the platform's review prompt; nothing elsewhere.
    void ask_for_review();
    InAppReview* in_app_review() const;

    // --- translation context -----------------------------------------------------------------
    /// A key in the current language.
    std::string tr(std::string_view key) const;

private:
    engine::Task<> navigate(Route route, engine::VariantMap properties, engine::VariantMap transition);
    engine::Task<> uncover_at_start();
    engine::Task<> close_after_delay();
    engine::Task<> quit_web();
    engine::Task<> review_sequence();
    std::unique_ptr<engine::Node> make_scene(Route route);
    void unmount(engine::Node* scene, Route route);
    void set_enabled(engine::Node& scene, bool enabled);
    void set_cover_color(engine::Color color);
    /// The cover takes the clicks while a navigation (or the first uncovering) runs.
    void block_input(bool block);
    void mount_main_menu();
    void send_game_quit();

    Services& services_;
    std::map<Route, RouteScene> scenes_;
    Route active_route_ = Route::MAIN_MENU;
    engine::Handle<engine::Node> active_scene_;
    std::map<Route, engine::Handle<engine::Node>> mounted_scenes_;
    bool navigating_ = false;
    bool quitting_ = false;
    double scale_factor_ = 1.0;
    engine::Color cover_color_;
    engine::Handle<engine::Panel> cover_;
    engine::Handle<Transition> cover_transition_;
    engine::Handle<InAppReview> in_app_review_;
};

// The router on the virtual clock: cover timing, dropped navigations, the
// kept upgrade tree, properties by name, the content scale and quitting.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_tree.h"
#include "shell/shell_world.h"
#include "ui/project_colors.h"
#include "utilities/analytics_service.h"
#include "utilities/post_hog.h"
#include "utilities/web_page_bridge.h"
#include "utilities/in_app_review.h"

using shell_test::ShellWorld;
using Route = RouterService::Route;

namespace {

// A screen with one property, so the router's "set by name" shows.
class PropScreen : public engine::Control {
    ENGINE_CLASS_WITH_PROPERTIES(PropScreen, engine::Control)
public:
    PropScreen() : engine::Control("PropScreen") {}
    std::int64_t number = 0;
    bool was_in_tree_when_set = false;
};
ENGINE_REGISTER_CLASS_WITH_PROPERTIES(PropScreen)
void PropScreen::bind_properties(engine::ClassBuilder<PropScreen>& b) {
    // The setter notes whether the screen is already in the tree at the moment the router assigns
    // the property, which cannot be told afterwards. Its result says whether the variant could be
    // converted.
    b.property("number", [](PropScreen& s, const engine::Variant& v) {
        s.was_in_tree_when_set = s.is_inside_tree();
        return engine::variant_to(v, s.number);
    }, [](const PropScreen& s) { return s.number; });
}

// Each call of make builds a new screen whose number is 0, so a different number shows that a
// property was set or that an old instance was kept.
Router::RouteScene prop_screen() {
    return {.make = [] { return std::unique_ptr<engine::Node>(std::make_unique<PropScreen>()); }};
}

// Every route gets a plain screen: the timings do not depend on what the screens do.
void plain_routes(Router& router) {
    for (Route r : {Route::UPGRADE_TREE, Route::LEVEL_PLAYER, Route::MAIN_MENU, Route::SAVE_SLOT_PICKER,
                    Route::CREDITS, Route::INTRO})
        router.set_route_scene(r, prop_screen());
}

// The ticks count from 0: an event during the first step is recorded as 0, one during the 24th as
// 23.
struct Events {
    std::vector<std::pair<std::string, int>> at;  // name, tick
};

// The handlers hold references to the caller's list and loop counter and read the counter when a
// signal fires. Callers therefore advance it after run_ticks(1), not before, or each event would
// be recorded one step late.
void record(ShellWorld& w, Events& e, const int& tick) {
    Router& r = w.router();
    r.navigation_started.connect([&](Route) { e.at.push_back({"started", tick}); });
    r.screen_covered.connect([&] { e.at.push_back({"covered", tick}); });
    r.navigation_ended.connect([&] { e.at.push_back({"ended", tick}); });
}

// Gives the first occurrence, or -1 if the event has not happened, which a test can use to show
// that something is still pending.
int tick_of(const Events& e, const std::string& name) {
    for (const auto& [n, t] : e.at)
        if (n == name) return t;
    return -1;
}

int count_of(const Events& e, const std::string& name) {
    int n = 0;
    for (const auto& [m, t] : e.at) n += m == name;
    return n;
}

}  // namespace

TEST(RouterTest, CoverComesUpSwapsAtPointFourAndFadesAfterwards) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    Events e;
    int tick = 0;
    record(w, e, tick);
    w.router().navigate_to_route(Route::CREDITS, {{"number", 7}});
    // No tick has run yet, so the signal must have come from within the navigation call itself.
    EXPECT_EQ(tick_of(e, "started"), 0);
    EXPECT_EQ(w.router().active_route(), Route::CREDITS);  // changes as it starts
    // 60 steps make one second, enough for the 0.4 s until the swap and the 0.15 s fade after it.
    // Inside the loop, tick + 1 is the number of steps completed.
    for (; tick < 60; ++tick) {
        w.run_ticks(1);
        if (tick + 1 == 18) EXPECT_NEAR(w.router().cover_opacity(), 1.0, 1e-6);  // up after 0.3 s
    }
    EXPECT_NEAR(tick_of(e, "covered"), 23, 1);  // the 24th step: 0.4 s
    EXPECT_EQ(tick_of(e, "ended"), tick_of(e, "covered"));  // nothing to wait for: the fade starts at once
    EXPECT_NEAR(w.router().cover_opacity(), 0.0, 1e-6);  // gone 0.15 s later
    auto* screen = engine::object_cast<PropScreen>(w.router().active_scene());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->number, 7);
    EXPECT_FALSE(screen->was_in_tree_when_set);  // set before it entered the tree
    EXPECT_FALSE(w.router().is_navigating());
}

TEST(RouterTest, TimingTableOfTransitionOptions) {
    struct Case {
        const char* what;
        engine::VariantMap transition;
        int covered_tick;
        double opacity_at_swap;
    };
    // The swap comes after the enter duration plus 0.1 s, at 60 steps a second. The default 0.3 s
    // gives 0.4 s, or 24 steps, recorded as 23; the slow cover's 1.5 s gives 1.6 s, or 96 steps,
    // recorded as 95.
    const std::vector<Case> cases = {
        {"defaults", {}, 23, 1.0},
        {"slow intro cover", {{"screen_transition_enter_duration", 1.5}, {"screen_transition_exit_duration", 0.75}}, 95, 1.0},
        // No cover, yet the swap still waits the enter duration and 0.1 s.
        {"no cover", {{"show_screen_transition", false}}, 23, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellWorld w({}, false);
        plain_routes(w.router());
        Events e;
        int tick = 0;
        record(w, e, tick);
        // A value no case expects, so the check fails if the swap never happens.
        double opacity = -1;
        // The opacity is sampled inside the signal, because the cover may start to fade right
        // after it and a later reading would be lower.
        w.router().screen_covered.connect([&] { opacity = w.router().cover_opacity(); });
        w.router().navigate_to_route(Route::INTRO, {}, c.transition);
        for (; tick < 200; ++tick) w.run_ticks(1);
        EXPECT_NEAR(tick_of(e, "covered"), c.covered_tick, 1);
        EXPECT_NEAR(opacity, c.opacity_at_swap, 1e-6);
    }
}

TEST(RouterTest, CoverColourComesFromTheTransition) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    w.router().navigate_to_route(Route::INTRO, {}, {{"screen_transition_color", ProjectColors::DARK_BACKGROUND}});
    // The colour is in place as soon as the navigation is accepted, before any step has run.
    EXPECT_EQ(w.router().cover_color(), ProjectColors::DARK_BACKGROUND);
    // The first navigation has to end, or the next one would be dropped and the old colour would
    // stay.
    w.settle();
    // This transition names no colour, so the cover must return to its default rather than keep
    // the dark one.
    w.router().navigate_to_route(Route::MAIN_MENU);
    EXPECT_EQ(w.router().cover_color(), ProjectColors::BACKGROUND);
}

TEST(RouterTest, ASecondNavigationDuringTheCoverIsDropped) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    Events e;
    int tick = 0;
    record(w, e, tick);
    w.router().navigate_to_route(Route::CREDITS);
    w.router().navigate_to_route(Route::SAVE_SLOT_PICKER);  // same frame
    // 12 steps are 0.2 s, before the cover is fully up at 18 steps, so the third request arrives
    // halfway through.
    for (; tick < 12; ++tick) w.run_ticks(1);
    w.router().navigate_to_route(Route::INTRO);  // mid-cover
    for (; tick < 120; ++tick) w.run_ticks(1);
    EXPECT_EQ(count_of(e, "started"), 1);
    EXPECT_EQ(count_of(e, "covered"), 1);
    EXPECT_EQ(w.router().active_route(), Route::CREDITS);
    // Only one screen was made and attached: the old one went, the new one stays.
    int screens = 0;
    for (int i = 0; i < w.tree().get_root()->get_child_count(); ++i)
        screens += engine::object_cast<PropScreen>(w.tree().get_root()->get_child(i)) != nullptr;
    EXPECT_EQ(screens, 1);
    // After it ends, a new navigation is taken.
    w.router().navigate_to_route(Route::MAIN_MENU);
    EXPECT_EQ(count_of(e, "started"), 2);
}

TEST(RouterTest, UpgradeTreeIsKeptUntilTheMainMenu) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    w.router().navigate_to_route(Route::UPGRADE_TREE, {{"number", 1}});
    w.settle();
    // A handle rather than a pointer, because the test later asks whether this very screen still
    // exists.
    engine::Handle<engine::Node> tree_screen(w.router().active_scene());
    ASSERT_TRUE(tree_screen);
    // The cast needs no check, since plain_routes gave each route a PropScreen. The 42 marks this
    // instance, as a fresh one would hold 0.
    static_cast<PropScreen*>(tree_screen.get())->number = 42;  // its state

    w.router().navigate_to_route(Route::LEVEL_PLAYER);
    w.settle();
    engine::Handle<engine::Node> level_screen(w.router().active_scene());
    ASSERT_TRUE(tree_screen);  // kept, disabled and hidden
    EXPECT_FALSE(static_cast<engine::Control*>(tree_screen.get())->is_visible());
    // Hiding alone would leave the screen processing behind the level; the disabled mode stops
    // that as well.
    EXPECT_EQ(tree_screen->get_process_mode(), engine::Node::ProcessMode::DISABLED);

    w.router().navigate_to_route(Route::UPGRADE_TREE, {{"number", 5}});
    w.settle();
    EXPECT_FALSE(level_screen);  // the level player went at the swap
    // The same address together with the live handle proves that the tree screen was brought back
    // and not built again.
    EXPECT_EQ(w.router().active_scene(), tree_screen.get());  // the same instance
    EXPECT_TRUE(static_cast<engine::Control*>(tree_screen.get())->is_visible());
    EXPECT_EQ(static_cast<PropScreen*>(tree_screen.get())->number, 5);  // props set on the kept one too

    w.router().navigate_to_route(Route::MAIN_MENU);
    w.settle();
    EXPECT_FALSE(tree_screen);  // destroyed on the way to the main menu
    EXPECT_EQ(w.router().mounted_scene(Route::UPGRADE_TREE), nullptr);
    w.router().navigate_to_route(Route::UPGRADE_TREE);
    w.settle();
    EXPECT_NE(w.router().active_scene(), nullptr);
    // Neither 5 nor 42 survives: the number is back at its initial 0, as no property was passed
    // this time.
    EXPECT_EQ(static_cast<PropScreen*>(w.router().active_scene())->number, 0);  // built afresh
}

TEST(RouterTest, AScreenThatReportsReadinessKeepsTheCoverUpUntilReadyPlusPointThree) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    // Declared in the test so that it can decide when the screen is ready. The coroutine below
    // refers to it and stays suspended until it is emitted.
    engine::Signal<> ready;
    Router::RouteScene scene = prop_screen();
    scene.wait_for_ready = [&ready](engine::Node&) -> engine::Task<> { co_await ready; };
    w.router().set_route_scene(Route::UPGRADE_TREE, scene);
    Events e;
    int tick = 0;
    record(w, e, tick);
    w.router().navigate_to_route(Route::UPGRADE_TREE);
    // One second is well past the swap at 0.4 s, so the missing end can only be due to the
    // readiness wait.
    for (; tick < 60; ++tick) w.run_ticks(1);
    EXPECT_EQ(tick_of(e, "ended"), -1);  // still covered: not ready yet
    EXPECT_NEAR(w.router().cover_opacity(), 1.0, 1e-6);
    ready.emit();
    // Holds 60, the number of the next step to run. 0.3 s are 18 steps, numbered 60 to 77, hence
    // the 17 added below.
    const int ready_at = tick;
    for (; tick < 120; ++tick) w.run_ticks(1);
    EXPECT_NEAR(tick_of(e, "ended"), ready_at + 17, 1);  // 0.3 s: the 18th step after it
}

TEST(RouterTest, NavigationsRunWhileTheGameIsPaused) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    // Paused before the navigation starts, so cover, swap and fade all have to run on a stopped
    // tree.
    w.tree().set_paused(true);
    w.router().navigate_to_route(Route::CREDITS);
    w.run_seconds(1.0);
    EXPECT_FALSE(w.router().is_navigating());
    EXPECT_NEAR(w.router().cover_opacity(), 0.0, 1e-6);
}

TEST(RouterTest, ContentScaleFollowsTheAspectRatio) {
    struct Case {
        engine::Vec2 size;
        double scale;
    };
    // The scale falls in a straight line from 1.5 at a ratio of 0.6 to 1.0 at 0.85 and stays flat
    // outside that range. For 0.68 it is 1.5 - (0.08 / 0.25) * 0.5 = 1.34.
    for (const Case& c : std::vector<Case>{{{600, 1000}, 1.5},
                                           {{680, 1000}, 1.34},
                                           {{850, 1000}, 1.0},
                                           {{500, 1000}, 1.5},
                                           {{1920, 1080}, 1.0}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        EXPECT_NEAR(Router::get_scale_for_ratio(double(c.size.x) / double(c.size.y)), c.scale, 1e-9);
    }
    // The window's size reaches the router and the design picture shrinks by the scale.
    ShellWorld w({}, false);
    std::vector<double> seen;
    w.router().scale_factor_changed.connect([&](double s) { seen.push_back(s); });
    w.world.display->set_size({600, 1000});
    // The test emits the signal itself after setting the size, and the router takes up the new
    // size from it.
    w.world.display->size_changed.emit();
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 1.5, 1e-9);
    EXPECT_NEAR(w.router().scaled_design_size().x, Router::DESIGN_SIZE.x / 1.5f, 1e-3);
}

TEST(RouterTest, OnlyTheRouterEndsTheProgramAFifthOfASecondAfterACloseRequest) {
    ShellWorld w({}, false);
    int quits = 0;
    // The listener filters by name, because other events may be tracked through the same service.
    w.service<PostHog>().event_tracked.connect([&](std::string name, engine::VariantMap) {
        quits += name == "Game Quit";
    });
    w.router().notify_close_request();
    w.router().notify_close_request();  // a second close counts for nothing
    // Counted before any step runs: the event is sent with the request itself, not when the
    // program ends.
    EXPECT_EQ(quits, 1);
    // The end must fall after step 17 and no later than step 19, so about 0.3 s after the first
    // request. The second request does not restart the wait.
    w.run_ticks(17);
    EXPECT_EQ(w.program_ends, 0);
    w.run_ticks(2);
    EXPECT_EQ(w.program_ends, 1);
    EXPECT_TRUE(w.logged("Game Quit"));
}

TEST(RouterTest, WebQuitClosesThePageInsteadOfEndingTheProgram) {
    BuildFlags web;
    web.web = true;
    ShellWorld w(web, false);
    std::vector<std::string> scripts;
    // The evaluator is shared by the whole program and refers to a local list here, so it has to
    // be cleared before the test ends.
    WebPageBridge::evaluator() = [&](const std::string& s) { scripts.push_back(s); };
    w.router().quit_game();
    // The page close has the same delay as a program end: nothing after 0.25 s, done by 0.35 s.
    w.run_seconds(0.25);
    EXPECT_TRUE(scripts.empty());
    w.run_seconds(0.1);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0], "window.close()");
    EXPECT_EQ(w.program_ends, 0);
    // On the web the quit is over once the script was sent, so the router does not stay in its
    // quitting state.
    EXPECT_FALSE(w.router().is_quitting());
    WebPageBridge::evaluator() = nullptr;
}

TEST(RouterTest, AskingForAReviewDoesNothingOffMobile) {
    ShellWorld w({}, false);
    w.router().ask_for_review();
    EXPECT_FALSE(w.logged("[InAppReview] asking for review"));
    BuildFlags mobile;
    mobile.mobile = true;
    ShellWorld m(mobile, false);
    m.router().ask_for_review();
    EXPECT_TRUE(m.logged("[InAppReview] asking for review"));
    // The test emits the failure itself in place of the platform's answer, so no store is needed.
    m.router().in_app_review()->event_reported.emit(InAppReview::Event::REVIEW_INFO_GENERATION_FAILED);
    EXPECT_TRUE(m.logged("[InAppReview] event: review info generation failed"));
    EXPECT_FALSE(m.logged("launching review flow"));  // a failure ends the request
}

TEST(RouterTest, ALevelStartedOnItsOwnBecomesANormalRun) {
    ShellWorld w({}, false);
    plain_routes(w.router());
    auto level = std::make_unique<PropScreen>();
    level->set_name("LonelyLevel");
    // Added straight to the root, past the router, as when a level scene is run by itself. The
    // handle shows later whether this node survived.
    engine::Handle<engine::Node> lonely(w.tree().get_root()->add_child(std::move(level)));
    // Tells the router which nodes are levels. Nodes with another name give no value, so the other
    // children of the root are not taken for one.
    w.router().level_of_scene = [](engine::Node& n) -> std::optional<LevelType> {
        if (n.get_name() == "LonelyLevel") return LevelType::LEVEL_3;
        return std::nullopt;
    };
    int loads = 0;
    // Counting replaces the real loading, so the test needs no save and can check that it is asked
    // for exactly once.
    w.router().load_current_save = [&] { ++loads; };
    EXPECT_TRUE(w.router().check_for_level_run_directly());
    EXPECT_TRUE(w.logged("running level scene directly"));
    EXPECT_TRUE(w.logged("navigated to level player"));
    EXPECT_EQ(loads, 1);
    // The upgrade tree is mounted although the level is the active route, which is the state a
    // normal run has after leaving the tree for a level.
    EXPECT_NE(w.router().mounted_scene(Route::UPGRADE_TREE), nullptr);
    EXPECT_EQ(w.router().active_route(), Route::LEVEL_PLAYER);
    w.settle();
    // The node that was started on its own is destroyed; the level player the router mounted takes
    // its place.
    EXPECT_FALSE(lonely);
}

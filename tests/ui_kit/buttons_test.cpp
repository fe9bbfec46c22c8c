/*
 * Drives ProjectButton and HoldButton with simulated mouse, touch and key input, and checks their
 * signals, sounds, vibration and look. Each test builds its own UiWorld, adds a button, runs a
 * step so that set-up takes effect, sends input and lets more steps pass before comparing. Time is
 * counted in steps, 60 to the second, so the half-second long press falls at about 30 steps.
 * Signal handlers write into small structs on the test's stack. The vibration callback is shared
 * by all buttons and outlives a world, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_map.h"
#include "ui/hold_button.h"
#include "ui/project_button.h"
#include "utilities/z_index.h"
#include "ui_world.h"

using engine::Vec2;

namespace {

// The middle of the 200 × 40 button that the helpers place at (100, 100): 100 + 200 / 2 and 100 +
// 40 / 2.
const Vec2 CENTRE{200, 120};

struct Counts {
    int short_presses = 0;
    int long_presses = 0;
    int vibrations = 0;
};

// The handlers keep a reference to counts, so it has to live for as long as input is sent to the
// button. The world's root owns the button; the returned pointer is only borrowed.
ProjectButton* add_button(UiWorld& w, Counts& counts, bool listen_long = true) {
    auto* b = static_cast<ProjectButton*>(w.root()->add_child(ProjectButton::Scene::instantiate()));
    b->set_text("Play");
    b->set_position({100, 100});
    b->set_size({200, 40});
    b->short_pressed.connect([&counts] { ++counts.short_presses; });
    // Connecting this signal changes the button's behaviour: without a listener, a long hold still
    // counts as a short press on release.
    if (listen_long) b->long_pressed.connect([&counts] { ++counts.long_presses; });
    // Replaces the one callback that all buttons share, so with several buttons the latest call
    // wins. The expected values are one vibration of 25 ms at full strength.
    ProjectButton::vibrate_handheld() = [&counts](int ms, float strength) {
        EXPECT_EQ(ms, 25);
        EXPECT_FLOAT_EQ(strength, 1.0f);
        ++counts.vibrations;
    };
    return b;
}

// Runs a script: "p" press over the button, "r" release, a number waits that many steps.
void run_script(UiWorld& w, const std::vector<std::string>& steps) {
    // The pointer is brought over the button before the first press, as a real mouse would be.
    w.move(CENTRE);
    for (const std::string& s : steps) {
        if (s == "p") w.press(CENTRE);
        else if (s == "r") w.release(CENTRE);
        else w.run_ticks(std::stoi(s));
    }
    w.run_ticks(2);  // sounds start on the next step
}

class ButtonTest : public ::testing::Test {
protected:
    // The callback refers to a Counts that dies with the test body. Clearing it here also covers a
    // test that stops early on a failed assertion.
    void TearDown() override { ProjectButton::vibrate_handheld() = nullptr; }
};

} // namespace

TEST_F(ButtonTest, TapLongPressAndHoldSequencesInReleaseMode) {
    struct Case {
        const char* name;
        bool listen_long;
        std::vector<std::string> steps;
        int short_presses, long_presses, clicks, vibrations;
    };
    // 31 steps is just past the half second and 20 is well short of it. In the fourth case 45
    // steps pass from the first press to the end, so a timer that kept running after the release
    // would wrongly fire; the fifth holds the second press for 32 steps and does get its long
    // press.
    const Case cases[] = {
        {"quick tap with a long-press listener", true, {"p", "5", "r"}, 1, 0, 1, 0},
        {"held 0.5 s", true, {"p", "31", "r"}, 0, 1, 1, 1},
        {"held long without a listener", false, {"p", "40", "r"}, 1, 0, 1, 0},
        {"release and press again within 0.5 s", true, {"p", "20", "r", "5", "p", "20"}, 1, 0, 1, 0},
        {"the second press still long-presses", true, {"p", "20", "r", "5", "p", "32", "r"}, 1, 1, 2, 1},
        {"two taps", true, {"p", "r", "3", "p", "r"}, 2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case starts the sound count at zero again.
        UiWorld w;
        Counts counts;
        ProjectButton* b = add_button(w, counts, c.listen_long);
        w.run_ticks(1);
        run_script(w, c.steps);
        EXPECT_EQ(counts.short_presses, c.short_presses);
        EXPECT_EQ(counts.long_presses, c.long_presses);
        EXPECT_EQ(w.plays_of("CLICK"), c.clicks);
        EXPECT_EQ(counts.vibrations, c.vibrations);
        // The flag is read after the script has ended, so it must outlive the release that follows
        // a long press.
        EXPECT_EQ(b->did_trigger_long_press, c.long_presses > 0 && c.steps.back() != "p");
    }
}

// In press mode the click sound and the dip come with the press, and neither short_pressed nor
// long_pressed is emitted. The release must not add a second click.
TEST_F(ButtonTest, PressModeClicksAndDipsOnThePress) {
    UiWorld w;
    Counts counts;
    ProjectButton* b = add_button(w, counts);
    b->set_action_mode(engine::Button::ActionMode::BUTTON_PRESS);
    w.run_ticks(1);
    w.move(CENTRE);
    w.press(CENTRE);
    w.run_ticks(3);
    EXPECT_EQ(w.plays_of("CLICK"), 1);
    EXPECT_LT(b->get_scale().x, 1.0f);  // the dip
    // Half of the 200 × 40 size, so the button shrinks towards its middle and not its corner.
    EXPECT_EQ(b->get_pivot_offset(), Vec2(100, 20));
    w.release(CENTRE);
    // A second is enough for the scale to spring back, and for a late click or long press to show
    // up.
    w.run_ticks(60);
    EXPECT_EQ(counts.short_presses, 0);
    EXPECT_EQ(counts.long_presses, 0);
    EXPECT_EQ(w.plays_of("CLICK"), 1);
    EXPECT_NEAR(b->get_scale().x, 1.0f, 0.01f);  // sprung back
}

// The scale settles at 0.95 for as long as the button is held and goes back to 1 after the
// release. The steps in between give the spring time to come to rest.
TEST_F(ButtonTest, ReleaseModeSquashesWhileHeld) {
    UiWorld w;
    Counts counts;
    ProjectButton* b = add_button(w, counts);
    w.run_ticks(1);
    w.move(CENTRE);
    w.press(CENTRE);
    w.run_ticks(20);
    EXPECT_NEAR(b->get_scale().x, 0.95f, 0.01f);
    w.release(CENTRE);
    w.run_ticks(40);
    EXPECT_NEAR(b->get_scale().x, 1.0f, 0.01f);
}

TEST_F(ButtonTest, LongPressWorksOverAPausedGameOnlyForButtonsThatRunWhilePaused) {
    struct Case {
        engine::Node::ProcessMode mode;
        int long_presses;
    };
    for (const Case c : {Case{engine::Node::ProcessMode::ALWAYS, 1}, Case{engine::Node::ProcessMode::PAUSABLE, 0}}) {
        UiWorld w;
        Counts counts;
        auto* menu = w.root()->make_child<engine::Node>("Menu");
        // The mode is set on the parent; the button itself is left alone and follows it.
        menu->set_process_mode(c.mode);
        auto* b = static_cast<ProjectButton*>(menu->add_child(ProjectButton::Scene::instantiate()));
        b->set_position({100, 100});
        b->set_size({200, 40});
        b->long_pressed.connect([&counts] { ++counts.long_presses; });
        // Set-up has to run before the pause, or the pausable button would not get its first step.
        w.run_ticks(1);
        w.tree().set_paused(true);
        // 35 steps is past the half second, so a missing long press means that the button's time
        // stood still.
        run_script(w, {"p", "35"});
        EXPECT_EQ(counts.long_presses, c.long_presses);
    }
}

TEST_F(ButtonTest, HoverHighlightSpringsInAndOutButNotWhileDisabled) {
    UiWorld w;
    Counts counts;
    ProjectButton* b = add_button(w, counts);
    w.run_ticks(1);
    // Reads the alpha anew at each call, so the same expression serves before and after every
    // wait.
    auto hover = [&] { return b->get_hover_background()->get_modulate().a; };
    EXPECT_FLOAT_EQ(hover(), 0.0f);
    w.move(CENTRE);
    w.run_ticks(30);
    EXPECT_NEAR(hover(), 1.0f, 0.02f);
    // A point well outside the button, which covers x 100 to 300 and y 100 to 140.
    w.move({700, 500});
    w.run_ticks(30);
    EXPECT_NEAR(hover(), 0.0f, 0.02f);

    // The pointer is away from the button at this moment, so the move that follows is a fresh
    // entry, which a disabled button has to ignore.
    b->disable();
    w.move(CENTRE);
    w.run_ticks(30);
    EXPECT_FLOAT_EQ(hover(), 0.0f);
    // The 40 steps would be enough for a long press, and the release for a short one. A disabled
    // button gives neither, and no sound.
    run_script(w, {"p", "40", "r"});
    EXPECT_EQ(counts.short_presses, 0);
    EXPECT_EQ(counts.long_presses, 0);
    EXPECT_EQ(w.plays_of("CLICK"), 0);
}

// disable() and enable() set the alpha along with the state, 0.5 and 1.0. disable(false) and
// set_disabled() change the state alone, so a caller that uses them looks after the look itself.
TEST_F(ButtonTest, DisabledLook) {
    UiWorld w;
    Counts counts;
    ProjectButton* b = add_button(w, counts);
    w.run_ticks(1);
    EXPECT_FLOAT_EQ(b->get_modulate().a, 1.0f);
    b->disable();
    EXPECT_TRUE(b->is_disabled());
    EXPECT_FLOAT_EQ(b->get_modulate().a, 0.5f);
    b->enable();
    EXPECT_FALSE(b->is_disabled());
    EXPECT_FLOAT_EQ(b->get_modulate().a, 1.0f);
    b->disable(false);  // the caller keeps the full look
    EXPECT_TRUE(b->is_disabled());
    EXPECT_FLOAT_EQ(b->get_modulate().a, 1.0f);
    b->set_disabled(false);
    b->set_disabled(true);  // changed another way: the look stays
    EXPECT_FLOAT_EQ(b->get_modulate().a, 1.0f);
}

TEST_F(ButtonTest, SetUpLayersAndBackgrounds) {
    UiWorld w;
    Counts counts;
    ProjectButton* b = add_button(w, counts);
    w.run_ticks(1);
    EXPECT_FALSE(b->get_background()->is_visible());  // transparent by default
    EXPECT_EQ(b->get_z_index(), ZIndex::z_for(ZIndex::UI));
    // One layer below the button, so the highlight is drawn behind it.
    EXPECT_EQ(b->get_hover_background()->get_z_index(), ZIndex::z_for(ZIndex::UI, -1));
    EXPECT_EQ(b->get_focus_mode(), engine::Control::FocusMode::NONE);
    EXPECT_FALSE(b->get_hitslop_container()->is_visible());
    EXPECT_FALSE(b->get_toggle_background()->is_visible());
    // The toggle background stays hidden until the button is in toggle mode and a tap has switched
    // it on.
    b->set_toggle_mode(true);
    run_script(w, {"p", "r"});
    EXPECT_TRUE(b->get_toggle_background()->is_visible());

    // The property is passed to instantiate so that it is in place before the button enters the
    // tree.
    auto opaque = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    auto* o = static_cast<ProjectButton*>(w.root()->add_child(std::move(opaque)));
    EXPECT_TRUE(o->get_background()->is_visible());
}

// At x 85 a touch lands in the hitslop, between 80 and the button's edge at 100, and counts on
// touch builds alone. x 75 lies outside both areas, and x 110 is on the button itself, so it works
// on desktop too.
TEST_F(ButtonTest, HitslopWidensTheTouchAreaOnTouchBuildsOnly) {
    struct Case {
        bool mobile;
        float touch_x;
        int short_presses;
    };
    // The button spans x 100..300; hitslop_left 20 reaches to x 80.
    for (const Case c : {Case{true, 85, 1}, Case{true, 75, 0}, Case{false, 85, 0}, Case{false, 110, 1}}) {
        SCOPED_TRACE(std::string(c.mobile ? "touch build " : "desktop ") + std::to_string(c.touch_x));
        BuildFlags flags;
        flags.mobile = c.mobile;
        UiWorld w(flags);
        Counts counts;
        auto* b = static_cast<ProjectButton*>(w.root()->add_child(ProjectButton::Scene::instantiate({{"hitslop_left", 20}})));
        b->set_position({100, 100});
        b->set_size({200, 40});
        b->short_pressed.connect([&counts] { ++counts.short_presses; });
        w.run_ticks(1);
        EXPECT_EQ(b->has_hitslop(), c.mobile);
        EXPECT_EQ(b->get_hitslop_container()->is_visible(), c.mobile);
        if (c.mobile) {
            // A negative margin pushes the container's left side outwards, beyond the button's own
            // edge.
            EXPECT_FLOAT_EQ(b->get_hitslop_container()->get_margin(engine::Control::SIDE_LEFT), -20.0f);
        }
        w.touch({c.touch_x, 120}, true);
        w.touch({c.touch_x, 120}, false);
        w.run_ticks(2);
        EXPECT_EQ(counts.short_presses, c.short_presses);
    }
}

TEST_F(ButtonTest, TouchBuildsForceReleaseModeAndHighlightUnderTheFinger) {
    BuildFlags flags;
    flags.mobile = true;
    UiWorld w(flags);
    auto scene = ProjectButton::Scene::instantiate();
    // Press mode is asked for before the button enters the tree; set-up then overrides it on a
    // touch build.
    scene->set_action_mode(engine::Button::ActionMode::BUTTON_PRESS);
    auto* b = static_cast<ProjectButton*>(w.root()->add_child(std::move(scene)));
    b->set_position({100, 100});
    b->set_size({200, 40});
    w.run_ticks(1);
    EXPECT_EQ(b->get_action_mode(), engine::Button::ActionMode::BUTTON_RELEASE);
    // No pointer hovers here: the highlight comes with the finger and goes when it lifts.
    w.touch(CENTRE, true);
    w.run_ticks(20);
    EXPECT_GT(b->get_hover_background()->get_modulate().a, 0.9f);
    w.touch(CENTRE, false);
    w.run_ticks(20);
    EXPECT_LT(b->get_hover_background()->get_modulate().a, 0.1f);
}

TEST_F(ButtonTest, ShortcutGivesTheSameFeedbackAsAClick) {
    // The input map is global and outlasts this test, so the action's bindings are cleared both
    // before use and at the end.
    engine::InputMap& map = engine::InputMap::global();
    map.add_action("UI_KIT_TEST_CONFIRM");
    map.clear_bindings("UI_KIT_TEST_CONFIRM");
    map.add_binding("UI_KIT_TEST_CONFIRM", engine::InputBinding::of_key(engine::key_of('c')));
    UiWorld w;
    Counts counts;
    ProjectButton* b = add_button(w, counts);
    int clicked = 0;
    b->pressed.connect([&clicked] { ++clicked; });
    b->set_shortcut_action("UI_KIT_TEST_CONFIRM");
    // remove_child hands back ownership and release() gives it up without deleting the button, so
    // b stays valid. The next line wraps the same pointer again; between the two nothing owns it.
    w.root()->remove_child(b).release();  // re-enter so set-up takes the shortcut
    w.root()->add_child(std::unique_ptr<engine::Node>(b));
    EXPECT_EQ(b->action_event, "UI_KIT_TEST_CONFIRM");
    w.run_ticks(1);
    w.key(engine::key_of('c'), true);
    w.run_ticks(20);
    EXPECT_NEAR(b->get_scale().x, 0.95f, 0.01f);
    // The key is still down at this point: pressed and the click sound come with key-down, while
    // short_pressed waits for key-up.
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(w.plays_of("CLICK"), 1);
    w.key(engine::key_of('c'), false);
    w.run_ticks(2);
    EXPECT_EQ(counts.short_presses, 1);
    map.clear_bindings("UI_KIT_TEST_CONFIRM");
}

namespace {

// Filled by the handlers of a HoldButton. The progress values are kept in the order they were
// emitted, so a test can check how they rise and fall.
struct HoldLog {
    int holds = 0;
    std::vector<double> progress;
};

// As with add_button, the handlers refer to log, which has to live for as long as input is sent.
HoldButton* add_hold_button(UiWorld& w, HoldLog& log) {
    auto* b = static_cast<HoldButton*>(w.root()->add_child(HoldButton::Scene::instantiate()));
    b->set_position({100, 100});
    b->set_size({200, 40});
    b->hold_pressed.connect([&log] { ++log.holds; });
    b->held_time_progress.connect([&log](double p) { log.progress.push_back(p); });
    return b;
}

} // namespace

TEST_F(ButtonTest, HoldButtonHeldToTheEndFiresOnce) {
    UiWorld w;
    HoldLog log;
    HoldButton* b = add_hold_button(w, log);
    w.run_ticks(1);
    w.move(CENTRE);
    w.press(CENTRE);
    w.run_ticks(1);
    EXPECT_TRUE(b->is_held);
    // Starts at 1 because one step has already run since the press.
    int steps = 1;
    // The limit of 300 steps ends the loop if the hold never completes; the assertion after it
    // then reports the failure.
    while (log.holds == 0 && steps < 300) {
        w.run_ticks(1);
        ++steps;
    }
    ASSERT_EQ(log.holds, 1);
    // A little longer than hold_time_to_trigger.
    EXPECT_GT(steps, 60);
    EXPECT_LT(steps, 90);
    // The hold is over once it completes, although the finger is still down.
    EXPECT_FALSE(b->is_held);
    EXPECT_GE(log.progress.back(), 0.99);
    // Progress may not fall during a hold; the tiny margin allows for floating-point error.
    for (size_t i = 1; i < log.progress.size(); ++i) EXPECT_GE(log.progress[i], log.progress[i - 1] - 1e-9);

    // Two seconds is longer than the 90 steps allowed for a full hold, so a button that started
    // over by itself would fire again here.
    w.run_ticks(120);  // the finger stays down
    EXPECT_EQ(log.holds, 1);
    EXPECT_NEAR(b->get_progress_bar()->get_value(), 0.0, 0.01);
    w.release(CENTRE);
    w.run_ticks(2);
    EXPECT_EQ(log.holds, 1);
    // The press, the completion (higher) and the click of the release.
    ASSERT_EQ(w.plays_of("CLICK"), 3);
    // Plays are listed in order: index 0 is the press, index 1 the completion.
    EXPECT_FLOAT_EQ(w.audio->plays[1].pitch_scale, 1.15f);
}

// The test lets go after progress passes 0.6 but before the hold completes, so hold_pressed must
// stay silent.
TEST_F(ButtonTest, HoldButtonReleasedEarlySpringsBack) {
    UiWorld w;
    HoldLog log;
    HoldButton* b = add_hold_button(w, log);
    w.run_ticks(1);
    w.move(CENTRE);
    w.press(CENTRE);
    while (log.progress.empty() || log.progress.back() < 0.6) w.run_ticks(1);
    w.release(CENTRE);
    ASSERT_FALSE(log.progress.empty());
    // No step runs between the release and this check: the release itself emits the closing 0 and
    // resets held_time.
    EXPECT_DOUBLE_EQ(log.progress.back(), 0.0);
    EXPECT_FALSE(b->is_held);
    EXPECT_DOUBLE_EQ(b->held_time, 0.0);
    // Later steps still move the bar back to zero, but they must not emit progress.
    const size_t emitted = log.progress.size();
    w.run_ticks(60);
    EXPECT_EQ(log.progress.size(), emitted);  // nothing while not held
    EXPECT_NEAR(b->get_progress_bar()->get_value(), 0.0, 0.01);
    EXPECT_EQ(log.holds, 0);
}

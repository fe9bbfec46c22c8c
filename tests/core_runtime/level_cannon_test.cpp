// The level's hold on the gem cannon: the SHOOT trigger, the auto-shoot
// toggle and the pointer's aim through the level camera.

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/level/level.h"
#include "runtime_fixture.h"

using core_test::RuntimeFixture;
using engine::InputEvent;
using engine::Key;
using engine::Vec2;

TEST(LevelCannon, TheTriggerAndTheToggleReachTheCannonAndThePointerAimsThroughTheCamera) {
    RuntimeFixture rf;
    // The key events below reach the cannon only through this binding, so it has to exist before
    // the first one is pushed.
    engine::InputMap::global().add_binding("SHOOT", engine::InputBinding::of_key(Key::SPACE));
    rf.upgrades().set(UpgradeId::GEM_CANNON, 1).set(UpgradeId::GEM_CANNON_AUTO_SHOOT, 1);
    Level& level = rf.start();
    GemStash* stash = level.get_gem_stash();
    ASSERT_NE(stash, nullptr);
    EXPECT_TRUE(stash->can_shoot);

    rf.f.tree->push_input(InputEvent::key_event(Key::SPACE, true));
    EXPECT_TRUE(stash->is_shoot_held());
    // The third argument marks the event as a repeat. The release after it still has to end the
    // hold.
    rf.f.tree->push_input(InputEvent::key_event(Key::SPACE, true, true));  // a key repeat changes nothing
    rf.f.tree->push_input(InputEvent::key_event(Key::SPACE, false));
    EXPECT_FALSE(stash->is_shoot_held());
    // Checked before any tick, since the next cannon step clears the flag.
    EXPECT_TRUE(stash->was_shoot_released());
    rf.ticks(1);
    EXPECT_FALSE(stash->was_shoot_released());  // a release counts for one cannon step

    EXPECT_TRUE(level.auto_shoot_toggle_visible);
    EXPECT_FALSE(stash->auto_shooting);
    // Goes through the level's setter, as the cannon's own flag has to follow the toggle in both
    // directions without a tick.
    level.set_auto_shoot_toggle_pressed(true);
    EXPECT_TRUE(stash->auto_shooting);
    level.set_auto_shoot_toggle_pressed(false);
    EXPECT_FALSE(stash->auto_shooting);

    const Vec2 screen{900.0f, 200.0f};
    rf.f.tree->push_input(InputEvent::mouse_motion_event(screen));
    const Vec2 aim = stash->get_aim_position();
    // The expected point comes from the fixture's own conversion and not from fixed numbers, so
    // the check holds for whatever view the camera has.
    const Vec2 expected = rf.picker->screen_to_world(screen);
    EXPECT_NEAR(aim.x, expected.x, 0.01f);
    EXPECT_NEAR(aim.y, expected.y, 0.01f);
}

TEST(LevelCannon, AutoShootStaysOffWithoutItsUpgrade) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::GEM_CANNON, 1);
    Level& level = rf.start();
    EXPECT_FALSE(level.auto_shoot_toggle_visible);
    // The press is refused at the level: its own pressed flag stays false too, so the toggle
    // cannot show a state that the cannon does not have.
    level.set_auto_shoot_toggle_pressed(true);
    EXPECT_FALSE(level.auto_shoot_toggle_pressed);
    EXPECT_FALSE(level.get_gem_stash()->auto_shooting);
}

// The boss bar shows the level's boss: it appears with the first boss,
// follows the health the level names (a shared pool included), ignores a
// second boss and fades once the health is gone.

#include <gtest/gtest.h>

#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "entities/enemy/enemy.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/spawn_manager.h"
#include "hud_fixture.h"
#include "ui/hud/boss_health_bar.h"

namespace {

using hud_test::HudFixture;
using test_support::LevelFixture;
using T = Enemies::Types;

TEST(BossHealthBarWidget, HealthTextRoundsUpAndShortens) {
    // Rounding to the nearest number would give 499, so this pair proves that health is rounded
    // up.
    EXPECT_EQ(BossHealthBar::health_text(499.2, 500), "500 / 500");
    EXPECT_EQ(BossHealthBar::health_text(0.0, 1500), "0 / 1.5k");
}

TEST(BossHealthBarWidget, FollowsTheTwinBossesSharedPool) {
    HudFixture h(LevelFixture::row_with_waves({LevelFixture::wave_of(T::TWIN_BOSS, 1)}));
    Level& level = h.start();
    BossHealthBar& bar = *h.hud->get_boss_health_bar();
    EXPECT_FALSE(bar.is_visible()) << "hidden until a boss comes";
    // Called directly in place of a click; the ticks that follow give the boss time to spawn.
    level._on_start_wave_button_pressed();
    h.f.ticks(3);
    ASSERT_TRUE(level.boss_health_bar.active);
    HealthComponent* pool = level.boss_health_bar.health_component.get();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(bar.is_visible());
    EXPECT_EQ(bar.get_followed(), pool) << "the pool both halves share";
    // The expected text is built from the pool's own numbers, so a change to the boss's health
    // does not break the test.
    EXPECT_EQ(bar.get_health_label()->get_text(), BossHealthBar::health_text(pool->get_health(), pool->max_health));

    pool->set_health(pool->max_health * 0.5);
    // The drawn ratio is read after a second, which gives it time to reach the new health.
    h.f.seconds(1.0);
    EXPECT_EQ(bar.get_health_label()->get_text(), BossHealthBar::health_text(pool->max_health * 0.5, pool->max_health));
    EXPECT_NEAR(bar.get_shown_ratio(), 0.5, 0.02);
    // Strip and occluder are measured against the ratio on show and not against 0.5, so they must
    // agree with the bar even where it is slightly off its goal.
    EXPECT_NEAR(bar.get_strip()->get_size().x, bar.initial_bar_width * bar.get_shown_ratio(), 1.0);
    EXPECT_NEAR(bar.get_occluder()->get_scale().x, bar.get_shown_ratio(), 0.02) << "the shadow shrinks with the fill";
}

TEST(BossHealthBarWidget, ANewPoolIsFollowedAndTheOldOneLetGo) {
    // Two bosses with a short gap of 0.2, so that the second one has come by the time half a
    // second has passed.
    HudFixture h(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT_BOSS, 2, 0.2)}));
    Level& level = h.start();
    BossHealthBar& bar = *h.hud->get_boss_health_bar();
    level._on_start_wave_button_pressed();
    h.f.seconds(0.5);
    ASSERT_TRUE(level.boss_health_bar.active);
    HealthComponent* first = level.boss_health_bar.health_component.get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(bar.get_followed(), first) << "the second boss does not take the bar over";

    // Made as a child of the level, which then owns it; `shared` is just a borrowed pointer.
    auto* shared = level.make_child<HealthComponent>();
    shared->max_health = 3000;
    shared->set_health(3000);
    level.set_boss_health_component(*shared);
    EXPECT_EQ(bar.get_followed(), shared);
    EXPECT_EQ(bar.get_health_label()->get_text(), BossHealthBar::health_text(3000, 3000)) << "the new pool applies at once";
    // A bar still connected to the first pool would react to this with a different text.
    first->set_health(1.0);
    EXPECT_EQ(bar.get_health_label()->get_text(), BossHealthBar::health_text(3000, 3000)) << "the old pool is not heard any more";

    shared->set_health(0.0);
    // Long enough for the strip to run empty and for the fade that follows.
    h.f.seconds(3.0);
    EXPECT_EQ(bar.get_shown_ratio(), 0.0);
    EXPECT_NEAR(bar.get_opacity(), 0.0, 1e-6) << "fades once the health is gone";
}

TEST(BossHealthBarWidget, ALevelThatHidesTheBarNeverShowsIt) {
    LevelConfig row = LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT_BOSS, 1)});
    // Has to be set before the row is moved into the fixture. The wait below is the one after
    // which a GRUNT_BOSS wave has the bar active in the test above, so a hidden bar here is due to
    // this flag.
    row.hide_boss_health_bar = true;
    HudFixture h(std::move(row));
    Level& level = h.start();
    level._on_start_wave_button_pressed();
    h.f.seconds(0.5);
    EXPECT_FALSE(h.hud->get_boss_health_bar()->is_visible());
}

} // namespace

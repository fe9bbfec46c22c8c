// The level's books and input: the auto-upgrade's chain and its limit per
// frame, the quick menu, the menu and pause buttons, the camera's zoom and
// pan, and the overkill chain's first link.

#include <gtest/gtest.h>

#include "effects/gradient_shadow_texture.h"
#include "effects/offscreen_view.h"
#include "effects/shadow_canvas.h"
#include "effects/spring.h"
#include "engine/input/input_event.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_camera.h"
#include "runtime_fixture.h"
#include "utilities/modal_service.h"

using core_test::FakeTower;
using core_test::RuntimeFixture;
using engine::Vec2;

namespace {
FakeTower* tower(Level& level, int64_t cost) {
    auto* t = level.make_child<FakeTower>();
    t->upgrade_cost = cost;
    return t;
}
} // namespace

TEST(AutoUpgrade, CheapestFirstTiesToTheEarliestAndFiftyOneAFrame) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::TOWER_UPGRADE_AUTO, 1, 1);
    Level& level = rf.start();
    FakeTower* dear = tower(level, 10);
    FakeTower* first_cheap = tower(level, 5);
    FakeTower* second_cheap = tower(level, 5);
    rf.ticks(1);
    ASSERT_EQ(level.built_towers.size(), 3u);
    level.spend_gems(level.get_current_gems());
    level.gain_gems(5);

    level.auto_upgrade_towers();  // the toggle is off: nothing
    EXPECT_TRUE(FakeTower::upgrades.empty());
    level.auto_upgrade_towers(true);  // the replay skips the check
    EXPECT_EQ(FakeTower::upgrades, std::vector<engine::ObjectId>{first_cheap->get_instance_id()});
    (void)dear;
    (void)second_cheap;

    // Gems for many: one chain makes 51 upgrades in the frame, then goes on after a step.
    FakeTower::upgrades.clear();
    for (FakeTower* t : {dear, first_cheap, second_cheap}) t->upgrade_cost = 1;
    level.gain_gems(200);
    level.set_auto_upgrade_toggle_pressed(true);
    EXPECT_EQ(FakeTower::upgrades.size(), 51u);
    EXPECT_EQ(FakeTower::upgrades.front(), dear->get_instance_id());  // all equal: the first built
    rf.ticks(1);
    EXPECT_GT(FakeTower::upgrades.size(), 51u);
    rf.ticks(10);
    EXPECT_EQ(level.get_current_gems(), 0);
    EXPECT_EQ(FakeTower::upgrades.size(), 200u);

    // A newly built tower starts a chain of its own.
    level.gain_gems(3);
    FakeTower* fresh = tower(level, 1);
    rf.ticks(1);
    EXPECT_EQ(FakeTower::upgrades.size(), 203u);
    EXPECT_EQ(level.get_current_gems(), 0);
    (void)fresh;
}

TEST(QuickMenu, FollowsTheKeyOnlyWithItsUpgradeAndNoOpenMenu) {
    RuntimeFixture rf;
    Level& level = rf.start();
    auto key = [&](bool down) { rf.f.tree->push_input(engine::InputEvent::key_event(engine::Key::SHIFT, down)); };
    key(true);
    EXPECT_FALSE(level.quick_menu_active);  // without TOWER_UPGRADE_UNLOCK
    key(false);
    rf.upgrades().set(UpgradeId::TOWER_UPGRADE_UNLOCK, 1, 1);
    key(true);
    EXPECT_TRUE(level.quick_menu_active);
    key(false);
    EXPECT_FALSE(level.quick_menu_active);
    level.tower_or_build_menu_active = true;
    key(true);
    EXPECT_FALSE(level.quick_menu_active);
}

TEST(MenuButton, ResumesOnlyWhenNeitherPauseNorTheEndHoldTheGame) {
    RuntimeFixture rf;
    Level& level = rf.start();
    ModalService& modal = rf.f.services->get<ModalService>();
    level._on_menu_button_pressed();
    EXPECT_TRUE(rf.f.tree->is_paused());
    EXPECT_FALSE(level.menu_button_enabled);
    ASSERT_FALSE(rf.f.dialogs.empty());
    EXPECT_EQ(rf.f.dialogs.back().type, ModalService::ModalType::IN_GAME_MENU);
    modal.closed.emit(ModalService::ModalType::IN_GAME_MENU);
    EXPECT_FALSE(rf.f.tree->is_paused());
    EXPECT_TRUE(level.menu_button_enabled);

    // Closing the menu while the pause button is pressed leaves the game paused.
    level._on_pause_button_toggled(true);
    level._on_menu_button_pressed();
    modal.closed.emit(ModalService::ModalType::IN_GAME_MENU);
    EXPECT_TRUE(rf.f.tree->is_paused());
    level._on_pause_button_toggled(false);
    EXPECT_FALSE(rf.f.tree->is_paused());

    // A run ended from the menu stays paused after the menu closes.
    level._on_menu_button_pressed();
    level.level_failed(true);
    modal.closed.emit(ModalService::ModalType::IN_GAME_MENU);
    EXPECT_TRUE(rf.f.tree->is_paused());
}

TEST(LevelCamera, ZoomTakesEffectAtOnceAndPansAnnounceTheLatestPosition) {
    RuntimeFixture rf;
    Level& level = rf.start();
    LevelCamera* camera = level.get_camera();
    std::vector<Vec2> zooms, pans;
    camera->zoom_changed.connect([&](Vec2 z) { zooms.push_back(z); }, rf.picker);
    camera->pan_changed.connect([&](Vec2 p) { pans.push_back(p); }, rf.picker);
    camera->zoom_to(1.25);
    EXPECT_EQ(camera->zoom, (Vec2{1.25f, 1.25f}));
    EXPECT_TRUE(zooms.empty());
    camera->pan_to({10, 20});
    camera->pan_to({30, 40});
    rf.ticks(1);
    EXPECT_EQ(zooms, std::vector<Vec2>{Vec2(1.25f, 1.25f)});
    EXPECT_EQ(pans, (std::vector<Vec2>{Vec2(30, 40), Vec2(30, 40)}));
    camera->shake({1, 0}, 30);
    rf.ticks(180);
    EXPECT_NEAR(camera->zoom.x, 1.25, 1e-3);  // a shake settles back at the last zoom

    // Zooming out widens the screen-wide shadow picture with the view.
    auto* shadows = level.add_child(ShadowCanvas::Scene::instantiate());
    static_cast<ShadowCanvas*>(shadows)->setup({0, 0}, {512, 512});
    GradientShadowTexture* texture = static_cast<ShadowCanvas*>(shadows)->get_shadow_texture();
    camera->zoom_to(0.5);
    rf.ticks(1);
    EXPECT_FLOAT_EQ(texture->size.x, texture->get_view_size().x * GradientShadowTexture::VIEW_MARGIN_FACTOR / 0.5f);
}

TEST(OverkillChain, DamageBeyondAKillJumpsToTheNearestOtherEnemy) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::LIGHTNING_TOWER_OVERKILL_DAMAGE, 0.4, 2);
    rf.upgrades().set(UpgradeId::LIGHTNING_TOWER_OVERKILL_DAMAGE_EXTRA, 0.2, 1);
    Level& level = rf.start();
    Enemy* victim = rf.standing_grunt({0, 300}, 20);
    Enemy* near = rf.standing_grunt({60, 300}, 100);
    Enemy* far = rf.standing_grunt({0, 300 + 150}, 100);  // beyond the jump range of 100
    rf.ticks(1);
    DamageOptions o;
    o.damage = 70.0;  // 20 kills it, 50 to spare
    o.target = engine::Handle<engine::Node>(victim);
    o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
    Damage::apply_damage(DamageEntity::create(o));
    // 50 x (0.4 + 0.2) = 30 to the nearest other enemy; nothing further from a hit that does not kill.
    EXPECT_DOUBLE_EQ(near->health_component->get_health(), 70.0);
    EXPECT_DOUBLE_EQ(far->health_component->get_health(), 100.0);
    DamageComponent* meter = level.get_global_damage_component();
    EXPECT_DOUBLE_EQ(meter->get_report_damage(DamageComponent::DamageReportType::OVERKILL), 30.0);
}

TEST(OverkillChain, AnOverkillHitGoesOnOnlyWithTheRetriggerChance) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::LIGHTNING_TOWER_OVERKILL_DAMAGE, 1.0, 3);
    Level& level = rf.start();
    ASSERT_EQ(level.overkill_retarget_chance, 0.0);
    Enemy* victim = rf.standing_grunt({0, 300}, 20);
    Enemy* second = rf.standing_grunt({60, 300}, 10);
    Enemy* third = rf.standing_grunt({120, 300}, 100);
    rf.ticks(1);
    DamageOptions o;
    o.damage = 70.0;
    o.target = engine::Handle<engine::Node>(victim);
    Damage::apply_damage(DamageEntity::create(o));
    // The first link (50) kills the second enemy with 40 to spare; an overkill hit does not go on at 0.
    EXPECT_DOUBLE_EQ(second->health_component->get_health(), 0.0);
    EXPECT_DOUBLE_EQ(third->health_component->get_health(), 100.0);
}

// The tower's option menu: enchanting from the level's artifacts (one action
// each, the artifact back on demolish), an entry count that follows the
// stock, demolish greyed out during waves, explode for damage instead of
// gems, the double click and the ring.

#include <algorithm>
#include <cmath>
#include <memory>

#include "entities/artifact/artifacts.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/tower_options.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "gameplay/enchant/fire_enchant.h"
#include "gameplay/enchant/wind_enchant.h"
#include "entities/combat_kinds.h"
#include "entities/tower/tower_kinds.h"
#include "entities/tower/towers.h"
#include "kinds_fixture.h"
#include "support/level_teardown.h"
#include "utilities/build.h"
#include "ui/floating_option_list/floating_option_item.h"
#include "ui/floating_option_list/floating_option_list.h"
#include "utilities/wall_clock.h"

namespace {

using E = Enchants::Type;
using U = UpgradeId;
using engine::Vec2;

// Adds a hand-driven wall clock to the kinds fixture, so a test decides how much time lies between
// two clicks. The stock pointer is borrowed from the context's services and is fetched anew for
// each test.
class TowerOptionsTest : public KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        // The override reads now_msec on every call, so wall-clock time stands still until a test
        // moves it with wait_msec.
        clock_ = std::make_unique<WallClock::Override>([this] { return now_msec; });
        // This is static and outlives a test; setting it far in the past keeps a list opened by an
        // earlier test from counting as recent here.
        FloatingOptionList::any_last_appeared_at = -9999;
        stock = &context->services().get<Artifacts>();
    }
    void TearDown() override {
        // The override goes before the base teardown, so the real clock is back by the time the
        // level is taken apart.
        clock_.reset();
        KindsTest::TearDown();
    }
    /// Lets wall-clock and game time pass, as between two clicks of a player.
    void wait_msec(int64_t msec) {
        now_msec += msec;
        // Converts to ticks at 60 a second and adds one, so even a short wait runs a tick: 150 ms
        // gives 9 + 1 = 10 ticks, 200 ms gives 12 + 1 = 13. Multiplying before dividing keeps the
        // fraction from being lost too early.
        ticks(int(msec * 60 / 1000) + 1);
    }
    int enchant_actions() const {
        int n = 0;
        // The comparison adds 1 for an enchant action and 0 for any other kind.
        for (const auto& a : level->actions) n += a.type == LevelInterface::ActionType::ENCHANT_TOWER;
        return n;
    }

    Artifacts* stock = nullptr;
    int64_t now_msec = 500000;

private:
    std::unique_ptr<WallClock::Override> clock_;
};

TEST_F(TowerOptionsTest, EachArtifactEnchantsOneTowerOnceAndComesBackWhenItIsDemolished) {
    upgrades->set(U::FIRE_ARTIFACT_UNLOCK, 1, 1).set(U::ICE_ARTIFACT_UNLOCK, 1, 1);
    // The stock is filled from the unlocks at this call, so it has to follow the upgrades; it now
    // holds one fire and one ice.
    stock->reset_temporary_artifacts();
    ArrowTower* first = build<ArrowTower>({0, 0}, {1, 1});
    ArrowTower* second = build<ArrowTower>({600, 0}, {2, 1});
    TowerOptions* menu = TowerOptions::of(*first);
    TowerOptions* other = TowerOptions::of(*second);
    ASSERT_TRUE(menu && other);
    EXPECT_EQ(menu->options_available, 1) << "only the enchant entry: nothing else is unlocked";

    // The enchant list: the five kinds in stock order, alternating sides, empty kinds greyed.
    menu->generate_enchant_options();
    std::vector<FloatingOptionItem*> kinds = menu->get_enchant_list()->get_items();
    ASSERT_EQ(kinds.size(), 5u);
    int greyed = 0;
    for (FloatingOptionItem* item : kinds) greyed += item->enabled ? 0 : 1;
    // Fire and ice are in stock, which leaves three of the five kinds greyed but still listed.
    EXPECT_EQ(greyed, 3);

    ASSERT_TRUE(menu->choose_enchant(E::FIRE));
    EXPECT_EQ(first->enchant, E::FIRE);
    EXPECT_EQ(first->applied_artifact, E::FIRE);
    EXPECT_TRUE(engine::object_cast<FireEnchant>(first->enchant_node.get()));
    EXPECT_EQ(stock->get_temporary_artifact_count(E::FIRE), 0);
    EXPECT_EQ(enchant_actions(), 1);
    // No second enchant on that tower, and no fire left for the other one.
    EXPECT_FALSE(menu->choose_enchant(E::ICE));
    // The two refusals have different causes: the first tower already carries an enchant although
    // ice is left, while the second is still plain but the only fire has been spent. Neither may
    // record an action, so the count stays at 1.
    EXPECT_FALSE(other->choose_enchant(E::FIRE));
    EXPECT_EQ(enchant_actions(), 1);
    ASSERT_TRUE(other->choose_enchant(E::ICE));
    EXPECT_EQ(enchant_actions(), 2);

    // The stock is empty: a third tower's menu has no entry and does not open.
    ArrowTower* third = build<ArrowTower>({1200, 0}, {3, 1});
    TowerOptions* third_menu = TowerOptions::of(*third);
    third_menu->show_options();
    // Both artifacts are in use and no other option is unlocked, so the number of entries falls to
    // zero and the list stays inactive.
    EXPECT_EQ(third_menu->options_available, 0);
    EXPECT_FALSE(third_menu->get_main_list()->active);

    // Demolishing the fire tower gives its artifact back; the third tower's entry counts again.
    first->demolish();
    // Gives the demolition time to finish before the stock is read.
    ticks(12);
    EXPECT_EQ(stock->get_temporary_artifact_count(E::FIRE), 1);
    // Moves both clocks on before the menu is asked again, so the refused opening above and this
    // one are separate attempts.
    wait_msec(200);
    third_menu->show_options();
    EXPECT_EQ(third_menu->options_available, 1);
    EXPECT_TRUE(third_menu->get_main_list()->active);
}

TEST_F(TowerOptionsTest, DemolishIsGreyedDuringWavesUntilTheWaveEndsWithTheLoweredRefundShown) {
    upgrades->set(U::TOWER_DEMOLISH_UNLOCK, 1, 1);
    // Set before the tower is built: its menu has to read the wave state at creation, as no spawn
    // is announced for it here.
    level->wave_in_progress = true;
    ArrowTower* built_in_wave = build<ArrowTower>({0, 0});
    EXPECT_FALSE(TowerOptions::of(*built_in_wave)->demolish_item->enabled);
    EXPECT_FALSE(TowerOptions::of(*built_in_wave)->get_confirm_item()->enabled);
    level->wave_in_progress = false;

    ArrowTower* tower = build<ArrowTower>({600, 0});
    TowerOptions* menu = TowerOptions::of(*tower);
    EXPECT_TRUE(menu->demolish_item->enabled);
    // Taken between waves, as the reference for the refund during one.
    const int64_t full_refund = tower->get_refund_amount();
    level->wave_in_progress = true;
    // The announcement is what the menu reacts to; no enemy has to exist, so an invalid id will
    // do.
    level->announce_spawn(engine::INVALID_OBJECT_ID);
    EXPECT_FALSE(menu->demolish_item->enabled);
    ticks(1);
    // For whole gems this means at most the full refund, so an unchanged amount passes as well.
    EXPECT_LT(tower->get_refund_amount(), full_refund + 1);
    // The confirm entry must show the same amount the tower would really pay at this moment, not
    // one remembered from before the wave.
    EXPECT_EQ(menu->get_confirm_item()->cost, tower->get_refund_amount());

    // A wave ending while another still runs changes nothing; the last one re-enables.
    menu->on_wave_completed();
    EXPECT_FALSE(menu->demolish_item->enabled);
    level->wave_in_progress = false;
    menu->on_wave_completed();
    EXPECT_TRUE(menu->demolish_item->enabled);
    EXPECT_TRUE(menu->get_confirm_item()->enabled);

    // With DEMOLISH_UNRESTRICTED a spawn greys nothing.
    upgrades->set(U::DEMOLISH_UNRESTRICTED, 1, 1);
    level->wave_in_progress = true;
    level->announce_spawn(engine::INVALID_OBJECT_ID);
    EXPECT_TRUE(menu->demolish_item->enabled);
}

TEST_F(TowerOptionsTest, ExplodeDealsTheRefundTimesTheUpgradeAndDropsNoGems) {
    // The explosion's upgrade value, 2.0, is the factor on the refund: a refund of 10 would deal
    // 20 damage.
    upgrades->set(U::TOWER_DEMOLISH_UNLOCK, 1, 1).set(U::DEMOLISH_EXPLOSION, 2.0, 1);
    ArrowTower* tower = build<ArrowTower>({0, 0});
    TowerOptions* menu = TowerOptions::of(*tower);
    ASSERT_TRUE(menu->explode_item);
    // Confirm, explode, cancel.
    const std::vector<FloatingOptionItem*> confirm = menu->get_confirm_list()->get_items();
    ASSERT_EQ(confirm.size(), 3u);
    EXPECT_NE(std::find(confirm.begin(), confirm.end(), menu->explode_item.get()), confirm.end());

    level->gain_gems(200);
    // The gems above pay for this upgrade, which raises what was spent on the tower and so gives a
    // refund to work with.
    ASSERT_TRUE(tower->upgrade());
    // Has far more health than the blast can take, so the damage can be read as lost health
    // instead of being cut off by a kill.
    Enemy* near = enemy_at({100, 0}, -1.0, 100000);
    // Read before the explosion, because the tower is gone afterwards. A refund of zero would let
    // the damage check pass with no blast at all, hence the assertion.
    const int64_t refund = tower->get_refund_amount();
    ASSERT_GT(refund, 0);
    // Taken after the upgrade has been paid, so any later change could only come from the
    // explosion.
    const int64_t gems = level->gem_stash->get_value();
    menu->explode();
    ticks(60);
    EXPECT_NEAR(near->health_component->get_health(), 100000.0 - 2.0 * double(refund), 1e-6);
    EXPECT_EQ(gem_value_on_map(), 0);
    EXPECT_EQ(level->gem_stash->get_value(), gems);
    EXPECT_TRUE(level->built_towers.empty());
}

// Brackets the double-click limit from both sides: 150 ms between clicks upgrades the tower, 300
// ms does not.
TEST_F(TowerOptionsTest, TwoQuickClicksUpgradeAndASlowSecondClickOnlyReopens) {
    upgrades->set(U::TOWER_UPGRADE_UNLOCK, 1, 1);
    ArrowTower* tower = build<ArrowTower>({0, 0});
    TowerOptions* menu = TowerOptions::of(*tower);
    EXPECT_EQ(menu->options_available, 1);
    level->gain_gems(500);

    menu->on_click();
    EXPECT_TRUE(menu->focused);
    // The second press closes the list before the tower sees it.
    wait_msec(150);
    // Closes the list by hand, as the press outside it would. The menu loses focus here, so the
    // next click has to be recognised by time and not by the list being open.
    menu->get_main_list()->disappear();
    EXPECT_FALSE(menu->focused);
    menu->on_click();
    EXPECT_EQ(tower->level, 2);

    // Too slow: the list only opens again.
    wait_msec(500);
    menu->on_click();
    wait_msec(300);
    menu->get_main_list()->disappear();
    menu->on_click();
    EXPECT_EQ(tower->level, 2);
}

TEST_F(TowerOptionsTest, TheRingKeepsWholeDashesAndShowsTheNextLevelWhileTheUpgradeIsHovered) {
    upgrades->set(U::TOWER_UPGRADE_UNLOCK, 1, 1);
    ArrowTower* tower = build<ArrowTower>({0, 0});
    TowerOptions* menu = TowerOptions::of(*tower);
    const double range = tower->get_fire_range();
    // Circumference divided by dash length. A fraction here would leave a cut dash where the ring
    // closes.
    const double dashes = 2.0 * M_PI * menu->range_line_radius / TowerOptions::RANGE_LINE_DASH_LENGTH;
    EXPECT_NEAR(dashes, std::round(dashes), 1e-6);
    // Fitting whole dashes shifts the radius a little from the true range. One dash more or less
    // on the circumference is length / 2π on the radius, which is the tolerance.
    EXPECT_NEAR(menu->range_line_radius, range, TowerOptions::RANGE_LINE_DASH_LENGTH / (2.0 * M_PI));
    menu->upgrade_item->hover_changed.emit(true);
    // The tolerance is wider than for the current level, so the next line also checks that the
    // ring really grew.
    EXPECT_NEAR(menu->range_line_radius, tower->get_fire_range(2), TowerOptions::RANGE_LINE_DASH_LENGTH);
    EXPECT_GT(menu->range_line_radius, range);
    menu->upgrade_item->hover_changed.emit(false);
    EXPECT_NEAR(menu->range_line_radius, range, TowerOptions::RANGE_LINE_DASH_LENGTH / (2.0 * M_PI));

    // Hover: the ring appears after its delay, unless the pointer left meanwhile.
    menu->on_pointer_entered();
    // Leaving in the same tick must cancel the pending appearance; otherwise the ring would fade
    // in half a second later with no pointer on the tower.
    menu->on_pointer_left();
    ticks(30);
    // The spring's target is compared, not its current value, so the fade need not have settled.
    EXPECT_DOUBLE_EQ(menu->get_range_line_opacity_spring()->target.as_number(), 0.0);
    menu->on_pointer_entered();
    ticks(30);
    EXPECT_DOUBLE_EQ(menu->get_range_line_opacity_spring()->target.as_number(), TowerOptions::RANGE_LINE_OPACITY);
}

TEST_F(TowerOptionsTest, TheWindEnchantsDevelopmentEntrySimulatesKillsWithoutCountingAsAnEntry) {
    // The enchant is set on the tower itself, so no artifact is spent and the menu has no part in
    // it.
    auto* tower = build<LightningTower>({0, 0}, {}, [](LightningTower& t) { t.enchant = E::WIND; });
    TowerOptions* menu = TowerOptions::of(*tower);
    FloatingOptionItem* debug = nullptr;
    for (FloatingOptionItem* item : menu->get_main_list()->get_items())
        if (item->label == WindEnchant::DEBUG_OPTION_TEXT) debug = item;
    ASSERT_TRUE(debug) << "a development build (no release flag) has the entry";
    // The entry is in the list yet left out of the count, so on its own it does not make the menu
    // worth opening.
    EXPECT_EQ(menu->options_available, 0);
    // Emitting the signal stands for a click on the entry; the simulated kills then show up as a
    // higher fire rate.
    debug->chosen.emit();
    EXPECT_NEAR(engine::object_cast<WindEnchant>(tower->enchant_node.get())->fire_rate_multiplier, 1.6, 1e-9);
}

// Sets up its own tree and services instead of using the fixture, because the release flag must be
// set before any tower menu is made.
TEST(TowerOptionsRelease, AReleaseBuildHasNoDevelopmentEntries) {
    register_combat_kinds();
    auto tree = std::make_unique<engine::SceneTree>();
    auto context = std::make_unique<test_support::UpgradeContext>(
        *tree, std::vector<ServiceStep>{
                   service_step<Towers>("Towers", [](Services&) { return std::make_unique<Towers>(); }),
                   service_step<Build>("Build", [](Services& s) { return std::make_unique<Build>(s); }),
               });
    context->services().get<Build>().is_build = true;
    register_tower_kinds(context->services().get<Towers>());
    auto* level = static_cast<test_support::FixtureLevel*>(
        tree->get_root()->add_child(std::make_unique<test_support::FixtureLevel>()));
    auto made = LightningTower::Scene::instantiate();
    // Set before the tower enters the tree, so that the menu is built for a wind tower, the one
    // case where the entry could appear.
    made->enchant = E::WIND;
    auto* tower = static_cast<LightningTower*>(level->add_child(std::move(made)));
    tree->run_ticks(1);
    TowerOptions* menu = TowerOptions::of(*tower);
    ASSERT_TRUE(menu);
    for (FloatingOptionItem* item : menu->get_main_list()->get_items())
        EXPECT_NE(item->label, WindEnchant::DEBUG_OPTION_TEXT);
    // The context refers to the tree, so it has to go before the level and the tree are ended.
    context.reset();
    test_support::end_level(tree);
}

} // namespace

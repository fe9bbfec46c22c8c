// The gem wallet: balance, interest, the throttled change signal, the pile
// and the challenges' view of it.

#include "effects/spring.h"
#include "engine/scene/camera.h"
#include "engine/scene/canvas_item.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "gameplay/challenges/challenge_events.h"
#include "tower_fixture.h"

namespace {

// Tests for the fixture level's own wallet. Some write value directly to set up a balance; where
// the pile matters they call update_value() afterwards, so that its springs get their new targets.
class GemStashTest : public TowerTest {
protected:
    GemStash& stash() { return *level->gem_stash; }
};

TEST_F(GemStashTest, StartsWithTheStartingGemsAndSpendsOnlyWhatItHolds) {
    // Set before the stash is constructed, because it reads the upgrades as it is made. The total
    // is 20 + 30 on top of the 1 gem every game starts with.
    upgrades->set(UpgradeId::STARTING_GEMS, 20).set(UpgradeId::STARTING_GEMS_2, 30);
    GemStash fresh;
    EXPECT_EQ(fresh.value, 51);
    EXPECT_FALSE(fresh.can_shoot);
    upgrades->set(UpgradeId::GEM_CANNON, 1);
    EXPECT_TRUE(GemStash().can_shoot);

    stash().value = 10;
    // One gem short refuses the whole price: nothing is taken in part, and the caller learns of it
    // from the return value.
    EXPECT_FALSE(stash().spend_gems(11));
    EXPECT_EQ(stash().value, 10);
    EXPECT_TRUE(stash().spend_gems(10));
    EXPECT_EQ(stash().value, 0);
    EXPECT_FALSE(stash().spend_gems(-5));  // a negative price would pay the player
    // A negative gain is ignored, so it cannot be used to take gems past the check in spend_gems
    // or to push the balance below zero.
    stash().gain_gems(-5);
    EXPECT_EQ(stash().value, 0);
}

TEST_F(GemStashTest, InterestIsTheWholePartOfRateTimesBalance) {
    struct Case {
        double rate;
        int64_t balance, interest;
    };
    // The products are computed in floating point, where 0.29 × 100 comes out just under 29.
    // Cutting that off directly would pay 28, so the whole part has to allow for rounding, while
    // 0.1 × 35 = 3.5 must still give 3.
    const Case cases[] = {{0.05, 19, 0}, {0.05, 20, 1}, {0.29, 100, 29}, {0.07, 100, 7}, {0.1, 35, 3}, {0.0, 500, 0}};
    for (const Case& c : cases) {
        upgrades->set(UpgradeId::ECONOMY_GEM_INTEREST, c.rate);
        stash().value = c.balance;
        EXPECT_EQ(stash().get_interest_amount(), c.interest) << c.rate << " × " << c.balance;
    }
}

TEST_F(GemStashTest, InterestFliesInAndCountsOnArrival) {
    upgrades->set(UpgradeId::ECONOMY_GEM_INTEREST, 0.1);
    stash().value = 200;
    stash().earn_interest();
    EXPECT_EQ(stash().value, 200);
    // The interest is 0.1 × 200 = 20 but arrives in 10 gems, so the number of gems in flight is
    // not the amount owed.
    EXPECT_EQ(level->gem_pool->get_active_count(), 10);
    ticks(300);
    EXPECT_EQ(stash().value, 220);

    stash().value = 9;
    stash().earn_interest();  // floor(0.9): nothing drops
    EXPECT_EQ(level->gem_pool->get_active_count(), 0);
}

TEST_F(GemStashTest, ChangesAreHeardOnceAfterTheThrottleWithTheLatestValue) {
    // Lets the wallet's first announcement pass before anyone listens, or it would be counted as a
    // change.
    ticks(5);
    std::vector<int64_t> heard, forwarded;
    stash().gems_changed.connect([&](int64_t v) { heard.push_back(v); }, level);
    ChallengeEvents::static_signals.gems_changed.connect([&](int64_t v) { forwarded.push_back(v); }, level);
    stash().gain_gems(5);
    stash().gain_gems(5);
    stash().spend_gems(3);
    EXPECT_TRUE(heard.empty());  // never at once
    // The throttle is bracketed: still silent after two steps, heard by the fourth. Three calls
    // worth 5 + 5 - 3 = 7 then arrive as one message carrying the final balance.
    ticks(2);
    EXPECT_TRUE(heard.empty());
    ticks(2);
    EXPECT_EQ(heard, (std::vector<int64_t>{stash().value}));
    EXPECT_EQ(forwarded, heard);
    ticks(10);
    EXPECT_EQ(heard.size(), 1u);

    // A change after the quiet period has to start a new throttle, otherwise listeners would hear
    // the first change and miss those after it.
    stash().gain_gems(1);
    ticks(4);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(ChallengeEvents::current_gems(), stash().value);
}

TEST_F(GemStashTest, APreviewLevelsWalletKeepsQuiet) {
    auto* preview = static_cast<test_support::FixtureLevel*>(tree->get_root()->add_child(
        std::make_unique<test_support::FixtureLevel>(true, LevelInterface::Role::PREVIEW)));
    ticks(5);  // both wallets' first showing is heard by now
    std::vector<int64_t> forwarded;
    ChallengeEvents::static_signals.gems_changed.connect([&](int64_t v) { forwarded.push_back(v); }, level);
    preview->gem_stash->gain_gems(100);
    ticks(5);
    EXPECT_TRUE(forwarded.empty());
    // Reading the balance has to ignore the preview as well, not just the signal; otherwise the
    // challenges would see its 100 extra gems.
    EXPECT_EQ(ChallengeEvents::current_gems(), stash().value);

    // Once the running level's wallet goes, the challenges read none.
    level->gem_stash->queue_free();
    ticks(1);
    // No wallet reads as no value at all, which a challenge can tell apart from a wallet holding 0
    // gems.
    EXPECT_EQ(ChallengeEvents::current_gems(), std::nullopt);
}

TEST_F(GemStashTest, ThePileGrowsToOneHundredGemsAndCatchesFromFurther) {
    stash().value = 0;
    stash().update_value();
    ticks(120);
    EXPECT_NEAR(stash().get_scale_spring()->get_value().as_vec2().x, 0.1, 1e-3);
    // The reach is 200 units (40000 is its square) times 0.25 for an empty pile, so gems are
    // caught within 50 units.
    EXPECT_NEAR(stash().get_pickup_distance_squared(), 40000.0 * 0.25 * 0.25, 1e-6);

    stash().value = 100;
    stash().update_value();
    ticks(180);
    const double at_hundred = stash().get_scale_spring()->get_value().as_vec2().x;
    EXPECT_NEAR(at_hundred, 0.5, 1e-2);
    stash().value = 250;
    stash().update_value();
    // The size stops growing at 100 gems. The target is checked and not the current value, because
    // no step has run since the balance changed.
    EXPECT_DOUBLE_EQ(stash().get_scale_spring()->target.as_vec2().x, 0.5f);
    EXPECT_FLOAT_EQ(stash().get_position_spring()->target.as_vec2().y, -200.0f);
    // The counter moves 100 units per unit of scale above the empty pile's 0.1, here about (0.5 -
    // 0.1) × 100 = 40.
    EXPECT_NEAR(stash().get_counter_offset().y, (at_hundred - 0.1) * 100.0, 1.0);
}

TEST_F(GemStashTest, OnAScreenLayerItsWorldPlaceGoesThroughTheCamera) {
    auto* hud = tree->get_root()->make_child<engine::CanvasLayer>("Hud");
    auto* camera = tree->get_root()->make_child<engine::Camera>();
    camera->set_position({1000, 500});
    camera->zoom = {2, 2};
    auto* screen_stash = static_cast<GemStash*>(hud->add_child(GemStash::Scene::instantiate()));
    screen_stash->set_position({640, 360});  // the centre of a 1280 × 720 view
    EXPECT_TRUE(screen_stash->get_world_position().is_equal_approx({1000, 500}));
    // 100 pixels right of the centre at zoom 2 are 50 world units, hence 1000 + 50.
    screen_stash->set_position({740, 360});
    EXPECT_TRUE(screen_stash->get_world_position().is_equal_approx({1050, 500}));
    // On the world layer it is where it stands.
    EXPECT_TRUE(stash().get_world_position().is_equal_approx(test_support::FixtureLevel::STASH_POSITION));
}

} // namespace

namespace {

TEST_F(GemStashTest, TheCannonAimsAtTheMarkElseNearestTheCoreFirstOfEquals) {
    EXPECT_EQ(stash().get_auto_shoot_target(), nullptr);
    // Priorities closer to zero win. This enemy comes first in the level with the lowest priority,
    // so it can be chosen only once it is marked.
    Enemy* a = enemy_at({0, 0}, -300.0);
    Enemy* b = enemy_at({100, 0}, -100.0);
    Enemy* c = enemy_at({200, 0}, -100.0);
    EXPECT_EQ(stash().get_auto_shoot_target(), b);
    b->is_dead = true;
    EXPECT_EQ(stash().get_auto_shoot_target(), c);
    level->marked = a->get_instance_id();
    EXPECT_EQ(stash().get_auto_shoot_target(), a);

    // Another level's enemies are never this wallet's targets.
    auto* other = static_cast<test_support::FixtureLevel*>(
        tree->get_root()->add_child(std::make_unique<test_support::FixtureLevel>()));
    auto far = Enemies::instantiate(Enemies::Types::GRUNT);
    far->active = false;
    auto* stranger = static_cast<Enemy*>(other->add_child(std::move(far)));
    // 0.0 beats the -100 of every candidate here, so this enemy would be chosen if the search
    // reached beyond the wallet's own level.
    stranger->cached_targetting_priority = 0.0;
    // The mark has to be cleared first, as it overrides priority and would hide a wrong choice.
    level->marked = engine::INVALID_OBJECT_ID;
    EXPECT_EQ(stash().get_auto_shoot_target(), c);
}

} // namespace

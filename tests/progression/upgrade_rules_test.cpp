// Buying, claiming, refunding and activation states, on the small fixture
// catalogue where a case needs a readable tree and on the game's otherwise.
#include "progression_fixture.h"

#include <gtest/gtest.h>

using progression_test::fixture_catalogue;
using progression_test::game_catalogue;
using U = UpgradeId;
using T = Tokens::Types;
using A = ActivationLevel;

namespace {
// Records signals from the moment it is built, so tests create it after their setup and see just
// the action under test. The connected lambdas hold a raw this, so a recorder must stay at one
// address and in scope for as long as the signals can fire; copying or moving one would leave them
// writing to the old object.
struct Recorder {
    explicit Recorder(Upgrades& upgrades, Tokens& tokens) {
        upgrades.level_changed.connect([this](U u) { levels.push_back(u); });
        upgrades.activation_level_changed.connect([this](U u) { states.push_back(u); });
        tokens.tokens_changed.connect([this] { ++tokens_changed; });
    }
    std::vector<U> levels, states;
    int tokens_changed = 0;
};
} // namespace

TEST(UpgradeRules, APaidBuyOneTokenShortIsRefusedUnlessForced) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, fixture_catalogue(), {});
    // A new Tokens object already holds one BASIC token, and that token pays for the root here.
    // The totals in later cases count it too, such as 70 gained making 71.
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    tokens.gain_tokens(T::BASIC, 9);
    Recorder rec(upgrades, tokens);
    // The nonce is a static counter shared by all Tokens objects, so it can only be compared with
    // a reading taken just before the action, not with a fixed number.
    std::int64_t nonce = Tokens::token_nonce;
    EXPECT_FALSE(upgrades.can_afford(U::STARTING_GEMS));
    EXPECT_FALSE(upgrades.increase_level(U::STARTING_GEMS));
    EXPECT_TRUE(rec.levels.empty());
    EXPECT_EQ(rec.tokens_changed, 0);
    EXPECT_EQ(Tokens::token_nonce, nonce);

    // Forcing skips the payment as well as the check: the level rises while the balance stays at
    // 9, rather than dropping to zero or below.
    EXPECT_TRUE(upgrades.increase_level(U::STARTING_GEMS, true));
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 1);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 9);
    EXPECT_EQ(rec.levels, std::vector<U>{U::STARTING_GEMS});
    // The state is settled before the level is announced.
    ASSERT_FALSE(rec.states.empty());
    // Only the front is compared, because buying an upgrade can also move the states of those that
    // depend on it.
    EXPECT_EQ(rec.states.front(), U::STARTING_GEMS);
}

// A milestone is measured against the lifetime total, not the balance, and claiming it takes
// nothing. Its level cannot be given back on its own.
TEST(UpgradeRules, AMilestoneIsClaimedByLifetimeTotalAndKept) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, fixture_catalogue(), {});
    tokens.gain_tokens(T::BASIC, 249);
    // Writing the balance directly leaves the total at 1 + 249 = 250, which separates the two
    // numbers the claim could be looking at.
    tokens.entry(T::BASIC).value = 0; // all of it spent elsewhere
    Recorder rec(upgrades, tokens);
    std::int64_t nonce = Tokens::token_nonce;
    EXPECT_TRUE(upgrades.can_afford(U::TOWER_UPGRADE_UNLOCK));
    EXPECT_TRUE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK));
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 0);
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 250);
    // No tokens move, yet a claim still bumps the nonce and fires tokens_changed once, so
    // listeners must not assume that the balance differs.
    EXPECT_EQ(Tokens::token_nonce, nonce + 1);
    EXPECT_EQ(rec.tokens_changed, 1);
    EXPECT_FALSE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK));
    EXPECT_FALSE(upgrades.decrease_level(U::TOWER_UPGRADE_UNLOCK));
    EXPECT_EQ(upgrades.get_current_level(U::TOWER_UPGRADE_UNLOCK), 1);
    // Spent tokens are summed from paid levels, so a claimed milestone adds no entry at all.
    EXPECT_TRUE(upgrades.calculate_spent_tokens().empty());
}

TEST(UpgradeRules, ARefundGivesBackTheLevelsRemovedHighestFirst) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, fixture_catalogue(), {});
    tokens.gain_tokens(T::BASIC, 70); // 71
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    // The return value is the number of levels gained, not the number asked for. The root took 1
    // of the 71 tokens, so the remaining 70 cover exactly these three levels.
    ASSERT_EQ(upgrades.increase_level_times(U::STARTING_GEMS, 5), 3); // 10 + 20 + 40, then max
    ASSERT_EQ(tokens.get_token_value(T::BASIC), 0);
    Recorder rec(upgrades, tokens);
    // Levels 3 and 2 go, so 40 + 20 = 60 comes back and the 10 for level 1 stays spent. Refunding
    // from the bottom would give 10 + 20 = 30.
    EXPECT_TRUE(upgrades.decrease_level(U::STARTING_GEMS, 2));
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 1);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 60);
    // A refund restores the balance without counting as income. If it raised the total, buying and
    // refunding in a loop would reach milestones.
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 71);
    // Two levels removed in one call make a single announcement, so a listener has to read the new
    // level instead of counting signals.
    EXPECT_EQ(rec.levels, std::vector<U>{U::STARTING_GEMS});
    EXPECT_EQ(rec.tokens_changed, 1);
    EXPECT_EQ(upgrades.calculate_spent_tokens().get(T::BASIC), 11);
}

TEST(UpgradeRules, ARefundNeverGoesBelowZeroNorPaysLevelsNeverBought) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, fixture_catalogue(), {});
    EXPECT_FALSE(upgrades.decrease_level(U::STARTING_GEMS));
    // Set directly on the row, so nothing is paid and no signal fires. Readers clamp the stored 7
    // to 3, while the raw field keeps it until a refund rewrites it.
    upgrades.definition(U::STARTING_GEMS)->current_level = 7; // an older save, max is 3
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 3);
    upgrades.update_activation_level(U::STARTING_GEMS);
    EXPECT_EQ(upgrades.get_activation_level(U::STARTING_GEMS), A::MAXED);
    // Zero and negative counts are refused; a negative one let through would act as a free
    // purchase.
    EXPECT_FALSE(upgrades.decrease_level(U::STARTING_GEMS, 0));
    EXPECT_FALSE(upgrades.decrease_level(U::STARTING_GEMS, -2));
    int before = tokens.get_token_value(T::BASIC);
    // The count is cut to the three real levels, so the refund is 10 + 20 + 40 = 70. It is worked
    // out from level prices, not from a record of payments: nothing was spent here.
    EXPECT_TRUE(upgrades.decrease_level(U::STARTING_GEMS, 50));
    EXPECT_EQ(upgrades.definition(U::STARTING_GEMS)->current_level, 0);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), before + 70);
}

// Taking an upgrade to zero takes its dependents to zero as well, each refunded in its own token
// type. A milestone ends that branch of the walk: it keeps its level, and so does whatever hangs
// below it.
TEST(UpgradeRules, RefundingToZeroCascadesDepthFirstAndStopsAtMilestones) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, fixture_catalogue(), {});
    tokens.gain_tokens(T::BASIC, 299);
    tokens.gain_tokens(T::TIME, 1);
    tokens.gain_tokens(T::ADVANCED, 7);
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_EQ(upgrades.increase_level_times(U::STARTING_GEMS, 3), 3);
    ASSERT_EQ(upgrades.increase_level_times(U::CORE_HEALTH, 2), 2);
    ASSERT_TRUE(upgrades.increase_level(U::CORE_HEALTH_2));
    ASSERT_EQ(upgrades.increase_level_times(U::ARROW_TOWER_DAMAGE, 2), 2);
    ASSERT_TRUE(upgrades.increase_level(U::TOWER_UPGRADE_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::TARGETTING));
    TokenAmounts spent = upgrades.calculate_spent_tokens();
    // The BASIC sum is 88 of the 300 tokens held. The claimed milestone is missing from it, and
    // the final 5 belongs to TARGETTING.
    EXPECT_EQ(spent.get(T::BASIC), 1 + 70 + 12 + 5);
    EXPECT_EQ(spent.get(T::TIME), 1);
    EXPECT_EQ(spent.get(T::ADVANCED), 7);
    EXPECT_FALSE(spent.has(T::STAR));

    Recorder rec(upgrades, tokens);
    EXPECT_TRUE(upgrades.decrease_level(U::ARROW_TOWER_UNLOCK));
    // The order is part of the check: CORE_HEALTH_2 follows its parent CORE_HEALTH before the walk
    // moves on to ARROW_TOWER_DAMAGE. A breadth-first walk would announce it last.
    EXPECT_EQ(rec.levels, (std::vector<U>{U::ARROW_TOWER_UNLOCK, U::STARTING_GEMS, U::CORE_HEALTH, U::CORE_HEALTH_2,
                                          U::ARROW_TOWER_DAMAGE}));
    for (U u : {U::ARROW_TOWER_UNLOCK, U::STARTING_GEMS, U::CORE_HEALTH, U::CORE_HEALTH_2, U::ARROW_TOWER_DAMAGE})
        EXPECT_EQ(upgrades.get_current_level(u), 0) << upgrade_name(u);
    EXPECT_EQ(upgrades.get_current_level(U::TOWER_UPGRADE_UNLOCK), 1);
    // TARGETTING is an ordinary paid upgrade; it survives because the walk never passes the
    // milestone above it.
    EXPECT_EQ(upgrades.get_current_level(U::TARGETTING), 1);
    // After the purchases 212 were left, and 1 + 70 + 12 = 83 come back, giving 295. The missing 5
    // is still held by TARGETTING.
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 300 - 5);
    EXPECT_EQ(tokens.get_token_value(T::TIME), 1);
    EXPECT_EQ(tokens.get_token_value(T::ADVANCED), 7);
    EXPECT_EQ(tokens.get_token_total(T::BASIC), 300);
}

TEST(UpgradeRules, ExclusiveUpgradesTakeALevelOffEachOther) {
    // A small catalogue of its own, in which STARTING_GEMS names both CORE_HEALTH and itself as
    // exclusive. Naming itself checks that a purchase does not cancel its own new level.
    constexpr std::string_view TEXT = R"(
1 | ARROW_TOWER_UNLOCK | none | BASIC | 1 | 0 | none | | | starts AVAILABLE | | a.png |
2 | STARTING_GEMS | ARROW_TOWER_UNLOCK | BASIC | 2 | 1, 1 | level | | | exclusive with CORE_HEALTH, exclusive with STARTING_GEMS | | a.png |
3 | CORE_HEALTH | ARROW_TOWER_UNLOCK | BASIC | 2 | 1, 1 | level | | | | | a.png |
)";
    auto rows = UpgradeCatalogueLoader::parse(TEXT, UpgradeCatalogueLoader::Inputs::defaults()).rows;
    ASSERT_EQ(rows.size(), 3u);
    Tokens tokens(false);
    Upgrades upgrades(tokens, rows, {});
    tokens.gain_tokens(T::BASIC, 10);
    // The root is not bought in this case, so increase_level does not itself demand that the
    // parent be owned.
    ASSERT_EQ(upgrades.increase_level_times(U::CORE_HEALTH, 2), 2);
    ASSERT_TRUE(upgrades.increase_level(U::STARTING_GEMS));
    EXPECT_EQ(upgrades.get_current_level(U::STARTING_GEMS), 1);
    // Buying one level of STARTING_GEMS removes one level of CORE_HEALTH, from 2 to 1, not the
    // whole upgrade.
    EXPECT_EQ(upgrades.get_current_level(U::CORE_HEALTH), 1);
}

// The price of a base artifact depends on how many are already unlocked, so it is the same for
// those still locked and moves for all of them at once: 50 with none unlocked, 500 with one.
TEST(UpgradeRules, BaseArtifactsArePricedByHowManyAreUnlocked) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    for (U u : Upgrades::BASE_ARTIFACT_UPGRADES) EXPECT_EQ(upgrades.get_cost(u), 50) << upgrade_name(u);
    EXPECT_TRUE(upgrades.is_dynamic_cost(U::FIRE_ARTIFACT_UNLOCK));
    tokens.gain_tokens(T::ADVANCED, 49);
    EXPECT_FALSE(upgrades.increase_level(U::FIRE_ARTIFACT_UNLOCK));
    tokens.gain_tokens(T::ADVANCED, 1);
    tokens.gain_tokens(T::STAR, 10);
    ASSERT_TRUE(upgrades.increase_level(U::FIRE_ARTIFACT_UNLOCK));
    // This second-tier unlock does not raise the shared price: the other artifacts cost 500
    // afterwards, the price for one base artifact.
    ASSERT_TRUE(upgrades.increase_level(U::FIRE_ARTIFACT_2_UNLOCK));
    EXPECT_EQ(tokens.get_token_value(T::ADVANCED), 50); // claimed, not paid
    for (U u : {U::LIGHT_ARTIFACT_UNLOCK, U::ICE_ARTIFACT_UNLOCK, U::EARTH_ARTIFACT_UNLOCK, U::WIND_ARTIFACT_UNLOCK})
        EXPECT_EQ(upgrades.get_cost(u), 500);
    // For ARTIFACT the spent figure counts unlocked artifacts, here one base and one second-tier,
    // although no such token was gained or paid.
    EXPECT_EQ(tokens.get_spent_tokens(T::ARTIFACT), 2);
    EXPECT_FALSE(upgrades.increase_level(U::LIGHT_ARTIFACT_UNLOCK));

    std::int64_t nonce = Tokens::token_nonce;
    // Unlike the milestone above, an artifact claim can be released. The second-tier unlock falls
    // with it, the price returns to 50, and no tokens come back because none were taken.
    EXPECT_TRUE(upgrades.decrease_level(U::FIRE_ARTIFACT_UNLOCK));
    EXPECT_EQ(upgrades.get_current_level(U::FIRE_ARTIFACT_2_UNLOCK), 0);
    EXPECT_EQ(upgrades.get_cost(U::LIGHT_ARTIFACT_UNLOCK), 50);
    EXPECT_EQ(tokens.get_token_value(T::ADVANCED), 50);
    EXPECT_EQ(tokens.get_token_value(T::STAR), 10);
    // One bump for each of the two upgrades that dropped.
    EXPECT_EQ(Tokens::token_nonce, nonce + 2);
    EXPECT_EQ(tokens.get_spent_tokens(T::ARTIFACT), 0);
}

TEST(UpgradeRules, WithEveryBaseArtifactUnlockedThereIsNoPriceLeft) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    // Claims take nothing, so this amount has to reach each price in turn, not their sum.
    tokens.gain_tokens(T::ADVANCED, 20000);
    for (U u : Upgrades::BASE_ARTIFACT_UPGRADES) ASSERT_TRUE(upgrades.increase_level(u)) << upgrade_name(u);
    EXPECT_EQ(upgrades.count_unlocked_base_artifacts(), 5);
    EXPECT_FALSE(upgrades.artifact_cost().has_value());
    // Zero means that no price exists, not that the upgrade is free; even a forced purchase fails
    // once it is at its maximum.
    EXPECT_EQ(upgrades.get_cost(U::ICE_ARTIFACT_UNLOCK), 0);
    EXPECT_EQ(upgrades.get_cost(U::ICE_ARTIFACT_UNLOCK, 0), 0);
    EXPECT_EQ(upgrades.calculate_cost_total(U::ICE_ARTIFACT_UNLOCK), 0);
    EXPECT_FALSE(upgrades.increase_level(U::ICE_ARTIFACT_UNLOCK, true));
    // With one released again, the last price applies.
    ASSERT_TRUE(upgrades.decrease_level(U::ICE_ARTIFACT_UNLOCK));
    // Four are unlocked again, which selects the fifth price.
    EXPECT_EQ(upgrades.get_cost(U::ICE_ARTIFACT_UNLOCK), 12500);
}

TEST(UpgradeRules, NewGameStates) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    const UpgradeDefinition* root = upgrades.definition(U::ARROW_TOWER_UNLOCK);
    EXPECT_EQ(upgrades.get_activation_level(U::ARROW_TOWER_UNLOCK), A::AVAILABLE);
    for (const UpgradeDefinition& r : upgrades.upgrades()) {
        if (r.id == U::ARROW_TOWER_UNLOCK) continue;
        // Direct children of the root can be seen but not bought yet. Rows further down, or
        // without a dependency, are expected to stay hidden.
        A expected = r.dependency == root->id ? A::DISCOVERED : A::HIDDEN;
        EXPECT_EQ(r.activation_level, expected) << upgrade_name(r.id);
    }
}

TEST(UpgradeRules, StatesAfterBuyingTheRoot) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    EXPECT_EQ(upgrades.get_activation_level(U::ARROW_TOWER_UNLOCK), A::MAXED);
    for (const UpgradeDefinition& r : upgrades.upgrades()) {
        if (!r.dependency) continue;
        // The chain holds the ancestors without the row itself, so size 1 is a child of the root
        // and size 2 a grandchild. Buying the root moves each of these rings one state forward.
        std::vector<U> chain = upgrades.get_dependency_chain(r.id);
        A expected = chain.size() == 1 ? A::AVAILABLE : chain.size() == 2 ? A::DISCOVERED : A::HIDDEN;
        EXPECT_EQ(r.activation_level, expected) << upgrade_name(r.id);
    }
}

TEST(UpgradeRules, StatesAfterARespecRememberWhatWasSeen) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    tokens.gain_tokens(T::BASIC, 20);
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_TRUE(upgrades.increase_level(U::STARTING_GEMS));
    ASSERT_TRUE(upgrades.increase_level(U::CORE_HEALTH));
    EXPECT_EQ(upgrades.get_activation_level(U::CORE_LOST_HEALTH_INCREASE_DAMAGE), A::AVAILABLE);
    EXPECT_EQ(upgrades.get_activation_level(U::CORE_HEAL), A::DISCOVERED);
    EXPECT_EQ(upgrades.get_activation_level(U::TOWER_UPGRADE_UNLOCK), A::AVAILABLE);

    upgrades.reset();
    EXPECT_EQ(upgrades.get_activation_level(U::ARROW_TOWER_UNLOCK), A::AVAILABLE);
    // What had been AVAILABLE or bought falls back to REVEALED, not to DISCOVERED as in a new
    // game. ARROW_TOWER_DAMAGE shows that being buyable is enough, since it was not bought.
    EXPECT_EQ(upgrades.get_activation_level(U::STARTING_GEMS), A::REVEALED);
    EXPECT_EQ(upgrades.get_activation_level(U::CORE_HEALTH), A::REVEALED);
    EXPECT_EQ(upgrades.get_activation_level(U::CORE_LOST_HEALTH_INCREASE_DAMAGE), A::REVEALED);
    EXPECT_EQ(upgrades.get_activation_level(U::ARROW_TOWER_DAMAGE), A::REVEALED);
    // These two had only reached DISCOVERED, and the reset neither raises nor lowers that.
    EXPECT_EQ(upgrades.get_activation_level(U::CORE_HEAL), A::DISCOVERED);
    EXPECT_EQ(upgrades.get_activation_level(U::ARROW_TOWER_CRIT_CHANCE), A::DISCOVERED);
    EXPECT_EQ(upgrades.get_activation_level(U::CORE_HEAL_EXTRA), A::HIDDEN);
    // A milestone within reach of the lifetime total stays claimable.
    EXPECT_EQ(upgrades.get_activation_level(U::TOWER_UPGRADE_UNLOCK), A::AVAILABLE);
    EXPECT_EQ(tokens.get_token_value(T::BASIC), 21);
}

TEST(UpgradeRules, AMilestoneBecomesAvailableOnceItsTotalIsReached) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    ASSERT_TRUE(upgrades.increase_level(U::ARROW_TOWER_UNLOCK));
    ASSERT_EQ(upgrades.get_activation_level(U::TOWER_DEMOLISH_UNLOCK), A::DISCOVERED);
    tokens.gain_tokens(T::BASIC, 98); // total 99 of 100
    // States are recomputed by an explicit call after the tokens change, so that each check reads
    // a settled state.
    upgrades.update_activation_level(U::TOWER_DEMOLISH_UNLOCK);
    EXPECT_EQ(upgrades.get_activation_level(U::TOWER_DEMOLISH_UNLOCK), A::DISCOVERED);
    tokens.gain_tokens(T::BASIC, 1);
    upgrades.update_activation_level(U::TOWER_DEMOLISH_UNLOCK);
    EXPECT_EQ(upgrades.get_activation_level(U::TOWER_DEMOLISH_UNLOCK), A::AVAILABLE);
    // Spending lowers the balance but not the total of 100, so the milestone stays claimable.
    ASSERT_TRUE(tokens.spend_tokens(T::BASIC, 99));
    upgrades.update_activation_level(U::TOWER_DEMOLISH_UNLOCK);
    EXPECT_EQ(upgrades.get_activation_level(U::TOWER_DEMOLISH_UNLOCK), A::AVAILABLE);
    // Artifacts never take this shortcut.
    tokens.gain_tokens(T::ADVANCED, 100);
    upgrades.update_activation_level(U::FIRE_ARTIFACT_UNLOCK);
    // The 100 ADVANCED tokens exceed the first artifact price of 50, yet the row stays hidden
    // because its place in the tree still decides.
    EXPECT_EQ(upgrades.get_activation_level(U::FIRE_ARTIFACT_UNLOCK), A::HIDDEN);
}

TEST(UpgradeRules, AForcedUpdateAnnouncesEvenWithoutAChange) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, game_catalogue(), {});
    Recorder rec(upgrades, tokens);
    upgrades.update_activation_level(U::STARTING_GEMS);
    EXPECT_TRUE(rec.states.empty());
    // Forcing lets a listener be refreshed when the stored state is already right.
    upgrades.update_activation_level(U::STARTING_GEMS, true);
    EXPECT_EQ(rec.states, std::vector<U>{U::STARTING_GEMS});
}

TEST(UpgradeRules, CountsOfPaidRowsPerKind) {
    Tokens tokens(false);
    Upgrades upgrades(tokens, fixture_catalogue(), {});
    EXPECT_EQ(upgrades.get_number_of_upgrades_of_type(T::BASIC), 4); // the milestone does not count
    // This adds up the price of every level of the paid rows, whatever is owned; nothing has been
    // bought here.
    EXPECT_EQ(upgrades.get_number_of_max_spendable_tokens(T::BASIC), 1 + 70 + 12 + 5);
    EXPECT_EQ(upgrades.get_number_of_upgrades_of_type(T::STAR), 0);
}

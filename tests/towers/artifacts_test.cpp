// Artifacts: unlock counts, the level's stock, use and refund, and the
// ARTIFACT token count.

#include "entities/artifact/artifacts.h"
#include "tower_fixture.h"
#include "utilities/tokens.h"

namespace {

// Returns -1 for a kind that is not listed, which keeps it apart from a listed kind with a count
// of 0.
int count_of(const Artifacts::Counts& counts, Enchants::Type kind) {
    for (const auto& [k, n] : counts)
        if (k == kind) return n;
    return -1;
}

TEST_F(TowerTest, AKindWithBothUnlocksStartsALevelWithTwo) {
    Artifacts& a = artifacts();
    EXPECT_TRUE(a.get_temporary_artifacts().empty());
    EXPECT_FALSE(a.has_available_temporary_artifacts());

    upgrades->set(UpgradeId::FIRE_ARTIFACT_UNLOCK, 1).set(UpgradeId::FIRE_ARTIFACT_2_UNLOCK, 1);
    // Unlocks alone put nothing in the stock; this call turns them into the level's artifacts.
    a.reset_temporary_artifacts();
    const Artifacts::Counts& stock = a.get_temporary_artifacts();
    ASSERT_EQ(stock.size(), 5u);
    const Enchants::Type order[] = {Enchants::Type::FIRE, Enchants::Type::LIGHT, Enchants::Type::EARTH, Enchants::Type::WIND,
                                 Enchants::Type::ICE};
    // All five kinds are listed in a fixed order, including those with a count of 0, so menus can
    // rely on position.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(stock[i].first, order[i]);
    EXPECT_EQ(count_of(stock, Enchants::Type::FIRE), 2);
    EXPECT_EQ(count_of(stock, Enchants::Type::ICE), 0);

    std::vector<Enchants::Type> used, refunded;
    a.artifact_used.connect([&](Enchants::Type k) { used.push_back(k); }, level);
    a.artifact_refunded.connect([&](Enchants::Type k) { refunded.push_back(k); }, level);
    a.use_temporary_artifact(Enchants::Type::FIRE);
    a.use_temporary_artifact(Enchants::Type::FIRE);
    // Fire was the only kind in stock, so two uses leave nothing available although five entries
    // remain.
    EXPECT_FALSE(a.has_available_temporary_artifacts());
    a.refund_temporary_artifact(Enchants::Type::FIRE);
    EXPECT_EQ(a.get_temporary_artifact_count(Enchants::Type::FIRE), 1);
    EXPECT_EQ(used.size(), 2u);
    EXPECT_EQ(refunded, (std::vector<Enchants::Type>{Enchants::Type::FIRE}));

    // Using one that is gone leaves the stock at 0 and says so.
    engine::LogCapture capture;
    a.use_temporary_artifact(Enchants::Type::ICE);
    EXPECT_EQ(a.get_temporary_artifact_count(Enchants::Type::ICE), 0);
    EXPECT_TRUE(capture.contains("no ICE artifact"));

    // The next level's refill replaces what is left.
    upgrades->set(UpgradeId::ICE_ARTIFACT_UNLOCK, 1);
    a.reset_temporary_artifacts();
    // Traced through: 2 − 1 − 1 + 1 leaves 1 fire, and the refill makes it 2. Adding to the
    // remainder would give 3.
    EXPECT_EQ(a.get_temporary_artifact_count(Enchants::Type::FIRE), 2);
    EXPECT_EQ(a.get_temporary_artifact_count(Enchants::Type::ICE), 1);
}

TEST_F(TowerTest, BaseArtifactsCountOnlyFirstUnlocks) {
    // With both unlocks on each of the five kinds, the base count is 5 and the full count 5 × 2 =
    // 10.
    for (const Artifacts::KindUnlocks& k : Artifacts::KINDS) upgrades->set(k.first, 1).set(k.second, 1);
    EXPECT_EQ(artifacts().get_num_unlocked_base_artifacts(), 5);
    EXPECT_EQ(artifacts().get_num_unlocked_artifacts(), 10);
    EXPECT_EQ(count_of(artifacts().get_artifacts(), Enchants::Type::WIND), 2);
}

TEST_F(TowerTest, ATowerEnchantedByItsBuildPointGivesNothingBack) {
    artifacts().reset_temporary_artifacts();
    // The enchant is set directly, without taking an artifact from the stock, so demolishing must
    // not create one.
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.enchant = Enchants::Type::EARTH; });
    tower->demolish(false);
    ticks(12);
    EXPECT_EQ(artifacts().get_temporary_artifact_count(Enchants::Type::EARTH), 0);
}

TEST_F(TowerTest, UnlockedArtifactsAreTheArtifactTokensSpent) {
    // Declared outside the block so that it outlives the service, which is given a pointer to it.
    Tokens tokens(false);
    {
        Artifacts counting(&tokens);
        upgrades->set(UpgradeId::LIGHT_ARTIFACT_UNLOCK, 1).set(UpgradeId::LIGHT_ARTIFACT_2_UNLOCK, 1);
        upgrades->set(UpgradeId::WIND_ARTIFACT_UNLOCK, 1);
        // Two light unlocks and one wind unlock make 3, although the service was created before
        // any of them was set: the count is made when asked.
        EXPECT_EQ(tokens.get_spent_tokens(Tokens::Types::ARTIFACT), 3);
    }
    // Gone with the service: nothing is counted through it any more.
    EXPECT_EQ(tokens.get_spent_tokens(Tokens::Types::ARTIFACT), 0);
}

} // namespace

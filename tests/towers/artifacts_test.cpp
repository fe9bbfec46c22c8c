// Artifacts: unlock counts, the level's stock, use and refund, and the
// ARTIFACT token count.

#include "entities/artifact/artifacts.h"
#include "tower_fixture.h"
#include "utilities/tokens.h"

namespace {

int count_of(const Artifacts::Counts& counts, EnchantType kind) {
    for (const auto& [k, n] : counts)
        if (k == kind) return n;
    return -1;
}

TEST_F(TowerTest, AKindWithBothUnlocksStartsALevelWithTwo) {
    Artifacts& a = artifacts();
    EXPECT_TRUE(a.get_temporary_artifacts().empty());
    EXPECT_FALSE(a.has_available_temporary_artifacts());

    upgrades->set(UpgradeId::FIRE_ARTIFACT_UNLOCK, 1).set(UpgradeId::FIRE_ARTIFACT_2_UNLOCK, 1);
    a.reset_temporary_artifacts();
    const Artifacts::Counts& stock = a.get_temporary_artifacts();
    ASSERT_EQ(stock.size(), 5u);
    const EnchantType order[] = {EnchantType::FIRE, EnchantType::LIGHT, EnchantType::EARTH, EnchantType::WIND,
                                 EnchantType::ICE};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(stock[i].first, order[i]);
    EXPECT_EQ(count_of(stock, EnchantType::FIRE), 2);
    EXPECT_EQ(count_of(stock, EnchantType::ICE), 0);

    std::vector<EnchantType> used, refunded;
    a.artifact_used.connect([&](EnchantType k) { used.push_back(k); }, level);
    a.artifact_refunded.connect([&](EnchantType k) { refunded.push_back(k); }, level);
    a.use_temporary_artifact(EnchantType::FIRE);
    a.use_temporary_artifact(EnchantType::FIRE);
    EXPECT_FALSE(a.has_available_temporary_artifacts());
    a.refund_temporary_artifact(EnchantType::FIRE);
    EXPECT_EQ(a.get_temporary_artifact_count(EnchantType::FIRE), 1);
    EXPECT_EQ(used.size(), 2u);
    EXPECT_EQ(refunded, (std::vector<EnchantType>{EnchantType::FIRE}));

    // Using one that is gone leaves the stock at 0 and says so.
    engine::LogCapture capture;
    a.use_temporary_artifact(EnchantType::ICE);
    EXPECT_EQ(a.get_temporary_artifact_count(EnchantType::ICE), 0);
    EXPECT_TRUE(capture.contains("no ICE artifact"));

    // The next level's refill replaces what is left.
    upgrades->set(UpgradeId::ICE_ARTIFACT_UNLOCK, 1);
    a.reset_temporary_artifacts();
    EXPECT_EQ(a.get_temporary_artifact_count(EnchantType::FIRE), 2);
    EXPECT_EQ(a.get_temporary_artifact_count(EnchantType::ICE), 1);
}

TEST_F(TowerTest, BaseArtifactsCountOnlyFirstUnlocks) {
    for (const Artifacts::KindUnlocks& k : Artifacts::KINDS) upgrades->set(k.first, 1).set(k.second, 1);
    EXPECT_EQ(artifacts().get_num_unlocked_base_artifacts(), 5);
    EXPECT_EQ(artifacts().get_num_unlocked_artifacts(), 10);
    EXPECT_EQ(count_of(artifacts().get_artifacts(), EnchantType::WIND), 2);
}

TEST_F(TowerTest, ATowerEnchantedByItsBuildPointGivesNothingBack) {
    artifacts().reset_temporary_artifacts();
    ShotTower* tower = build({}, TowerType::ARROW, [](ShotTower& t) { t.enchant = EnchantType::EARTH; });
    tower->demolish(false);
    ticks(12);
    EXPECT_EQ(artifacts().get_temporary_artifact_count(EnchantType::EARTH), 0);
}

TEST_F(TowerTest, UnlockedArtifactsAreTheArtifactTokensSpent) {
    Tokens tokens(false);
    {
        Artifacts counting(&tokens);
        upgrades->set(UpgradeId::LIGHT_ARTIFACT_UNLOCK, 1).set(UpgradeId::LIGHT_ARTIFACT_2_UNLOCK, 1);
        upgrades->set(UpgradeId::WIND_ARTIFACT_UNLOCK, 1);
        EXPECT_EQ(tokens.get_spent_tokens(Tokens::Types::ARTIFACT), 3);
    }
    // Gone with the service: nothing is counted through it any more.
    EXPECT_EQ(tokens.get_spent_tokens(Tokens::Types::ARTIFACT), 0);
}

} // namespace

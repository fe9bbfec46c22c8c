// Statuses reach their target only through StatusHolder: any body that
// carries a status component takes them, and an enemy's answers come from
// its kind.

#include <gtest/gtest.h>

#include <map>

#include "effects_fixture.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/status_effects/fast_status.h"

using namespace effects_test;
using ST = Status::Type;

namespace {
// Not an enemy: a body that carries statuses and, optionally, token drops.
class PlainHolder : public engine::Node2D, public StatusHolder {
public:
    explicit PlainHolder(bool drops_tokens) : drops_tokens_(drops_tokens) {
        status_component_ = make_child<StatusComponent>();
    }
    StatusComponent* get_status_component() const override { return status_component_; }
    std::map<engine::ObjectId, double>* get_token_drop_multipliers() override {
        return drops_tokens_ ? &token_drops : nullptr;
    }
    std::map<engine::ObjectId, double> token_drops;

private:
    StatusComponent* status_component_ = nullptr;
    bool drops_tokens_;
};
} // namespace

class StatusHolderTest : public EffectsTest {};

TEST_F(StatusHolderTest, FastBonusLandsOnAnyHolderThatDropsTokens) {
    upgrades->set(UpgradeId::ACCELERATED_ENEMY_BASIC_TOKEN_BONUS, 0.5);
    auto* body = level->make_child<PlainHolder>(true);
    auto fast = status(ST::ENEMY_FAST, body, 0.2);
    ASSERT_EQ(body->token_drops.size(), 1u);
    EXPECT_DOUBLE_EQ(body->token_drops.begin()->second, 0.5);
    Status::remove_status(fast);
    EXPECT_TRUE(body->token_drops.empty());

    // A body without token drops takes the status all the same.
    auto* plain = level->make_child<PlainHolder>(false);
    auto other = status(ST::ENEMY_FAST, plain, 0.2);
    EXPECT_TRUE(plain->get_status_component()->has_status(ST::ENEMY_FAST));
    Status::remove_status(other);
}

TEST_F(StatusHolderTest, PoisonBubblesScaleWithTheEnemyKind) {
    struct Case {
        Enemies::Types type;
        double kind_scale;
    };
    for (Case c : {Case{Enemies::Types::GRUNT, 1.1}, Case{Enemies::Types::RUNNER_BOSS, 1.65},
                   Case{Enemies::Types::CENTIPEDE_BOSS, 2.3}, Case{Enemies::Types::SHIELDER, 1.4}}) {
        Enemy* e = make(c.type, [](Enemy& g) { g.active = false; });
        status(ST::ENEMY_POISONED, e, 3);
        auto* poison = effect<PoisonStatus>(e, ST::ENEMY_POISONED);
        ASSERT_NE(poison, nullptr) << static_cast<int>(c.type);
        EXPECT_NEAR(poison->get_visual_scale(), c.kind_scale * e->base_scale, 1e-9) << static_cast<int>(c.type);
    }
}

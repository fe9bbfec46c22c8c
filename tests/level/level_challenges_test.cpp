// The challenges hear a real level: hits applied to its enemies, the tokens
// really spent, and its end.

#include <gtest/gtest.h>

#include "entities/enemy/enemy.h"
#include "gameplay/challenges/level_challenge.h"
#include "gameplay/challenges/time_challenge.h"
#include "gameplay/challenges/token_limit_challenge.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/health/health_component.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/poison_status.h"
#include "levels/levels.h"
#include "support/level_fixture.h"
#include "utilities/tokens.h"

using test_support::LevelFixture;
using T = Enemies::Types;

namespace {

// Two grunts two seconds apart in normal mode, with the given challenge set on the row. Without
// towers two grunts leave the core standing, so a level built from this row is won whether or not
// a test kills them.
LevelConfig challenge_row(const std::string& kind, LevelChallenge::Props props) {
    LevelConfig row = LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 2, 2.0)});
    row.challenge = kind;
    row.challenge_props = std::move(props);
    return row;
}

// Goes through Damage::apply_damage and not straight to the health component, because the
// challenge has to hear of the hit.
void hit(Enemy* e, double amount) {
    DamageOptions o;
    o.damage = amount;
    o.target = engine::Handle<engine::Node>(e);
    Damage::apply_damage(DamageEntity::create(o));
}

} // namespace

// Follows the challenge through its states with a goal of 300. A hit of 250 leaves it in progress,
// one of 320 makes it complete on condition that the level is won, and the victory makes it final
// and pays the token.
TEST(LevelChallenges, BigCritCompletesFromARealHitAndPaysAtVictory) {
    LevelFixture f(challenge_row("BIG_CRIT", {{"crit_goal", std::int64_t(300)}}));
    // Set before start(), since the challenge already exists when start() returns.
    f.upgrades->set(UpgradeId::LEVEL_CHALLENGE_UNLOCK, 1.0, 1);
    Level& level = f.start();
    ASSERT_TRUE(level.level_challenge);
    level._on_start_wave_button_pressed();
    EXPECT_EQ(level.level_challenge->get_challenge_state(), LevelChallenge::State::CHALLENGE_IN_PROGRESS);
    // Two ticks bring out the first grunt only; the second follows two seconds later, hence the
    // count of exactly one.
    f.ticks(2);
    std::vector<Enemy*> enemies = level.get_spawn_manager()->get_active_enemies();
    ASSERT_EQ(enemies.size(), 1u);
    hit(enemies[0], 250.0);  // the grunt has far less: the hit's amount counts, overkill included
    EXPECT_EQ(level.level_challenge->get_challenge_state(), LevelChallenge::State::CHALLENGE_IN_PROGRESS);
    // Just over the two-second gap, so the second grunt is out. The list is fetched again because
    // the first grunt was killed and its pointer must not be used any more.
    f.seconds(2.1);
    enemies = level.get_spawn_manager()->get_active_enemies();
    ASSERT_FALSE(enemies.empty());
    hit(enemies.back(), 320.0);
    EXPECT_EQ(level.level_challenge->get_challenge_state(),
              LevelChallenge::State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    ASSERT_TRUE(f.run_to_end(60));
    EXPECT_TRUE(level.did_win);
    EXPECT_EQ(level.level_challenge->get_challenge_state(), LevelChallenge::State::CHALLENGE_COMPLETED);
    // Two killed grunts in one row, the challenge token and the star.
    ASSERT_TRUE(level.rewards);
    EXPECT_EQ(level.rewards->total_of(TokenKind::CHALLENGE), 1);
    EXPECT_EQ(level.rewards->reward_items.front().title, "ENEMIES_DEFEATED");
    EXPECT_EQ(level.rewards->reward_items.front().input_text, "2");
    EXPECT_TRUE(f.levels->progress().has_completed_level_challenge(LevelType::LEVEL_1));
}

TEST(LevelChallenges, PoisoningsInARunningLevelReachThePoisonChallenge) {
    LevelFixture f(LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1, 2.0)}));
    Level& level = f.start();
    std::vector<double> heard;
    // The signal is static and outlives the test, while the lambda writes to a local vector. The
    // connection is therefore given a local listener, declared after the vector and so destroyed
    // before it.
    engine::Object listener;
    ChallengeEvents::static_signals.poison_applied.connect([&](double stacks) { heard.push_back(stacks); }, &listener);
    level._on_start_wave_button_pressed();
    f.ticks(2);
    std::vector<Enemy*> enemies = level.get_spawn_manager()->get_active_enemies();
    ASSERT_EQ(enemies.size(), 1u);
    // Both poisonings hit the same enemy, so the second signal tells what happens on top of
    // existing poison.
    for (int i = 0; i < 2; ++i) {
        StatusOptions o;
        o.status_type = Status::Type::ENEMY_POISONED;
        o.target = engine::Handle<engine::Node>(enemies[0]);
        o.effect_value = 3.0;
        o.duration = 5.0;
        Status::apply_status(StatusEntity::create(o));
    }
    // A status of another type on the same enemy, which must not raise the poison signal.
    StatusOptions other;
    other.status_type = Status::Type::ENEMY_VULNERABLE;
    other.target = engine::Handle<engine::Node>(enemies[0]);
    Status::apply_status(StatusEntity::create(other));
    ASSERT_EQ(heard.size(), 2u);  // poisonings only
    // The signal carries the value after diminishing, not the raw effect value of 3.
    EXPECT_DOUBLE_EQ(heard[0], PoisonStatus::diminished(3));
    EXPECT_GE(heard[1], heard[0]);
}

TEST(LevelChallenges, BigCritFailsWhenTheLevelIsLost) {
    LevelConfig row = challenge_row("BIG_CRIT", {{"crit_goal", std::int64_t(300)}});
    // Three grunts instead of two: without towers each takes one health from the core of three, so
    // the level is lost.
    row.mode[Mode::NORMAL].waves = {LevelFixture::wave_of(T::GRUNT, 3, 0.5)};
    LevelFixture f(row);
    f.upgrades->set(UpgradeId::LEVEL_CHALLENGE_UNLOCK, 1.0, 1);
    Level& level = f.start();
    level._on_start_wave_button_pressed();
    ASSERT_TRUE(f.run_to_end(60));
    EXPECT_FALSE(level.did_win);
    EXPECT_EQ(level.level_challenge->get_challenge_state(), LevelChallenge::State::CHALLENGE_FAILED);
    EXPECT_FALSE(f.levels->progress().has_completed_level_challenge(LevelType::LEVEL_1));
}

// The limit itself is still allowed: with at most 2 tokens, 2 spent completes the challenge and 3
// fails it. The tokens are spent before the level starts, so earlier spending counts as well.
TEST(LevelChallenges, TokenLimitFailsOnTokensReallySpent) {
    struct Case {
        int spent;
        LevelChallenge::State expected;
    };
    for (Case c : {Case{2, LevelChallenge::State::CHALLENGE_COMPLETED}, Case{3, LevelChallenge::State::CHALLENGE_FAILED}}) {
        LevelFixture f(challenge_row("TOKEN_LIMIT", {}));
        f.upgrades->set(UpgradeId::LEVEL_CHALLENGE_UNLOCK, 1.0, 1);
        f.tokens->gain_tokens(Tokens::Types::BASIC, 10);
        ASSERT_TRUE(f.tokens->spend_tokens(Tokens::Types::BASIC, c.spent));
        Level& level = f.start();
        // The cast gives null for another class, so this also checks that the row's "TOKEN_LIMIT"
        // text made the right kind of challenge.
        auto* limit = engine::object_cast<TokenLimitChallenge>(level.level_challenge.get());
        ASSERT_TRUE(limit);
        // Replaced after start() and before the first wave, so the test works with its own limit
        // whatever the level set up.
        limit->max_tokens = {{TokenKind::BASIC, 2}};
        level._on_start_wave_button_pressed();
        ASSERT_TRUE(f.run_to_end(60));
        // Won in both cases, so only the spending can explain the different states.
        EXPECT_TRUE(level.did_win);
        EXPECT_EQ(limit->get_challenge_state(), c.expected) << c.spent << " spent";
    }
}

TEST(LevelChallenges, TheTimeChallengeRunsFromTheFirstWaveToTheLastKill) {
    LevelConfig row = LevelFixture::row_with_waves({LevelFixture::wave_of(T::GRUNT, 1)});
    row.time_challenge_duration = 30.0;
    LevelFixture f(row);
    f.upgrades->set(UpgradeId::TIME_CHALLENGE_UNLOCK, 1.0, 1);
    Level& level = f.start();
    ASSERT_TRUE(level.time_challenge);
    EXPECT_FALSE(level.time_challenge->has_started());
    // The clock starts with the first wave and not with the level, so time spent preparing is
    // free.
    level._on_start_wave_button_pressed();
    EXPECT_TRUE(level.time_challenge->has_started());
    ASSERT_TRUE(f.run_to_end(60));
    EXPECT_TRUE(level.time_challenge->completed());
    EXPECT_EQ(level.rewards->total_of(TokenKind::TIME), 1);
}

TEST(LevelChallenges, OnlyNormalRunsCarryChallenges) {
    LevelConfig row = challenge_row("BIG_CRIT", {{"crit_goal", std::int64_t(300)}});
    // The hard block is needed: without one the run falls back to normal mode, where the challenge
    // would appear. The mode check below makes sure that did not happen.
    row.mode[Mode::HARD] = row.mode[Mode::NORMAL];
    LevelFixture f(row);
    f.upgrades->set(UpgradeId::LEVEL_CHALLENGE_UNLOCK, 1.0, 1);
    Level& level = f.start(Mode::HARD);
    EXPECT_EQ(level.mode, Mode::HARD);
    EXPECT_FALSE(level.level_challenge);
}

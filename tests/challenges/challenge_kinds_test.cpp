/*
 * Plays level events at each kind of challenge and checks its progress text, its state and its
 * final result. No real level, tower or wallet is involved: tests emit the static signals
 * themselves and answer the queries with small lambdas. The usual path runs from not started to in
 * progress, then to completed-if-level-completed once the goal is met, and becomes final when the
 * level completes. Progress can be counted before the start, but the state moves only after it.
 * The signals are static and shared, so some tests also count the listeners left behind.
 */
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "engine/core/log.h"
#include "gameplay/challenges/big_crit_challenge.h"
#include "gameplay/challenges/burn_challenge.h"
#include "gameplay/challenges/charge_challenge.h"
#include "gameplay/challenges/coin_cannon_challenge.h"
#include "gameplay/challenges/core_damage_taken_challenge.h"
#include "gameplay/challenges/explosion_challenge.h"
#include "gameplay/challenges/gold_hoarder_challenge.h"
#include "gameplay/challenges/lightning_jumps_challenge.h"
#include "gameplay/challenges/poison_challenge.h"
#include "gameplay/challenges/token_limit_challenge.h"
#include "levels/levels.h"
#include "ui/project_colors.h"

using State = LevelChallenge::State;

namespace {
// Stands in for the damage meter. A report carries a total for one damage type, not the amount of
// a single hit.
void report(DamageMeterReport::Type type, double total) {
    ChallengeEvents::static_signals.damage_reported.emit(DamageMeterReport{type, total});
}
// Builds a hit from a lightning chain. The defaults describe one that counts; each argument can
// spoil one condition: no jump index, not a lightning tail, or no source.
void lightning(std::optional<std::int64_t> jump, bool tail = true, bool source = true) {
    ChallengeHit h;
    h.amount = 10;
    h.has_source = source;
    h.lightning_tail = tail;
    h.lightning_jump = jump;
    ChallengeEvents::static_signals.hit_applied.emit(h);
}
} // namespace

TEST_F(ChallengeFixture, BigCritNeedsOneHitAtTheGoal) {
    // One below the goal and exactly on it, which shows that reaching the goal is enough. The
    // smaller hits before and after must neither add up nor replace the biggest.
    for (double biggest : {299.0, 300.0}) {
        auto* c = add_new<BigCritChallenge>();
        c->crit_goal = 300;
        c->start();
        hit(120);
        hit(biggest);
        hit(50);
        EXPECT_EQ(c->biggest_hit, biggest);
        EXPECT_EQ(c->get_challenge_state(), biggest >= 300 ? State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED
                                                           : State::CHALLENGE_IN_PROGRESS);
        // Only the end of the level settles the result: the provisional state becomes completed,
        // and one still in progress becomes failed.
        complete_level();
        EXPECT_EQ(c->completed(), biggest >= 300);
        EXPECT_EQ(c->get_challenge_state(), biggest >= 300 ? State::CHALLENGE_COMPLETED : State::CHALLENGE_FAILED);
        // Takes this round's challenge away, so that the next round's is alone under the level.
        level->remove_child(c);
    }
}

TEST_F(ChallengeFixture, BigCritTextsAndColour) {
    auto* c = add_new<BigCritChallenge>();
    c->crit_goal = 25000;
    EXPECT_EQ(c->get_progress_string(), "0 / 25k");
    hit(299.5);  // rounds to 300; before the start it still counts
    EXPECT_EQ(c->get_progress_string(), "300 / 25k");
    EXPECT_EQ(c->get_failed_string(), c->get_progress_string());
    EXPECT_FALSE(c->get_completed_string());
    EXPECT_EQ(c->get_progress_color(), ProjectColors::FOREGROUND);
    hit(30000);
    // The colour already follows the biggest hit, but the state does not leave not-started,
    // however large the hit.
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_NOT_STARTED);
    EXPECT_EQ(c->get_progress_color(), ProjectColors::SUCCESS_FOREGROUND);
    c->start();
    // The start alone does not test the goal; it takes another hit after it to move the state.
    hit(25000);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    EXPECT_EQ(c->get_progress_color(), engine::Color(1, 1, 1, 1));
}

TEST_F(ChallengeFixture, BigCritGoalMetBeforeTheStartStillCompletesAtTheEnd) {
    auto* c = add_new<BigCritChallenge>();
    // Above the default goal of 100, which this test leaves unchanged.
    hit(500);
    c->start();
    // Nothing hits after the start, so the state stays in progress and the goal is tested only
    // when the level completes.
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    complete_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED);
    // Disconnected at completion.
    EXPECT_EQ(ChallengeEvents::static_signals.hit_applied.listener_count(), 0);
}

TEST_F(ChallengeFixture, BurnTakesTheMetersBurnTotal) {
    auto* c = add_new<BurnChallenge>();
    c->burn_goal = 40000;
    report(DamageMeterReport::Type::BURN, 999.6);
    report(DamageMeterReport::Type::EXPLOSION, 50000);
    // The fraction is kept in the value, while the text rounds it up to 1.0k. The explosion report
    // in between leaves the burn total alone.
    EXPECT_EQ(c->current_burn, 999.6);
    EXPECT_EQ(c->get_progress_string(), "1.0k / 40k");
    EXPECT_EQ(c->get_completed_string(), c->get_progress_string());
    EXPECT_EQ(c->get_failed_string(), c->get_progress_string());
    c->start();
    report(DamageMeterReport::Type::BURN, 40000);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    complete_level();
    EXPECT_TRUE(c->completed());
}

TEST_F(ChallengeFixture, ExplosionDropsTheFraction) {
    auto* c = add_new<ExplosionChallenge>();
    c->explosion_damage_goal = 175000;
    c->start();
    // Over the goal but of the wrong type, so it must be ignored.
    report(DamageMeterReport::Type::BURN, 200000);
    report(DamageMeterReport::Type::EXPLOSION, 174999.9);
    // Cut, not rounded: 174999.9 becomes 174999, one short of the goal. Rounding would have
    // completed the challenge. The text cuts too and shows 174k.
    EXPECT_EQ(c->current_explosion_damage, 174999);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    EXPECT_EQ(c->get_progress_string(), "174k / 175k");
    EXPECT_FALSE(c->get_completed_string());
    complete_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);
}

TEST_F(ChallengeFixture, ChargeSumsTheSecondsOfEveryTower) {
    auto* c = add_new<ChargeChallenge>();
    EXPECT_EQ(c->charge_seconds_goal, 20);
    c->start();
    // 7 * 2.75 = 19.25, and the 0.75 below makes exactly 20. Quarters are exact in binary, so the
    // sum meets the goal without a rounding error.
    for (int i = 0; i < 7; ++i) ChallengeEvents::static_signals.tower_charged.emit(2.75);
    EXPECT_EQ(c->get_progress_string(), "19 / 20");  // 19.25 rounds to 19
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    ChallengeEvents::static_signals.tower_charged.emit(0.75);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    EXPECT_FALSE(c->get_failed_string());
    complete_level();
    EXPECT_TRUE(c->completed());
}

TEST_F(ChallengeFixture, CoinCannonFailsOnADamagingArrowHitAfterTheStart) {
    auto* c = add_new<CoinCannonChallenge>();
    hit(100, true);  // before the start: allowed
    c->start();
    hit(0, true);    // brought down to 0 by a hook: allowed
    hit(500, false); // any other source: allowed
    // Filled in by hand because the fixture's `hit` marks its hits as having a source.
    ChallengeHit sourceless;
    sourceless.amount = 50;
    sourceless.from_arrow_tower = true;
    ChallengeEvents::static_signals.hit_applied.emit(sourceless);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    int failed = 0;
    c->challenge_failed.connect([&] { ++failed; });
    // The smallest case that breaks the rule: one damaging arrow hit, after the start and with a
    // source.
    hit(1, true);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);
    EXPECT_EQ(failed, 1);
    // A failure is final, so the challenge stops listening at once, and completing the level
    // afterwards cannot turn it into a success.
    EXPECT_EQ(ChallengeEvents::static_signals.hit_applied.listener_count(), 0);
    complete_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);
    EXPECT_EQ(c->get_failed_string(), "CHALLENGE_FAILED");

    auto* clean = add_new<CoinCannonChallenge>();
    clean->start();
    hit(500, false);
    complete_level();
    EXPECT_TRUE(clean->completed());
    EXPECT_EQ(clean->get_completed_string(), "CHALLENGE_COMPLETED");
    // There is no amount to count here, so there is no progress text either.
    EXPECT_FALSE(clean->get_progress_string());
}

TEST_F(ChallengeFixture, CoreDamageReadsTheCoresTotalAndKeepsListening) {
    auto* c = add_new<CoreDamageTakenChallenge>();
    c->damage_taken_goal = 50;
    EXPECT_EQ(c->get_progress_string(), "0 / 50");  // no core yet
    double total = 0;
    // The query reads the local variable by reference, so changing `total` changes what the core
    // reports. It is valid only while this test runs; the fixture puts the saved queries back
    // afterwards.
    ChallengeEvents::queries.core_damage_taken_total = [&]() -> std::optional<double> { return total; };
    c->start();
    total = 30.4;
    // Reset so that only the update caused by the next signal is counted.
    progress_updates = 0;
    ChallengeEvents::static_signals.core_damage_received.emit(total);
    EXPECT_EQ(progress_updates, 1);
    EXPECT_EQ(c->get_progress_string(), "30 / 50");
    // Here damage taken is the aim: reaching 50 of 50 meets the goal.
    total = 50;
    ChallengeEvents::static_signals.core_damage_received.emit(total);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    complete_level();
    EXPECT_TRUE(c->completed());
    // Unlike the big crit challenge, this one stays connected after it is completed.
    EXPECT_EQ(ChallengeEvents::static_signals.core_damage_received.listener_count(), 1);

    auto* short_of_goal = add_new<CoreDamageTakenChallenge>();
    // The core still reports 50, which is short of 80, so completing the level fails this
    // challenge.
    short_of_goal->damage_taken_goal = 80;
    short_of_goal->start();
    complete_level();
    EXPECT_EQ(short_of_goal->get_challenge_state(), State::CHALLENGE_FAILED);
}

TEST_F(ChallengeFixture, GoldHoarderFollowsTheWalletUpAndDown) {
    // Created outside the tree first, to read its text before it has a level; `add` then takes
    // over the ownership.
    auto owned = std::make_unique<GoldHoarderChallenge>();
    EXPECT_EQ(owned->get_progress_string(), "0 / 1000");  // not in a level: no wallet

    std::int64_t gems = 600;
    ChallengeEvents::queries.current_gems = [&]() -> std::optional<std::int64_t> { return gems; };
    auto* c = add(std::move(owned));
    c->gold_goal = 500;
    EXPECT_EQ(c->get_progress_string(), "600 / 500");
    c->start();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);  // until the wallet next announces
    ChallengeEvents::static_signals.gems_changed.emit(600);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    // Gold can be spent again, so falling below the goal takes the provisional success back.
    gems = 300;
    ChallengeEvents::static_signals.gems_changed.emit(300);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    // The query still answers 300 at this point: during the level the announced amount decides.
    ChallengeEvents::static_signals.gems_changed.emit(550);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    // Nothing is announced this time. At the end the wallet is asked directly, and 499 misses the
    // goal of 500.
    gems = 499;  // spent since the last announcement: the wallet now decides
    complete_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);

    auto* kept = add_new<GoldHoarderChallenge>();
    kept->gold_goal = 400;
    kept->start();
    // The reverse case: the goal is reached without an announcement, and the wallet's answer at
    // the end is enough.
    gems = 400;
    complete_level();
    EXPECT_TRUE(kept->completed());
}

TEST_F(ChallengeFixture, LightningJumpsReadsTheJumpIndexOfChainHits) {
    auto* c = add_new<LightningJumpsChallenge>();
    c->lightning_jumps_goal = 15;
    c->start();
    lightning(0);
    EXPECT_EQ(c->max_lightning_jumps_so_far, 0);
    // Four hits that must not count: one without a jump index, one that is no lightning tail, one
    // without a source, and a plain hit whose size does not matter.
    lightning(std::nullopt);
    lightning(40, false);
    lightning(40, true, false);
    hit(1e6);
    EXPECT_EQ(c->max_lightning_jumps_so_far, 0);
    progress_updates = 0;
    lightning(14);
    lightning(9);
    // Only 14 raises the maximum; the later 9 changes nothing and so announces nothing.
    EXPECT_EQ(progress_updates, 1);
    EXPECT_EQ(c->get_progress_string(), "14 / 15");
    EXPECT_EQ(c->get_failed_string(), "14 / 15");
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    lightning(15);  // the fifteenth jump: sixteen enemies hit
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    complete_level();
    EXPECT_TRUE(c->completed());
}

TEST_F(ChallengeFixture, PoisonKeepsTheLargestSingleEnemyCount) {
    auto* c = add_new<PoisonChallenge>();
    c->poison_goal = 300;
    c->start();
    ChallengeEvents::static_signals.poison_applied.emit(200.0);
    ChallengeEvents::static_signals.poison_applied.emit(200.0);  // another enemy: never added up
    ChallengeEvents::static_signals.poison_applied.emit(150.0);
    // The largest single report stays: not the sum of 400 and not the latest 150.
    EXPECT_EQ(c->highest_stacks, 200);
    ChallengeEvents::static_signals.poison_applied.emit(299.9);
    // Fractions are dropped, so 299.9 counts as 299 and still misses the goal, while 300.2 counts
    // as 300.
    EXPECT_EQ(c->highest_stacks, 299);
    EXPECT_EQ(c->get_progress_string(), "299 / 300");
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    ChallengeEvents::static_signals.poison_applied.emit(300.2);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    complete_level();
    EXPECT_TRUE(c->completed());
}

TEST_F(ChallengeFixture, TokenLimitTestsTheSpentTokensAtTheStart) {
    std::int64_t spent_basic = 100;
    // Basic tokens answer with the local value, every other kind with 3.
    ChallengeEvents::queries.spent_tokens = [&](TokenKind kind) -> std::int64_t {
        return kind == TokenKind::BASIC ? spent_basic : 3;
    };
    // No limits always pass, and spending exactly the limit is allowed; only going over it fails,
    // as with 100 spent against 99.
    EXPECT_TRUE(TokenLimitChallenge::check_tokens({}));
    EXPECT_TRUE(TokenLimitChallenge::check_tokens({{TokenKind::BASIC, 100}, {TokenKind::STAR, 3}}));
    EXPECT_FALSE(TokenLimitChallenge::check_tokens({{TokenKind::BASIC, 99}}));

    auto* over = add_new<TokenLimitChallenge>();
    over->max_tokens = {{TokenKind::BASIC, 99}};
    // Tokens are spent before the level, so the verdict falls in `start` itself, without waiting
    // for an event.
    over->start();
    EXPECT_EQ(over->get_challenge_state(), State::CHALLENGE_FAILED);
    EXPECT_EQ(over->get_failed_string(), "CHALLENGE_FAILED");

    auto* within = add_new<TokenLimitChallenge>();
    within->max_tokens = {{TokenKind::BASIC, 100}, {TokenKind::ADVANCED, 3}};
    within->start();
    EXPECT_EQ(within->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    complete_level();
    EXPECT_TRUE(within->completed());
    EXPECT_EQ(within->get_completed_string(), "CHALLENGE_COMPLETED");

    auto* empty = add_new<TokenLimitChallenge>();
    empty->start();
    complete_level();
    EXPECT_TRUE(empty->completed());

    // Without a query the spending is unknown: even a limit of 0 passes, and a log message is the
    // only trace.
    ChallengeEvents::queries.spent_tokens = nullptr;
    engine::LogCapture capture;
    EXPECT_TRUE(TokenLimitChallenge::check_tokens({{TokenKind::BASIC, 0}}));
    EXPECT_TRUE(capture.contains("no token wallet"));
}

// Guards the values a challenge has when its record sets no goal. The objects are built alone,
// without a level or a start.
TEST(ChallengeKinds, DefaultGoals) {
    EXPECT_EQ(BigCritChallenge().crit_goal, 100);
    EXPECT_EQ(BurnChallenge().burn_goal, 100);
    EXPECT_EQ(ChargeChallenge().charge_seconds_goal, 20);
    EXPECT_EQ(CoreDamageTakenChallenge().damage_taken_goal, 100);
    EXPECT_EQ(ExplosionChallenge().explosion_damage_goal, 100);
    EXPECT_EQ(GoldHoarderChallenge().gold_goal, 1000);
    EXPECT_EQ(LightningJumpsChallenge().lightning_jumps_goal, 20);
    EXPECT_EQ(PoisonChallenge().poison_goal, 100);
    EXPECT_TRUE(TokenLimitChallenge().max_tokens.empty());
}

// Goals travel from the level record into the challenge by property name, so renaming a property
// breaks the link without a compile error; this test catches that for two levels.
TEST(ChallengeKinds, CampaignRecordsSetTheirGoals) {
    Levels levels;
    struct Row {
        LevelType level;
        const char* property;
        std::int64_t goal;
    } rows[] = {{LevelType::LEVEL_1, "crit_goal", 300}, {LevelType::LEVEL_7, "damage_taken_goal", 50}};
    for (const auto& r : rows) {
        auto c = LevelChallenge::create_from_record(levels.get_level(r.level));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->get(r.property).to_int(), r.goal);
    }
    // A level without a challenge in its record yields null, which callers must expect.
    EXPECT_FALSE(LevelChallenge::create_from_record(levels.get_level(LevelType::LEVEL_10)));
}

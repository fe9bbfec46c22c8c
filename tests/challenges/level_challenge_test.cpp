#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "engine/core/log.h"
#include "gameplay/challenges/big_crit_challenge.h"
#include "gameplay/challenges/coin_cannon_challenge.h"
#include "levels/level_config.h"
#include "utilities/string_utils.h"

using State = LevelChallenge::State;
using Type = LevelChallenge::ChallengeType;

TEST(LevelChallengeTypes, EveryTypeButNoChallengeMakesItsKind) {
    struct Row {
        Type type;
        const char* name;
        const char* kind;
    } rows[] = {
        {Type::BIG_CRIT, "BIG_CRIT", "BigCritChallenge"},
        {Type::COIN_CANNON, "COIN_CANNON", "CoinCannonChallenge"},
        {Type::GOLD_HOARDER, "GOLD_HOARDER", "GoldHoarderChallenge"},
        {Type::BURN, "BURN", "BurnChallenge"},
        {Type::LIGHTNING_JUMPS, "LIGHTNING_JUMPS", "LightningJumpsChallenge"},
        {Type::POISON, "POISON", "PoisonChallenge"},
        {Type::TOKEN_LIMIT, "TOKEN_LIMIT", "TokenLimitChallenge"},
        {Type::CORE_DAMAGE, "CORE_DAMAGE", "CoreDamageTakenChallenge"},
        {Type::CHARGE, "CHARGE", "ChargeChallenge"},
        {Type::EXPLOSION, "EXPLOSION", "ExplosionChallenge"},
    };
    // Type to name and name to type are both checked, so a row passes only if the two lookups
    // agree. The description key is the type's name behind a fixed prefix, which ties the names to
    // the translation keys: renaming a type also renames its text.
    for (const auto& r : rows) {
        auto c = LevelChallenge::create(r.type);
        ASSERT_TRUE(c) << r.name;
        EXPECT_EQ(c->get_challenge_type(), r.type);
        EXPECT_TRUE(c->is_class(r.kind)) << r.name;
        EXPECT_TRUE(c->is_class("LevelChallenge"));
        EXPECT_EQ(LevelChallenge::challenge_type_name(r.type), r.name);
        EXPECT_EQ(LevelChallenge::challenge_type_from_name(r.name), r.type);
        EXPECT_EQ(LevelChallenge::get_tooltip_description_key(r.type), std::string("CHALLENGE_DESCRIPTION_") + r.name);
        EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_NOT_STARTED);
    }
    EXPECT_FALSE(LevelChallenge::create(Type::NO_CHALLENGE));
    // Matches the ten rows above. A type added to the registry fails here until it gets a row of
    // its own.
    EXPECT_EQ(LevelChallenge::challenge_types().size(), 10u);
    EXPECT_FALSE(LevelChallenge::challenge_types().count(Type::NO_CHALLENGE));
    // Names must match in full; one extra letter gives no type rather than the nearest one.
    EXPECT_FALSE(LevelChallenge::challenge_type_from_name("BIG_CRITS"));
}

TEST(LevelChallengeTypes, RecordNamesTheKindAndSetsItsGoals) {
    LevelConfig record;
    EXPECT_FALSE(LevelChallenge::create_from_record(record));  // no challenge key
    record.challenge = "NO_CHALLENGE";
    EXPECT_FALSE(LevelChallenge::create_from_record(record));

    record.challenge = "BIG_CRIT";
    auto silent = LevelChallenge::create_from_record(record);
    ASSERT_TRUE(silent);
    // The cast is unchecked, so it relies on BIG_CRIT really making a BigCritChallenge.
    EXPECT_EQ(static_cast<BigCritChallenge*>(silent.get())->crit_goal, 100);  // the kind's default stays

    engine::LogCapture capture;
    // Props are matched by key, one at a time: 5 goes nowhere and 300 still lands, so an unknown
    // key does not stop the ones after it.
    record.challenge_props = {{"crit_gaol", PropValue{std::int64_t{5}}}, {"crit_goal", PropValue{std::int64_t{300}}}};
    auto set = LevelChallenge::create_from_record(record);
    EXPECT_EQ(static_cast<BigCritChallenge*>(set.get())->crit_goal, 300);
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);  // the misspelt key changes nothing, quietly

    // A prop of the wrong type is not converted: true leaves the goal at 100 instead of turning it
    // into 1.
    record.challenge_props = {{"crit_goal", PropValue{true}}};
    EXPECT_EQ(static_cast<BigCritChallenge*>(LevelChallenge::create_from_record(record).get())->crit_goal, 100);

    // An unknown kind gives no challenge, and the log carries the name so that the faulty record
    // can be found.
    record.challenge = "GIANT_CRIT";
    EXPECT_FALSE(LevelChallenge::create_from_record(record));
    EXPECT_TRUE(capture.contains("GIANT_CRIT"));
}

TEST(LevelChallengeTypes, DescriptionFillsThePlaceholdersAsWritten) {
    auto previous = StringUtils::set_translator([](std::string_view key) -> std::string {
        if (key == "CHALLENGE_DESCRIPTION_BIG_CRIT") return "Hit {crit_goal} once ({crit_goal}!) {other}";
        return std::string(key);
    });
    LevelChallenge::Props props = {{"crit_goal", PropValue{std::int64_t{25000}}}};
    // Both uses of the same placeholder are filled, the number is written without separators, and
    // {other} stays as it is because no prop has that name.
    EXPECT_EQ(LevelChallenge::get_description(Type::BIG_CRIT, props), "Hit 25000 once (25000!) {other}");
    EXPECT_EQ(LevelChallenge::get_description(Type::BIG_CRIT, {}), "Hit {crit_goal} once ({crit_goal}!) {other}");
    EXPECT_EQ(LevelChallenge::get_description(Type::BURN, props), "CHALLENGE_DESCRIPTION_BURN");
    StringUtils::set_translator(previous);
}

TEST_F(ChallengeFixture, StatePathOfAWonLevel) {
    auto* c = add_new<BigCritChallenge>();
    // Entering the level already announces the first state, before anything is started.
    EXPECT_EQ(states, std::vector<State>{State::CHALLENGE_NOT_STARTED});
    c->start();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_IN_PROGRESS);
    int completed = 0, failed = 0;
    c->challenge_completed.connect([&] { ++completed; });
    c->challenge_failed.connect([&] { ++failed; });

    // Cleared so that the counts below cover only the two calls that follow.
    progress_updates = 0;
    c->set_completed_if_level_completed();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    EXPECT_EQ(progress_updates, 1);
    c->set_completed_if_level_completed();  // only from IN_PROGRESS
    EXPECT_EQ(progress_updates, 1);

    // Written straight to the field, past the kind's default goal of 100, so no hit is involved.
    c->biggest_hit = 500;
    complete_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED);
    EXPECT_TRUE(c->completed());
    EXPECT_EQ(completed, 1);
    c->fail_challenge();  // final
    fail_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED);
    EXPECT_EQ(failed, 0);
    // The full list also shows that the refused calls announced nothing: the second
    // set_completed_if_level_completed, fail_challenge and the lost level left no entry.
    EXPECT_EQ(states, (std::vector<State>{State::CHALLENGE_NOT_STARTED, State::CHALLENGE_IN_PROGRESS,
                                          State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED, State::CHALLENGE_COMPLETED}));
}

TEST_F(ChallengeFixture, FailedIsFinalAndEveryAssignmentIsAnnounced) {
    auto* c = add_new<CoinCannonChallenge>();
    c->start();
    // Assigning the state it already has still announces it: one entry from joining the level, one
    // from start and two from these calls make four. A listener must therefore cope with repeats.
    c->set_in_progress();
    c->set_in_progress();
    EXPECT_EQ(states.size(), 4u);  // NOT_STARTED, then IN_PROGRESS three times
    fail_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);
    c->complete_challenge();
    complete_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);
    EXPECT_FALSE(c->completed());
}

// Reaching the goal is provisional. The hit of 1000 passes the goal, but the result still hangs on
// the level, and a loss turns it into a failure.
TEST_F(ChallengeFixture, GoalMetThenLevelLostFails) {
    auto* c = add_new<BigCritChallenge>();
    c->start();
    hit(1000);
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED);
    fail_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);
}

TEST_F(ChallengeFixture, LevelLostBeforeTheFirstWaveLeavesItNotStarted) {
    auto* c = add_new<BigCritChallenge>();
    hit(1000);  // followed, but no state change before the start
    EXPECT_EQ(c->biggest_hit, 1000);
    // Neither end of the level moves a challenge that was never started, although its hit was
    // recorded.
    fail_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_NOT_STARTED);
    complete_level();
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_NOT_STARTED);
}

TEST_F(ChallengeFixture, AlreadyCompletedIsNeverPlayedAgain) {
    for (bool won : {true, false}) {
        auto* c = add_new<CoinCannonChallenge>();
        c->set_already_completed();
        EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_ALREADY_COMPLETED);
        hit(10, true);
        if (won) complete_level();
        else fail_level();
        EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_ALREADY_COMPLETED);
        // An earlier completion does not count as one of this run, even when the level is won.
        EXPECT_FALSE(c->completed());
        level->remove_child(c);  // freed here
    }
}

TEST_F(ChallengeFixture, AFreedChallengeHearsNothing) {
    // Other listeners may already be on the shared signal, so the test compares with this count
    // instead of zero.
    const int before = ChallengeEvents::static_signals.level_complete.listener_count();
    auto* c = add_new<BigCritChallenge>();
    c->start();
    EXPECT_EQ(ChallengeEvents::static_signals.level_complete.listener_count(), before + 1);
    // The node is only queued here; its connections are gone once the flush has freed it.
    c->queue_free();
    tree.flush();
    EXPECT_EQ(ChallengeEvents::static_signals.level_complete.listener_count(), before);
    EXPECT_EQ(ChallengeEvents::static_signals.hit_applied.listener_count(), 0);
    // A connection left behind would call into the freed challenge here.
    hit(1e6);
    complete_level();
}

namespace {
// A kind that follows any signal it is handed, for the kept connections.
class WatchingChallenge : public LevelChallenge {
public:
    WatchingChallenge() : LevelChallenge(Type::BIG_CRIT) {}
    // The callback captures this, so it must not outlive the challenge. Connecting through listen
    // ties it to the challenge, which drops it when freed.
    engine::Connection watch(engine::Signal<int>& signal) {
        return listen(signal, [this](int v) { heard += v; });
    }
    void unwatch(engine::Connection connection) { stop_listening(connection); }
    int heard = 0;
};

struct Speaker : engine::Object {
    engine::Signal<int> spoke;
};
} // namespace

TEST_F(ChallengeFixture, KeptConnectionsGoQuietWhenTheirSignalDiesFirst) {
    auto* c = add_new<WatchingChallenge>();
    // Connections the challenge made for itself may be in this count, so later checks are relative
    // to it.
    const size_t kept_before = c->connection_count();
    auto speaker = std::make_unique<Speaker>();
    const engine::Connection first = c->watch(speaker->spoke);
    c->watch(speaker->spoke);
    speaker->spoke.emit(2);
    // Two connections on one signal are two separate listeners: each adds 2, giving 4.
    EXPECT_EQ(c->heard, 4);
    EXPECT_EQ(c->connection_count(), kept_before + 2);

    speaker.reset();  // the signal goes before the challenge
    // Both entries drop out without an unwatch call, because their signal no longer exists.
    EXPECT_EQ(c->connection_count(), kept_before);
    c->unwatch(first);  // nothing left to disconnect, and nothing freed is touched

    // The challenge freed first: its kept slot goes at once.
    auto lasting = std::make_unique<Speaker>();
    c->watch(lasting->spoke);
    EXPECT_EQ(lasting->spoke.stored_slot_count(), 1u);
    level->remove_child(c);  // freed here, with a kept connection to a dead signal
    EXPECT_EQ(lasting->spoke.stored_slot_count(), 0u);
    // Must reach nobody, as the only listener was the freed challenge.
    lasting->spoke.emit(1);
}

TEST_F(ChallengeFixture, StopListeningDropsOnlyThatConnection) {
    auto* c = add_new<WatchingChallenge>();
    Speaker speaker;
    const engine::Connection one = c->watch(speaker.spoke);
    c->watch(speaker.spoke);
    c->watch(speaker.spoke);
    c->unwatch(one);
    speaker.spoke.emit(1);
    // Of three equal connections one was dropped, so a single emit of 1 is heard twice.
    EXPECT_EQ(c->heard, 2);
    EXPECT_EQ(speaker.spoke.stored_slot_count(), 2u);
    c->start();
    fail_level();  // the level's end is still heard
    EXPECT_EQ(c->get_challenge_state(), State::CHALLENGE_FAILED);
}

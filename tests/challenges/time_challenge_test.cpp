/*
 * Runs a TimeChallenge in a real scene tree and checks its two separate states, the clock and the
 * outcome. Time advances by ticks, 60 to a second, while the level's end arrives through the
 * shared static signals. The fixture writes the changes of both states into one list, so tests can
 * check their order across the two signals. A challenge must be started before its clock runs, and
 * a test that makes several removes each one before making the next, since all of them hear the
 * same level id.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_tree.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/time_challenge.h"
#include "levels/level_config.h"

using Time = TimeChallenge::TimeChallengeTimeState;
using Outcome = TimeChallenge::TimeChallengeCompletionState;

class TimeChallengeTest : public ::testing::Test {
protected:
    // Sets up the record and connects the listeners before add_child, because entering the level
    // announces both states at once; connected later, the list would miss them. The returned
    // pointer is not owning: the level frees the challenge.
    TimeChallenge* make(double limit, bool already_completed = false) {
        auto owned = std::make_unique<TimeChallenge>();
        TimeChallenge* t = owned.get();
        LevelConfig record;
        record.time_challenge_duration = limit;
        t->setup(level->get_instance_id(), record);
        t->time_challenge_time_state_changed.connect([this](Time s) { events.push_back(static_cast<int>(s)); });
        t->time_challenge_completion_state_changed.connect(
            [this](Outcome s) { events.push_back(100 + static_cast<int>(s)); });
        level->add_child(std::move(owned));
        if (already_completed) t->set_already_completed();
        return t;
    }
    void pre_complete() { ChallengeEvents::static_signals.level_pre_complete.emit(level->get_instance_id()); }
    void complete() { ChallengeEvents::static_signals.level_complete.emit(level->get_instance_id()); }
    void fail() { ChallengeEvents::static_signals.level_fail.emit(level->get_instance_id()); }
    /// The level's end of a won run: the clock stops, then the level completes.
    void win() {
        pre_complete();
        complete();
    }

    engine::SceneTree tree;
    // Made from the tree, so it must stay declared after it: members are initialised in order of
    // declaration.
    engine::Node* level = tree.get_root()->make_child<engine::Node>("Level");
    std::vector<int> events;  // clock states as 0..2, outcomes as 100..103
};

TEST_F(TimeChallengeTest, EnteringAnnouncesBothStatesAndTheClockWaitsForTheFirstWave) {
    TimeChallenge* t = make(35);
    EXPECT_EQ(events, (std::vector<int>{100, 0}));
    // About 83 seconds, well past the limit of 35, yet nothing is counted before start.
    tree.run_ticks(5000);
    EXPECT_FALSE(t->has_started());
    EXPECT_EQ(t->get_time_elapsed(), 0.0);
    EXPECT_EQ(t->get_formatted_time_elapsed(), "0 / 35s");
    EXPECT_DOUBLE_EQ(t->time_challenge_duration(), 35.0);
}

TEST_F(TimeChallengeTest, ALimitOf35SecondsFailsExactlyAt36) {
    // Whole seconds are compared with the limit. At 2159 ticks 35.98 seconds have passed, which is
    // more than 35.5, but they count as 35 and do not fail. Tick 2160 makes 36 and fails both
    // limits. The text shows 35.5 as 35.
    for (double limit : {35.0, 35.5}) {
        TimeChallenge* t = make(limit);
        t->start();
        tree.run_ticks(2159);
        EXPECT_EQ(t->get_ticks_elapsed(), 2159);
        EXPECT_EQ(t->get_completion_state(), Outcome::TIME_CHALLENGE_NOT_COMPLETED) << limit;
        EXPECT_EQ(t->get_formatted_time_elapsed(), "35 / 35s");
        int failed = 0;
        t->time_challenge_failed.connect([&] { ++failed; });
        tree.run_ticks(1);
        EXPECT_EQ(t->get_completion_state(), Outcome::TIME_CHALLENGE_FAILED) << limit;
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(t->get_formatted_time_elapsed(), "36 / 35s");
        // The clock counts on past the limit until the level's end stops it.
        tree.run_ticks(60);
        // 2160 and 60 more ticks are 2220, or 37 seconds.
        EXPECT_EQ(t->get_formatted_time_elapsed(), "37 / 35s");
        EXPECT_EQ(t->get_time_state(), Time::IN_PROGRESS);
        win();
        EXPECT_EQ(t->get_time_state(), Time::STOPPED);
        EXPECT_EQ(t->get_completion_state(), Outcome::TIME_CHALLENGE_FAILED);
        EXPECT_FALSE(t->completed());
        // Still one: neither the extra second nor the level's end announces the failure again.
        EXPECT_EQ(failed, 1);
        // Removed so that the next round's win reaches only its own challenge.
        level->remove_child(t);
    }
}

TEST_F(TimeChallengeTest, StoppedJustBelowTheLimitCompletes) {
    TimeChallenge* t = make(35);
    t->start();
    tree.run_ticks(2159);
    int completed = 0;
    t->time_challenge_completed.connect([&] { ++completed; });
    // Drops the entries from joining and starting, leaving only those of the win.
    events.clear();
    win();
    EXPECT_EQ(t->get_completion_state(), Outcome::TIME_CHALLENGE_COMPLETED);
    EXPECT_TRUE(t->completed());
    EXPECT_EQ(completed, 1);
    // The first 2 comes from pre-complete; complete then announces the outcome 101 and assigns
    // STOPPED once more.
    EXPECT_EQ(events, (std::vector<int>{2, 101, 2}));  // stop, then outcome before the clock state
    tree.run_ticks(600);
    EXPECT_EQ(t->get_ticks_elapsed(), 2159);
    pre_complete();  // a repeated pre-complete only assigns STOPPED again
    EXPECT_EQ(t->get_time_state(), Time::STOPPED);
}

TEST_F(TimeChallengeTest, PauseStopsTheClock) {
    TimeChallenge* t = make(35);
    t->start();
    tree.run_ticks(600);
    tree.set_paused(true);
    tree.run_ticks(3000);
    EXPECT_EQ(t->get_ticks_elapsed(), 600);
    EXPECT_EQ(t->get_completion_state(), Outcome::TIME_CHALLENGE_NOT_COMPLETED);
    tree.set_paused(false);
    tree.run_ticks(60);
    // 600 ticks before the pause and 60 after it are 660, or 11 seconds; the 3000 paused ones are
    // not counted.
    EXPECT_EQ(t->get_formatted_time_elapsed(), "11 / 35s");
    // A faster game runs more steps per second of real time, never longer steps.
    tree.set_time_scale(5.0);
    // 0.1 seconds at five times the speed are 0.5 seconds of game time, so 30 ticks, which brings
    // 660 to 690.
    EXPECT_EQ(tree.advance(0.1), 30);
    EXPECT_EQ(t->get_ticks_elapsed(), 690);
}

TEST_F(TimeChallengeTest, AnEarlierCompletionIsStillTimed) {
    struct Case {
        int ticks;
        bool lost;
        Outcome outcome;
    } cases[] = {{2000, false, Outcome::TIME_CHALLENGE_COMPLETED},
                 {2160, false, Outcome::TIME_CHALLENGE_FAILED},
                 {600, true, Outcome::TIME_CHALLENGE_FAILED}};
    // 2000 ticks are 33.3 seconds and within the limit, 2160 are 36 and over it, and the last case
    // loses the level after 10 seconds. Unlike the other challenges, ALREADY_COMPLETED is not
    // final here: the new run replaces it, even with a failure.
    for (const auto& c : cases) {
        TimeChallenge* t = make(35, true);
        EXPECT_EQ(t->get_completion_state(), Outcome::TIME_CHALLENGE_ALREADY_COMPLETED);
        EXPECT_FALSE(t->completed());
        t->start();
        tree.run_ticks(c.ticks);
        if (c.lost) fail();
        else win();
        EXPECT_EQ(t->get_completion_state(), c.outcome) << c.ticks;
        EXPECT_EQ(t->get_time_state(), Time::STOPPED);
        level->remove_child(t);
    }
}

TEST_F(TimeChallengeTest, LosingTheLevel) {
    // Before the first wave: nothing changes.
    TimeChallenge* early = make(35);
    fail();
    EXPECT_EQ(early->get_time_state(), Time::NOT_STARTED);
    EXPECT_EQ(early->get_completion_state(), Outcome::TIME_CHALLENGE_NOT_COMPLETED);
    complete();  // a win without a started clock completes nothing
    EXPECT_EQ(early->get_completion_state(), Outcome::TIME_CHALLENGE_NOT_COMPLETED);
    level->remove_child(early);

    // While the clock runs: failed, then stopped, in that order.
    TimeChallenge* running = make(35);
    running->start();
    tree.run_ticks(120);
    events.clear();
    fail();
    // The reverse of a win, where the clock stops before the outcome is known.
    EXPECT_EQ(events, (std::vector<int>{103, 2}));
    EXPECT_EQ(running->get_completion_state(), Outcome::TIME_CHALLENGE_FAILED);
    level->remove_child(running);

    // After the limit was exceeded: the loss does not stop the failed clock; pause does.
    TimeChallenge* late = make(35);
    late->start();
    // Past tick 2160, so the outcome is already FAILED when the level is lost.
    tree.run_ticks(2200);
    fail();
    EXPECT_EQ(late->get_time_state(), Time::IN_PROGRESS);
    tree.run_ticks(10);
    EXPECT_EQ(late->get_ticks_elapsed(), 2210);
    tree.set_paused(true);
    tree.run_ticks(10);
    EXPECT_EQ(late->get_ticks_elapsed(), 2210);
}

TEST_F(TimeChallengeTest, AFreedTimeChallengeHearsNothing) {
    const int before = ChallengeEvents::static_signals.level_fail.listener_count();
    TimeChallenge* t = make(35);
    EXPECT_EQ(ChallengeEvents::static_signals.level_fail.listener_count(), before + 1);
    t->start();
    t->queue_free();
    tree.flush();
    EXPECT_EQ(ChallengeEvents::static_signals.level_fail.listener_count(), before);
    // With the listener gone, neither signal may reach the freed challenge.
    fail();
    complete();
}

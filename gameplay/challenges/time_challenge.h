#pragma once
// Finish a normal run within the level's time limit. The clock starts with the
// first wave, stops when the last wave is cleared, and runs only while the game
// world runs: it counts whole physics ticks, so pause stops it and a limit of
// 35 s fails exactly at 36.0 s.
//
// A child node of the level, destroyed with it. Two state machines: the clock
// and the outcome; every assignment of either is announced.

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

class LevelConfig;

class TimeChallenge : public engine::Node {
    ENGINE_CLASS(TimeChallenge, engine::Node)

public:
    enum class TimeChallengeTimeState { NOT_STARTED, IN_PROGRESS, STOPPED };
    enum class TimeChallengeCompletionState {
        TIME_CHALLENGE_NOT_COMPLETED,
        TIME_CHALLENGE_COMPLETED,
        TIME_CHALLENGE_ALREADY_COMPLETED,
        TIME_CHALLENGE_FAILED,
    };

    TimeChallenge();
    ~TimeChallenge() override;

    /// Keeps the level, reads the limit from its record and connects the level's end.
    void setup(engine::ObjectId level, const LevelConfig& record);
    /// The first wave started.
    void start();
    void stop();
    bool has_failed_challenge() const;
    void set_already_completed();
    void complete_time_challenge();
    void fail_time_challenge(bool stop_clock = false);

    TimeChallengeTimeState get_time_state() const { return time_state_; }
    TimeChallengeCompletionState get_completion_state() const { return completion_state_; }
    /// Seconds on the clock: 0 before the start.
    double get_time_elapsed() const;
    /// Whole physics ticks on the clock.
    std::int64_t get_ticks_elapsed() const { return ticks_elapsed_; }
    /// "12 / 35s": whole seconds of the time given (the clock by default) and of the limit.
    std::string get_formatted_time_elapsed() const { return get_formatted_time_elapsed(get_time_elapsed()); }
    std::string get_formatted_time_elapsed(double seconds) const;
    /// True when the outcome is TIME_CHALLENGE_COMPLETED (not an earlier run's).
    bool completed() const;
    bool has_started() const { return time_state_ != TimeChallengeTimeState::NOT_STARTED; }

    double time_challenge_duration() const { return duration_; }
    engine::ObjectId get_level() const { return level_; }

    engine::Signal<TimeChallengeCompletionState> time_challenge_completion_state_changed;
    engine::Signal<TimeChallengeTimeState> time_challenge_time_state_changed;
    engine::Signal<> time_challenge_completed;
    engine::Signal<> time_challenge_failed;

protected:
    void _enter_tree() override;
    void _physics_process(double delta) override;

private:
    void set_completion_state(TimeChallengeCompletionState state);
    void set_time_state(TimeChallengeTimeState state);
    void _on_level_complete(engine::ObjectId level);
    void _on_level_pre_complete(engine::ObjectId level);
    void _on_level_fail(engine::ObjectId level);

    TimeChallengeCompletionState completion_state_ = TimeChallengeCompletionState::TIME_CHALLENGE_NOT_COMPLETED;
    TimeChallengeTimeState time_state_ = TimeChallengeTimeState::NOT_STARTED;
    double duration_ = 0.0;
    std::int64_t ticks_elapsed_ = 0;
    engine::ObjectId level_ = engine::INVALID_OBJECT_ID;
    engine::Connection on_complete_, on_pre_complete_, on_fail_;
};

/*
 * Times a run in physics ticks and turns the result into a completed or failed outcome. `setup`
 * reads the limit and connects the level's end, `start` lets the ticks count, and the tick that
 * passes the limit records the failure at once. At the end, the pre-complete signal stops the
 * clock and the complete signal then decides the outcome from the frozen count.
 */
#include "gameplay/challenges/time_challenge.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/scene_tree.h"
#include "gameplay/challenges/challenge_events.h"
#include "levels/level_config.h"

ENGINE_REGISTER_CLASS(TimeChallenge)

namespace {
// Whole seconds of a non-negative time, without overflow on absurd values.
std::int64_t whole_seconds(double seconds) {
    // Written as a negated test so that NaN gives 0 too, along with zero and negative times.
    if (!(seconds > 0.0)) return 0;
    // Casting a double beyond the 64-bit range is undefined, so huge values stop here.
    if (seconds >= 9.0e18) return static_cast<std::int64_t>(9.0e18);
    return static_cast<std::int64_t>(std::floor(seconds));
}
} // namespace

TimeChallenge::TimeChallenge() : engine::Node("TimeChallenge") {}

// The slots capture `this` and the signals are class-wide, so they must be dropped before the node
// goes.
TimeChallenge::~TimeChallenge() {
    auto& s = ChallengeEvents::static_signals;
    s.level_complete.disconnect(on_complete_);
    s.level_pre_complete.disconnect(on_pre_complete_);
    s.level_fail.disconnect(on_fail_);
}

void TimeChallenge::_enter_tree() {
    set_completion_state(TimeChallengeCompletionState::TIME_CHALLENGE_NOT_COMPLETED);
    set_time_state(TimeChallengeTimeState::NOT_STARTED);
}

void TimeChallenge::setup(engine::ObjectId level, const LevelConfig& record) {
    level_ = level;
    duration_ = record.time_challenge_duration.value_or(0.0);
    // A repeated `setup` updates the level and the limit but must not connect the slots a second
    // time.
    if (on_complete_) return;
    auto& s = ChallengeEvents::static_signals;
    on_complete_ = s.level_complete.connect([this](engine::ObjectId l) { _on_level_complete(l); }, this);
    on_pre_complete_ = s.level_pre_complete.connect([this](engine::ObjectId l) { _on_level_pre_complete(l); }, this);
    on_fail_ = s.level_fail.connect([this](engine::ObjectId l) { _on_level_fail(l); }, this);
}

void TimeChallenge::_physics_process(double) {
    if (time_state_ != TimeChallengeTimeState::IN_PROGRESS) return;
    ++ticks_elapsed_;
    if (has_failed_challenge()) fail_time_challenge();
}

void TimeChallenge::start() {
    // The tick count is not reset here, so a start after a stop carries on from the old time.
    set_time_state(TimeChallengeTimeState::IN_PROGRESS);
    set_physics_process(true);
}

void TimeChallenge::stop() {
    set_time_state(TimeChallengeTimeState::STOPPED);
    set_physics_process(false);
}

bool TimeChallenge::has_failed_challenge() const {
    // Whole ticks against whole seconds: exact, so 35 s fails on tick 2160.
    return ticks_elapsed_ / engine::SceneTree::PHYSICS_TICKS_PER_SECOND > whole_seconds(duration_) &&
           time_state_ != TimeChallengeTimeState::NOT_STARTED;
}

void TimeChallenge::set_already_completed() {
    set_completion_state(TimeChallengeCompletionState::TIME_CHALLENGE_ALREADY_COMPLETED);
}

void TimeChallenge::complete_time_challenge() {
    // STOPPED has to be accepted, because the pre-complete signal stops the clock before the level
    // completes. A clock that was never started gives no completion.
    if (time_state_ != TimeChallengeTimeState::IN_PROGRESS && time_state_ != TimeChallengeTimeState::STOPPED) return;
    set_completion_state(TimeChallengeCompletionState::TIME_CHALLENGE_COMPLETED);
    set_time_state(TimeChallengeTimeState::STOPPED);
    set_physics_process(false);
    time_challenge_completed.emit();
}

void TimeChallenge::fail_time_challenge(bool stop_clock) {
    // After a failure on time the clock keeps running, so `_physics_process` calls this again on
    // each later tick; this line keeps the failure from being announced twice.
    if (completion_state_ == TimeChallengeCompletionState::TIME_CHALLENGE_FAILED) return;
    if (time_state_ != TimeChallengeTimeState::IN_PROGRESS) return;
    set_completion_state(TimeChallengeCompletionState::TIME_CHALLENGE_FAILED);
    if (stop_clock) stop();
    time_challenge_failed.emit();
}

void TimeChallenge::_on_level_pre_complete(engine::ObjectId) { stop(); }

void TimeChallenge::_on_level_complete(engine::ObjectId) {
    if (has_failed_challenge()) fail_time_challenge();
    else complete_time_challenge();
}

void TimeChallenge::_on_level_fail(engine::ObjectId) { fail_time_challenge(true); }

double TimeChallenge::get_time_elapsed() const {
    if (time_state_ == TimeChallengeTimeState::NOT_STARTED) return 0.0;
    return static_cast<double>(ticks_elapsed_) / engine::SceneTree::PHYSICS_TICKS_PER_SECOND;
}

std::string TimeChallenge::get_formatted_time_elapsed(double seconds) const {
    // Two numbers of up to 19 digits, the separators, the "s" and the final zero take at most 43
    // bytes.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld / %llds", static_cast<long long>(whole_seconds(seconds)),
                  static_cast<long long>(whole_seconds(duration_)));
    return buf;
}

bool TimeChallenge::completed() const {
    return completion_state_ == TimeChallengeCompletionState::TIME_CHALLENGE_COMPLETED;
}

void TimeChallenge::set_completion_state(TimeChallengeCompletionState state) {
    completion_state_ = state;
    time_challenge_completion_state_changed.emit(state);
}

void TimeChallenge::set_time_state(TimeChallengeTimeState state) {
    time_state_ = state;
    time_challenge_time_state_changed.emit(state);
}

/*
 * Judges the core's damage-taken total without storing it. The signal's total moves the challenge
 * to pending completion, while the progress text and the final verdict ask for the current total
 * through the shared query.
 */
#include "gameplay/challenges/core_damage_taken_challenge.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CoreDamageTakenChallenge)

void CoreDamageTakenChallenge::bind_properties(engine::ClassBuilder<CoreDamageTakenChallenge>& b) {
    b.property("damage_taken_goal", &CoreDamageTakenChallenge::damage_taken_goal);
}

CoreDamageTakenChallenge::CoreDamageTakenChallenge() : LevelChallenge(ChallengeType::CORE_DAMAGE) {}

std::optional<double> CoreDamageTakenChallenge::damage_taken_total() const {
    return ChallengeEvents::core_damage_taken_total();
}

void CoreDamageTakenChallenge::connect_listeners() {
    // Stays connected after the level's end: the core goes with the level.
    listen(ChallengeEvents::static_signals.core_damage_received, [this](double total) {
        announce_progress();
        // May run for every hit past the goal, even after the verdict, because the call acts only
        // on a challenge in progress.
        if (total >= static_cast<double>(damage_taken_goal)) set_completed_if_level_completed();
    });
}

void CoreDamageTakenChallenge::_on_level_complete(engine::ObjectId) {
    // With no core to read, the total counts as 0, which fails a positive goal.
    settle(damage_taken_total().value_or(0.0) >= static_cast<double>(damage_taken_goal));
}

std::optional<std::string> CoreDamageTakenChallenge::get_progress_string() const {
    auto total = damage_taken_total();
    return challenge_texts::plain_pair(total ? challenge_texts::rounded(*total) : 0, damage_taken_goal);
}

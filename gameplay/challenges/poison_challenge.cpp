/*
 * Keeps the largest poison stack count reported by a single event, in whole stacks, and settles
 * the challenge against the goal when the level completes.
 */
#include "gameplay/challenges/poison_challenge.h"

#include <cmath>

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(PoisonChallenge)

void PoisonChallenge::bind_properties(engine::ClassBuilder<PoisonChallenge>& b) {
    b.property("poison_goal", &PoisonChallenge::poison_goal);
}

PoisonChallenge::PoisonChallenge() : LevelChallenge(ChallengeType::POISON) {}

void PoisonChallenge::connect_listeners() {
    listener_ = listen(ChallengeEvents::static_signals.poison_applied, [this](double stacks) {
        // The upper bound keeps the cast below inside 64 bits, and a NaN fails the comparison.
        if (stacks > static_cast<double>(highest_stacks) && stacks < 9.0e18) {
            // Rounding down means 99.6 stacks count as 99 and miss a goal of 100.
            highest_stacks = static_cast<std::int64_t>(std::trunc(stacks));
            announce_progress();
        }
        if (highest_stacks >= poison_goal) set_completed_if_level_completed();
    });
}

void PoisonChallenge::_on_level_complete(engine::ObjectId) {
    stop_listening(listener_);
    settle(highest_stacks >= poison_goal);
}

std::optional<std::string> PoisonChallenge::get_progress_string() const {
    return challenge_texts::plain_pair(highest_stacks, poison_goal);
}

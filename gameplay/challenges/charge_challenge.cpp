/*
 * Sums the cooldown seconds announced for tower charges and settles the sum against the goal when
 * the level completes; meeting the goal before that only marks completion as pending.
 */
#include "gameplay/challenges/charge_challenge.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(ChargeChallenge)

void ChargeChallenge::bind_properties(engine::ClassBuilder<ChargeChallenge>& b) {
    b.property("charge_seconds_goal", &ChargeChallenge::charge_seconds_goal);
}

ChargeChallenge::ChargeChallenge() : LevelChallenge(ChallengeType::CHARGE) {}

void ChargeChallenge::connect_listeners() {
    listener_ = listen(ChallengeEvents::static_signals.tower_charged, [this](double seconds) {
        // The signal carries one charge's seconds, not a total, so 1.5 and then 2.0 make 3.5.
        charge_progress += seconds;
        if (charge_progress >= static_cast<double>(charge_seconds_goal)) set_completed_if_level_completed();
        announce_progress();
    });
}

void ChargeChallenge::_on_level_complete(engine::ObjectId) {
    stop_listening(listener_);
    settle(charge_progress >= static_cast<double>(charge_seconds_goal));
}

std::optional<std::string> ChargeChallenge::get_progress_string() const {
    return challenge_texts::plain_pair(challenge_texts::rounded(charge_progress), charge_seconds_goal);
}

/*
 * Works the other way round from a goal challenge: it is lost at the first damaging arrow tower
 * hit and completed if the level ends without one.
 */
#include "gameplay/challenges/coin_cannon_challenge.h"

#include "gameplay/challenges/challenge_events.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(CoinCannonChallenge)

void CoinCannonChallenge::bind_properties(engine::ClassBuilder<CoinCannonChallenge>&) {}

CoinCannonChallenge::CoinCannonChallenge() : LevelChallenge(ChallengeType::COIN_CANNON) {}

void CoinCannonChallenge::connect_listeners() {
    listener_ = listen(ChallengeEvents::static_signals.hit_applied, [this](const ChallengeHit& hit) {
        if (get_challenge_state() != State::CHALLENGE_IN_PROGRESS) return;
        // Written as a negated comparison so that a NaN amount is ignored too.
        if (!hit.has_source || !(hit.amount > 0.0) || !hit.from_arrow_tower) return;
        fail_challenge();
        stop_listening(listener_);
    });
}

void CoinCannonChallenge::_on_level_complete(engine::ObjectId) {
    stop_listening(listener_);
    // Has no effect after an earlier failure, since only an active challenge can complete.
    complete_challenge();
}

std::optional<std::string> CoinCannonChallenge::get_failed_string() const { return std::string("CHALLENGE_FAILED"); }

std::optional<std::string> CoinCannonChallenge::get_completed_string() const {
    return std::string("CHALLENGE_COMPLETED");
}

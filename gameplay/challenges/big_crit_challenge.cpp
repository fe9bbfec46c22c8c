/*
 * Keeps the largest hit amount announced on the shared hit signal and judges it against the goal
 * when the level completes. A big enough hit during play only marks completion as pending; the
 * verdict comes from the stored maximum, not from that state.
 */
#include "gameplay/challenges/big_crit_challenge.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(BigCritChallenge)

void BigCritChallenge::bind_properties(engine::ClassBuilder<BigCritChallenge>& b) {
    b.property("crit_goal", &BigCritChallenge::crit_goal);
}

BigCritChallenge::BigCritChallenge() : LevelChallenge(ChallengeType::BIG_CRIT) {}

void BigCritChallenge::connect_listeners() {
    listener_ = listen(ChallengeEvents::static_signals.hit_applied, [this](const ChallengeHit& hit) {
        bool changed = false;
        if (hit.amount > biggest_hit) {
            biggest_hit = hit.amount;
            changed = true;
        }
        // The state check keeps repeated goal-sized hits quiet: with a goal of 100, a hit of 120
        // and then one of 110 announce progress once.
        if (hit.amount >= static_cast<double>(crit_goal) && get_challenge_state() == State::CHALLENGE_IN_PROGRESS) {
            set_completed_if_level_completed();
            changed = true;
        }
        if (changed) announce_progress();
    });
}

void BigCritChallenge::_on_level_complete(engine::ObjectId) {
    stop_listening(listener_);
    settle(biggest_hit >= static_cast<double>(crit_goal));
}

std::optional<std::string> BigCritChallenge::get_progress_string() const {
    return challenge_texts::short_pair(challenge_texts::rounded(biggest_hit), crit_goal);
}

std::optional<std::string> BigCritChallenge::get_failed_string() const { return get_progress_string(); }

std::optional<engine::Color> BigCritChallenge::get_progress_color() const {
    // White while the win is still pending, tested first because the goal is already met then.
    if (get_challenge_state() == State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED) return engine::Color(1, 1, 1, 1);
    return biggest_hit >= static_cast<double>(crit_goal) ? ProjectColors::SUCCESS_FOREGROUND : ProjectColors::FOREGROUND;
}

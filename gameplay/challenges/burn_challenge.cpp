/*
 * Follows the burn total reported by the level's damage meter and settles the challenge from the
 * last total received when the level completes. Reaching the goal earlier only marks completion as
 * pending. One progress pair serves as the running, failed and completed text.
 */
#include "gameplay/challenges/burn_challenge.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(BurnChallenge)

void BurnChallenge::bind_properties(engine::ClassBuilder<BurnChallenge>& b) {
    b.property("burn_goal", &BurnChallenge::burn_goal);
}

BurnChallenge::BurnChallenge() : LevelChallenge(ChallengeType::BURN) {}

void BurnChallenge::connect_listeners() {
    listener_ = listen(ChallengeEvents::static_signals.damage_reported, [this](const DamageMeterReport& report) {
        if (report.report_type != DamageMeterReport::Type::BURN) return;
        // Assigned, not added, because a report carries the running total: 40 and then 70 leave
        // 70, not 110.
        current_burn = report.total_of_type;
        if (current_burn >= static_cast<double>(burn_goal)) set_completed_if_level_completed();
        announce_progress();
    });
}

void BurnChallenge::_on_level_complete(engine::ObjectId) {
    stop_listening(listener_);
    settle(current_burn >= static_cast<double>(burn_goal));
}

std::optional<std::string> BurnChallenge::get_progress_string() const {
    return challenge_texts::short_pair(challenge_texts::rounded(current_burn), burn_goal);
}

std::optional<std::string> BurnChallenge::get_failed_string() const { return get_progress_string(); }

std::optional<std::string> BurnChallenge::get_completed_string() const { return get_progress_string(); }

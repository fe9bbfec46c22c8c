/*
 * Turns the damage meter's explosion total into a whole number and compares that with the goal,
 * both on each report and when the level completes. The progress text uses the same stored number,
 * so text and verdict agree.
 */
#include "gameplay/challenges/explosion_challenge.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(ExplosionChallenge)

void ExplosionChallenge::bind_properties(engine::ClassBuilder<ExplosionChallenge>& b) {
    b.property("explosion_damage_goal", &ExplosionChallenge::explosion_damage_goal);
}

ExplosionChallenge::ExplosionChallenge() : LevelChallenge(ChallengeType::EXPLOSION) {}

void ExplosionChallenge::connect_listeners() {
    listener_ = listen(ChallengeEvents::static_signals.damage_reported, [this](const DamageMeterReport& report) {
        if (report.report_type != DamageMeterReport::Type::EXPLOSION) return;
        // The meter's total without its fraction.
        const double total = std::trunc(report.total_of_type);
        // Bounded before the cast, because converting a double outside the integer's range is
        // undefined. Totals from 9.0e18 up become 9.0e18, while negative and NaN totals become 0;
        // 99.9 was cut to 99 above and so misses a goal of 100.
        current_explosion_damage = total >= 9.0e18 ? static_cast<std::int64_t>(9.0e18)
                                                   : static_cast<std::int64_t>(total > 0.0 ? total : 0.0);
        if (current_explosion_damage >= explosion_damage_goal) set_completed_if_level_completed();
        announce_progress();
    });
}

void ExplosionChallenge::_on_level_complete(engine::ObjectId) {
    stop_listening(listener_);
    settle(current_explosion_damage >= explosion_damage_goal);
}

std::optional<std::string> ExplosionChallenge::get_progress_string() const {
    return challenge_texts::short_pair(current_explosion_damage, explosion_damage_goal);
}

std::optional<std::string> ExplosionChallenge::get_failed_string() const { return get_progress_string(); }

/*
 * Follows the applied lightning hits, keeps the highest jump number seen and, when the level
 * completes, settles the challenge by comparing that number with the goal.
 */
#include "gameplay/challenges/lightning_jumps_challenge.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LightningJumpsChallenge)

void LightningJumpsChallenge::bind_properties(engine::ClassBuilder<LightningJumpsChallenge>& b) {
    // Must match the key in the record's props: a name the kind lacks is ignored quietly, which
    // would leave the default of 20.
    b.property("lightning_jumps_goal", &LightningJumpsChallenge::lightning_jumps_goal);
}

LightningJumpsChallenge::LightningJumpsChallenge() : LevelChallenge(ChallengeType::LIGHTNING_JUMPS) {}

void LightningJumpsChallenge::connect_listeners() {
    listener_ = listen(ChallengeEvents::static_signals.hit_applied, [this](const ChallengeHit& hit) {
        if (!hit.has_source || !hit.lightning_tail || !hit.lightning_jump) return;
        const std::int64_t jump = *hit.lightning_jump;
        if (jump >= lightning_jumps_goal) set_completed_if_level_completed();
        // With hits at jumps 5, 3 and 20 the maximum goes 5, 5, 20, and progress is announced
        // twice.
        if (jump > max_lightning_jumps_so_far) {
            max_lightning_jumps_so_far = jump;
            announce_progress();
        }
    });
}

void LightningJumpsChallenge::_on_level_complete(engine::ObjectId) {
    // Hits that land after this point can no longer move the maximum.
    stop_listening(listener_);
    settle(max_lightning_jumps_so_far >= lightning_jumps_goal);
}

std::optional<std::string> LightningJumpsChallenge::get_progress_string() const {
    return challenge_texts::plain_pair(max_lightning_jumps_so_far, lightning_jumps_goal);
}

std::optional<std::string> LightningJumpsChallenge::get_failed_string() const { return get_progress_string(); }

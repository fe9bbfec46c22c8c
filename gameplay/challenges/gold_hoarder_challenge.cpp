/*
 * Moves between in progress and pending completion as gem announcements cross the goal, then
 * settles on a fresh wallet reading when the level completes. A missing wallet counts as 0 gems.
 */
#include "gameplay/challenges/gold_hoarder_challenge.h"

#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/challenge_texts.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(GoldHoarderChallenge)

void GoldHoarderChallenge::bind_properties(engine::ClassBuilder<GoldHoarderChallenge>& b) {
    b.property("gold_goal", &GoldHoarderChallenge::gold_goal);
}

GoldHoarderChallenge::GoldHoarderChallenge() : LevelChallenge(ChallengeType::GOLD_HOARDER) {}

std::optional<std::int64_t> GoldHoarderChallenge::gems() const {
    // Until the listeners are connected the wallet is not asked, so the progress text shows 0.
    if (!has_gem_stash_) return std::nullopt;
    return ChallengeEvents::current_gems();
}

void GoldHoarderChallenge::connect_listeners() {
    has_gem_stash_ = true;
    listener_ = listen(ChallengeEvents::static_signals.gems_changed, [this](std::int64_t value) {
        // With a goal of 1000, a change to 1200 makes completion pending and a later 800 takes it
        // back. The state check keeps a finished challenge from being reopened.
        if (value >= gold_goal) set_completed_if_level_completed();
        else if (get_challenge_state() == State::CHALLENGE_COMPLETED_IF_LEVEL_COMPLETED) set_in_progress();
        announce_progress();
    });
}

void GoldHoarderChallenge::_on_level_complete(engine::ObjectId) {
    stop_listening(listener_);
    // The wallet now, not its last (throttled) announcement.
    settle(gems().value_or(0) >= gold_goal);
}

std::optional<std::string> GoldHoarderChallenge::get_progress_string() const {
    return challenge_texts::plain_pair(gems().value_or(0), gold_goal);
}

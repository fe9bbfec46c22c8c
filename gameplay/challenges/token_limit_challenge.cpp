/*
 * Compares the tokens already spent with the limits when the first wave starts and again when the
 * level completes, following no events in between.
 */
#include "gameplay/challenges/token_limit_challenge.h"

#include "engine/core/log.h"
#include "gameplay/challenges/challenge_events.h"

ENGINE_REGISTER_CLASS(TokenLimitChallenge)

TokenLimitChallenge::TokenLimitChallenge() : LevelChallenge(ChallengeType::TOKEN_LIMIT) {}

bool TokenLimitChallenge::check_tokens(const TokenAmountList& limits) {
    if (limits.empty()) return true;
    if (!ChallengeEvents::queries.spent_tokens) {
        engine::log_warning("Token limits checked with no token wallet to ask; counting nothing as spent");
        return true;
    }
    // Reaching the limit is allowed: with a limit of 3, spending 3 passes and 4 fails.
    for (const auto& [kind, limit] : limits)
        if (ChallengeEvents::queries.spent_tokens(kind) > limit) return false;
    return true;
}

void TokenLimitChallenge::start() {
    // The base goes first so that a failure found below is the last word.
    LevelChallenge::start();
    if (!is_valid()) fail_challenge();
}

void TokenLimitChallenge::connect_listeners() {}

void TokenLimitChallenge::_on_level_complete(engine::ObjectId) {
    settle(is_valid());
}

std::optional<std::string> TokenLimitChallenge::get_failed_string() const { return std::string("CHALLENGE_FAILED"); }

std::optional<std::string> TokenLimitChallenge::get_completed_string() const {
    return std::string("CHALLENGE_COMPLETED");
}

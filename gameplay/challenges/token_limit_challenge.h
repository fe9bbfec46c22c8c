#pragma once
// Win with no more tokens spent of each kind than its limit. Tokens are spent
// only between runs, so the test holds for the whole run.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"
#include "levels/token_kind.h"

class TokenLimitChallenge : public LevelChallenge {
    ENGINE_CLASS(TokenLimitChallenge, LevelChallenge)

public:
    TokenLimitChallenge();

    /// Kind -> the most tokens of that kind that may have been spent; kinds absent are not limited.
    TokenAmountList max_tokens;

    /// True when, for every kind in `limits`, the tokens spent so far are within the limit.
    static bool check_tokens(const TokenAmountList& limits);
    bool is_valid() const { return check_tokens(max_tokens); }
    void start() override;

    std::optional<std::string> get_failed_string() const override;
    std::optional<std::string> get_completed_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;
};

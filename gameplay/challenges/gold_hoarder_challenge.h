#pragma once
// Hold at least the goal in gems when the level is won. The goal can be met
// and lost again during the run; only the wallet at the end decides.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class GoldHoarderChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(GoldHoarderChallenge, LevelChallenge)

public:
    GoldHoarderChallenge();

    std::int64_t gold_goal = 1000;

    /// The wallet's gems now; none until the challenge is in a level with a wallet.
    std::optional<std::int64_t> gems() const;

    std::optional<std::string> get_progress_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
    bool has_gem_stash_ = false;
};

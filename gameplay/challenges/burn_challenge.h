#pragma once
// Deal at least the goal in burn damage, as the level's damage meter totals it.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class BurnChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(BurnChallenge, LevelChallenge)

public:
    BurnChallenge();

    std::int64_t burn_goal = 100;
    double current_burn = 0.0;

    std::optional<std::string> get_progress_string() const override;
    std::optional<std::string> get_failed_string() const override;
    std::optional<std::string> get_completed_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
};

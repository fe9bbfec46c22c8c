#pragma once
// Remove at least the goal in seconds of tower cooldown by charging towers.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class ChargeChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(ChargeChallenge, LevelChallenge)

public:
    ChargeChallenge();

    std::int64_t charge_seconds_goal = 20;
    double charge_progress = 0.0;

    std::optional<std::string> get_progress_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
};

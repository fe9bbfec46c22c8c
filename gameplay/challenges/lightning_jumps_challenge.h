#pragma once
// Make one lightning bolt reach at least the goal's jump (jump 0 is the first target).

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class LightningJumpsChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(LightningJumpsChallenge, LevelChallenge)

public:
    LightningJumpsChallenge();

    std::int64_t lightning_jumps_goal = 20;
    std::int64_t max_lightning_jumps_so_far = 0;

    std::optional<std::string> get_progress_string() const override;
    std::optional<std::string> get_failed_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
};

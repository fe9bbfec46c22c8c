#pragma once
// Deal at least the goal in explosion damage, as the level's damage meter totals it.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class ExplosionChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(ExplosionChallenge, LevelChallenge)

public:
    ExplosionChallenge();

    std::int64_t explosion_damage_goal = 100;
    std::int64_t current_explosion_damage = 0;

    std::optional<std::string> get_progress_string() const override;
    std::optional<std::string> get_failed_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
};

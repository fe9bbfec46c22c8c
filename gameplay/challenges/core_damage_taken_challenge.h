#pragma once
// Let the core take at least the goal in damage over the level and still win
// (healing does not lower the total). Its listener stays until the level goes.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class CoreDamageTakenChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(CoreDamageTakenChallenge, LevelChallenge)

public:
    CoreDamageTakenChallenge();

    std::int64_t damage_taken_goal = 100;

    /// The core's damage-taken total; none while the level has no core.
    std::optional<double> damage_taken_total() const;

    std::optional<std::string> get_progress_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;
};

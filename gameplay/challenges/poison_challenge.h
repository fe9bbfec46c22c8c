#pragma once
// Stack poison on one enemy to at least the goal (diminished stacks; the stacks
// of different enemies never add up).

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class PoisonChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(PoisonChallenge, LevelChallenge)

public:
    PoisonChallenge();

    std::int64_t poison_goal = 100;
    std::int64_t highest_stacks = 0;

    std::optional<std::string> get_progress_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
};

#pragma once
// Deal one hit of at least the goal: every applied hit counts, on enemies and
// on the core, whatever its source.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class BigCritChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(BigCritChallenge, LevelChallenge)

public:
    BigCritChallenge();

    std::int64_t crit_goal = 100;
    double biggest_hit = 0.0;

    std::optional<std::string> get_progress_string() const override;
    std::optional<std::string> get_failed_string() const override;
    std::optional<engine::Color> get_progress_color() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
};

#pragma once
// Win without a single damaging hit from an arrow tower (projectiles count as
// the tower that fired them). Fails at once on such a hit.

#include <cstdint>

#include "gameplay/challenges/level_challenge.h"

class CoinCannonChallenge : public LevelChallenge {
    ENGINE_CLASS_WITH_PROPERTIES(CoinCannonChallenge, LevelChallenge)

public:
    CoinCannonChallenge();


    std::optional<std::string> get_failed_string() const override;
    std::optional<std::string> get_completed_string() const override;

protected:
    void connect_listeners() override;
    void _on_level_complete(engine::ObjectId level) override;

private:
    engine::Connection listener_;
};

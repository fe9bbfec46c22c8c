#pragma once
// The runner elite: a tougher runner.

#include "entities/enemy/runner.h"

class RunnerElite : public Runner {
    ENGINE_CLASS(RunnerElite, Runner)

public:
    using Scene = engine::PackedScene<RunnerElite>;
    void configure() override;
};

/*
 * Declares a runner with its own configuration and the inherited turning and swing.
 */
#pragma once
// The runner boss.

#include "entities/enemy/runner.h"

class RunnerBoss : public Runner {
    ENGINE_CLASS(RunnerBoss, Runner)

public:
    using Scene = engine::PackedScene<RunnerBoss>;
    void configure() override;
};

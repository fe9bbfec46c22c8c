/*
 * Sets the boss's type and stats first, so that Runner::configure keeps them.
 */
#include "entities/enemy/runner_boss.h"

ENGINE_REGISTER_CLASS(RunnerBoss)

void RunnerBoss::configure() {
    type = Enemies::Types::RUNNER_BOSS;
    movement_velocity = 165;
    core_damage = 99;
    base_explosive_chance = 0.0;
    Runner::configure();
}

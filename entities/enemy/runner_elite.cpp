/*
 * Keeps the plain runner's speed of 250 but raises core damage to 3.
 */
#include "entities/enemy/runner_elite.h"

ENGINE_REGISTER_CLASS(RunnerElite)

void RunnerElite::configure() {
    type = Enemies::Types::RUNNER_ELITE;
    movement_velocity = 250;
    core_damage = 3;
    base_explosive_chance = 0.0;
    Runner::configure();
}

/*
 * Fills in the boss's type, stats and shadow size before Leaper::configure runs the shared setup.
 */
#include "entities/enemy/leaper_boss.h"

ENGINE_REGISTER_CLASS(LeaperBoss)

void LeaperBoss::configure() {
    type = Enemies::Types::LEAPER_BOSS;
    core_damage = 99;
    base_explosive_chance = 0.0;
    shadow_size = 64.0f;
    kind_velocity_ = 115.0;
    Leaper::configure();
}

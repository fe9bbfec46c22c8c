/*
 * Sets the elite's type, damage and shadow before running the shared leaper configuration.
 */
#include "entities/enemy/leaper_elite.h"

ENGINE_REGISTER_CLASS(LeaperElite)

void LeaperElite::configure() {
    type = Enemies::Types::LEAPER_ELITE;
    core_damage = 1;
    base_explosive_chance = 0.0;
    shadow_size = 36.0f;
    Leaper::configure();
}

/*
 * Builds one family of walkers from a shared class, choosing speed, core damage and explosive
 * chance by `type`. The base configuration runs last, once those fields are set.
 */
#include "entities/enemy/grunt.h"

#include <numbers>

#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(Grunt)

std::unique_ptr<Grunt> Grunt::make(Enemies::Types kind) {
    auto grunt = std::make_unique<Grunt>();
    grunt->type = kind;
    grunt->build_scene();
    return grunt;
}

void Grunt::configure() {
    switch (type) {
    case Enemies::Types::GRUNT_BOSS:
        movement_velocity = 60;
        core_damage = 99;
        base_explosive_chance = 0.0;
        sway_wave_length = std::numbers::pi;
        sway_wave_amplitude = 4;
        break;
    case Enemies::Types::GRUNT_ELITE:
        movement_velocity = 100;
        core_damage = 3;
        base_explosive_chance = 0.0;
        break;
    // A type that is neither boss nor elite, BASE included, is rewritten to GRUNT.
    default: {
        type = Enemies::Types::GRUNT;
        movement_velocity = 100;
        core_damage = 1;
        const UpgradeValues& upgrades = upgrade_values();
        // The chance upgrade counts only once the first upgrade is above zero: 0.2 plus 0.1 gives
        // 0.3, otherwise 0.
        base_explosive_chance = upgrades.get_value(UpgradeId::EXPLOSIVE_GRUNTS) > 0.0
                                    ? upgrades.get_data_value(UpgradeId::EXPLOSIVE_GRUNTS, "base_chance", 0.2) +
                                          upgrades.get_value(UpgradeId::EXPLOSIVE_GRUNTS_CHANCE)
                                    : 0.0;
        break;
    }
    }
    Enemy::configure();
}

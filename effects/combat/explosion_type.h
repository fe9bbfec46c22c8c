/*
 * Pairs each kind of explosion with its spelling, usable in constant expressions.
 */
#pragma once
// The kinds of explosion; a hit's sub type carries the member's name.

#include <string_view>

enum class ExplosionType { NOT_SET, COMBUSTION, ELITE_HIT, BOSS_HIT, EXPLODING_ENEMY, BOSS_DEFEAT, FIRE_TOWER_BALL };

constexpr std::string_view explosion_type_name(ExplosionType type) {
    switch (type) {
    case ExplosionType::NOT_SET: return "NOT_SET";
    case ExplosionType::COMBUSTION: return "COMBUSTION";
    case ExplosionType::ELITE_HIT: return "ELITE_HIT";
    case ExplosionType::BOSS_HIT: return "BOSS_HIT";
    case ExplosionType::EXPLODING_ENEMY: return "EXPLODING_ENEMY";
    case ExplosionType::BOSS_DEFEAT: return "BOSS_DEFEAT";
    case ExplosionType::FIRE_TOWER_BALL: return "FIRE_TOWER_BALL";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. Leaving out a
    // default case lets compilers warn about an enumerator without a name.
    return "NOT_SET";
}

#pragma once
// OverkillChain: with the lightning tower's overkill upgrade, the damage of a
// hit beyond its victim's remaining health jumps on to the nearest other
// enemy as a lightning strike, which may chain further. The level runs one
// link for every hit it hears (after its damage meter counted the hit); a
// link applies its damage first, so the next link runs inside it, and the
// sounds and strikes of a chain play from the last link back to the first.

#include <functional>
#include <memory>

#include "engine/math/vec2.h"

namespace engine {
class Node;
}
class DamageEntity;
class LevelWorld;

class OverkillChain {
public:
    OverkillChain() = delete;

    /// Shows the strike between two enemies in place of the pooled lightning (tests install one).
    using StrikeShower = std::function<bool(engine::Node& level, engine::Node& from, engine::Node& to)>;
    static inline StrikeShower strike_shower;

    /// The lightning tower's base jump range (100 x (1 + LIGHTNING_TOWER_JUMP_RANGE)).
    static double get_base_jump_range();
    /// Whether the chain runs at all (LIGHTNING_TOWER_OVERKILL_DAMAGE bought).
    static bool is_enabled();

    /// One link for `hit` in `world`: an overkill hit goes on only with `retarget_chance`
    /// (drawn from `roll`, uniform in [0, 1)); the victim must be an enemy with damage to spare.
    static void apply_overkill_damage(LevelWorld& world, engine::Node& level, const std::shared_ptr<DamageEntity>& hit,
                                      double retarget_chance, const std::function<double()>& roll);
};

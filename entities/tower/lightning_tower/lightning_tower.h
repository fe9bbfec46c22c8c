#pragma once
// LightningTower: each shot is a discharge (LightningTowerBullet) that hits
// its target and jumps on from enemy to enemy, losing a share of the damage
// with each jump. The chain goes in spawn order, not by distance: from the
// enemy hit last it takes the next one spawned after it (wrapping round) that
// is within jump range and not hit yet. Its enchants extend the lightning
// chains; the tower registers no hooks of its own.

#include <array>

#include "entities/tower/tower.h"

class PolygonNode;

class LightningTower : public Tower {
    ENGINE_CLASS(LightningTower, Tower)

public:
    using Scene = engine::PackedScene<LightningTower>;

    /// Jumps per tower level.
    static inline int base_lightning_jumps = 1;
    static inline double base_jump_damage_reduction = 0.3;
    static constexpr float TRIANGLE_SIZE = 46.0f;
    static constexpr float GROW = 4.0f;
    /// Jump range before its upgrade.
    static constexpr double BASE_JUMP_RANGE = 100.0;

    LightningTower();
    /// The tower's parts plus the edge block under it, `EdgeShape`.
    void build_scene() override;

    /// LIGHTNING_TOWER_CHARGE_EXTRA_JUMPS is bought: active charge bonuses add jumps.
    bool add_charge_extra_jumps = false;

    void configure() override;
    /// One discharge at the best target, or a retry.
    void shoot() override;
    bool upgrade() override;
    void add_enchant_indicator() override;
    /// The base block, then LIGHTNING_JUMPS and LIGHTNING_JUMP_RANGE.
    StatsBlock get_stats(int level_offset = 0) override;
    std::array<engine::Vec2, 2> get_occluder_points() const override;

    int get_lightning_jumps() { return get_lightning_jumps(level); }
    /// base jumps × level + the jump upgrades (+ active charge bonuses with the charge upgrade),
    /// through the LIGHTNING_JUMPS chain.
    int get_lightning_jumps(int for_level);
    double get_lightning_jump_damage_multiplier() { return get_lightning_jump_damage_multiplier(level); }
    /// 1 − 0.3 + LIGHTNING_TOWER_JUMP_DAMAGE_REDUCTION, through its chain.
    double get_lightning_jump_damage_multiplier(int for_level);
    double get_lightning_jump_range() { return get_lightning_jump_range(level); }
    double get_lightning_jump_range(int for_level);
    /// 100 × (1 + LIGHTNING_TOWER_JUMP_RANGE); the level's overkill jumps search this far too.
    static double get_base_jump_range();

    engine::Node2D* get_edge_shape() const;

private:
    engine::Handle<PolygonNode> edge_shape_;
    engine::Handle<Spring> edge_spring_;
};

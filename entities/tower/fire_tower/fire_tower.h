#pragma once
// FireTower: no direct damage. Each shot sets every enemy within 100 units of
// its target burning (the burning status ticks the value the tower puts in)
// and shows a flame. With the LIGHT enchant it throws a fireball down one of
// four straight lanes instead. Every burn it makes is announced first by
// before_apply_burn, so enchants can reshape it, then by hit_enemy, and only
// then applied.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "entities/tower/tower.h"

class PolygonNode;
class StatusEntity;

class FireTower : public Tower {
    ENGINE_CLASS(FireTower, Tower)

public:
    using Scene = engine::PackedScene<FireTower>;

    static constexpr float BURN_AREA_RADIUS = 100.0f;
    static constexpr int BURN_AREA_MAX_RESULTS = 32;
    /// The hexagon's radius and how far its outline is grown.
    static constexpr float RADIUS = 30.0f;
    static constexpr float GROW = 2.0f;
    /// Width of a fireball lane (one cell).
    static constexpr float LANE_WIDTH = 128.0f;
    /// A fireball's explosion deals this many times its burn.
    static constexpr double FIREBALL_EXPLOSION_FACTOR = 5.0;
    /// Seconds before a recoil springs back, unless a newer shot came.
    static constexpr double RECOIL_SECONDS = 0.5;

    FireTower();
    /// The tower's parts plus the two side blocks, `EdgeShapes`.
    void build_scene() override;

    /// A burn about to be applied: listeners may change it, its metadata included.
    engine::Signal<std::shared_ptr<StatusEntity>> before_apply_burn;

    /// 5 + BURN_DAMAGE_FIRE_TOWER, read when the tower is ready.
    double base_burn_damage = 5.0;
    double base_burn_damage_level_multiplier = 1.25;
    /// Counts shots, so an older recoil never undoes a newer one.
    int shoot_animation_nonce = 0;

    void configure() override;
    /// An area burn at the best target, or with LIGHT a fireball.
    void shoot() override;
    bool upgrade() override;
    void add_enchant_indicator() override;
    /// The base block, then BURN_DAMAGE and BURN_TICKS.
    StatsBlock get_stats(int level_offset = 0) override;
    std::array<engine::Vec2, 2> get_occluder_points() const override;

    /// The burn value at `for_level`, optionally after the burn upgrades' multiplier.
    double get_burn_damage(int for_level, bool with_multiplier = false);
    double get_burn_damage() { return get_burn_damage(level); }
    int get_burn_ticks(int for_level);
    int get_burn_ticks() { return get_burn_ticks(level); }
    /// Burns every enemy within BURN_AREA_RADIUS of the world point `position`; returns them.
    std::vector<engine::Handle<Enemy>> apply_burn_at(engine::Vec2 position);
    /// The LIGHT shot: a fireball down the lane of the highest-priority enemy, or a retry.
    void shoot_fireball();
    /// BURN_DAMAGE: burn × (1 + CHARGE_DAMAGE_BONUS × active charge bonuses).
    double charge_burn_damage_bonus_hook(double burn) const;

    engine::Node2D* get_edge_shapes() const { return edge_shapes_.get(); }

private:
    engine::Task<> recoil_back(int nonce);

    engine::Handle<engine::Node2D> edge_shapes_;
    std::array<engine::Handle<PolygonNode>, 2> edge_blocks_;
    engine::Handle<Spring> edge_spring_;
};

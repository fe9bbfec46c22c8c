#pragma once
// ArrowTower: the basic single-target tower. Each shot is a volley of one to
// three homing arrows (ArrowTowerBullet) at the best targets in range, 50 ms
// apart; each arrow carries its own roll, may poison its target and may drop
// a gem where it lands. Its numbers come from the arrow upgrades; the damage
// stops shrinking with level where the fire rate reaches its cap.

#include <array>
#include <vector>

#include "engine/core/task.h"
#include "entities/tower/tower.h"

class ArrowTower : public Tower {
    ENGINE_CLASS(ArrowTower, Tower)

public:
    using Scene = engine::PackedScene<ArrowTower>;

    /// Side and corner radius of the rounded-square outline.
    static constexpr float SIDE = 58.0f;
    static constexpr float CORNER_RADIUS = 12.0f;
    /// Levels tried for the fire-rate cap before giving up.
    static constexpr int MAX_CAP_LEVEL_SEARCH = 50;

    ArrowTower();

    /// Poison stacks per hit before hooks: ARROW_TOWER_POISON + ARROW_TOWER_MORE_POISON (read at ready).
    double poison_amount = 0.0;
    /// ARROW_TOWER_POISON is bought: every arrow tower poisons.
    bool is_poison_tower = false;
    /// The level at which the fire rate reaches MAX_FIRE_RATE, or −1 for no cap.
    int fire_rate_capped_level = -1;

    void configure() override;
    /// One volley: up to get_num_shots() arrows, the targets repeated in turn when fewer.
    void shoot() override;
    using Tower::get_damage_range;
    /// As the base, but at min(cap level, level) while levels lower the damage.
    std::array<int, 2> get_damage_range(int for_level) override;
    /// 1 when one of the levelled multicrit upgrades applies at this level, else 0 (never 2).
    int get_additional_multicrit_limit() const override;
    bool can_be_disabled() const override;
    /// The base block, with POISON_STACKS for poison towers.
    StatsBlock get_stats(int level_offset = 0) override;
    std::array<engine::Vec2, 2> get_occluder_points() const override;

    /// Arrows per volley, 1 to 3.
    int get_num_shots() const;
    double get_poison_stack_amount() { return get_poison_stack_amount(level); }
    /// poison_amount through the POISON_STACKS chain.
    double get_poison_stack_amount(int for_level);
    void update_fire_rate_capped_level();

    /// POISON_STACKS: + add_stacks of ARROW_TOWER_POISON_CHARGE_ADD_STACKS per active charge bonus.
    double charge_poison_stacks_hook(double stacks) const;
    /// CRIT_CHANCE: + ARROW_TOWER_UNHARMED_CRIT_CHANCE against an enemy exactly at full health.
    static double crit_chance_unharmed_enemies_hook(double chance, const Enemy* enemy);

private:
    engine::Task<> fire_volley(std::vector<engine::Handle<Enemy>> targets);
    void launch_arrow(Enemy& target, int index);
};

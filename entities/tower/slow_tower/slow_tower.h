#pragma once
// SlowTower: deals no damage. Each shot is a pulse that slows every enemy in
// range, the nearer ones first; two short follow-up passes (0.25 s and 0.4 s
// later) catch enemies that walked in just after. With SLOW_TOWER_CHARGE_BUFF
// the pulse also charges the towers around it. It takes no charge itself
// except the one its own wind enchant explicitly allows.

#include <vector>

#include "effects/circle_pulse.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "entities/tower/tower.h"

class SlowTower : public Tower {
    ENGINE_CLASS(SlowTower, Tower)

public:
    using Scene = engine::PackedScene<SlowTower>;

    static constexpr float RADIUS = 32.0f;
    /// Spread of the first pass's slows over the distance (seconds at the edge, nearly).
    static constexpr double FIRST_PASS_STAGGER = 0.25;
    static constexpr double SECOND_PASS_DELAY = 0.25;
    static constexpr double THIRD_PASS_DELAY = 0.15;
    /// Added to the range for the stagger's scale, so no slow waits the whole stagger.
    static constexpr double STAGGER_RANGE_MARGIN = 15.0;
    /// Spread of the charges over the distance to each tower.
    static constexpr double CHARGE_STAGGER = 0.25;

    SlowTower();
    /// The tower's parts plus the pulse ring, `CirclePulse`.
    void build_scene() override;

    /// 0.5 + SLOW_AMOUNT, and its level multiplier.
    double base_slow_amount = 0.5;
    double base_slow_amount_level_multiplier = 1.025;
    /// Seconds: 0.5 + SLOW_DURATION + SLOW_DURATION_2, and its level multiplier.
    double base_slow_duration = 0.5;
    double base_slow_duration_level_multiplier = 1.1;
    /// Seconds of charge given to each tower nearby (SLOW_TOWER_CHARGE_BUFF).
    double charge_amount = 0.0;
    bool charge_buff_active = false;

    /// Once per pulse, with the first pass's enemies (pending slows included).
    engine::Signal<std::vector<engine::Handle<Enemy>>> slowed_enemies;

    void configure() override;
    /// One pulse: a staggered first pass now, the other two scheduled.
    void shoot() override;
    bool upgrade() override;
    using Tower::charge;
    /// Ignored unless `allow_charge` (only the wind enchant allows it); then the base charge.
    void charge(double seconds, bool allow_charge) override;
    bool charges_by_default() const override { return false; }
    /// The base block without DAMAGE and CRIT_CHANCE, then SLOW_AMOUNT and SLOW_DURATION.
    StatsBlock get_stats(int level_offset = 0) override;
    std::array<engine::Vec2, 2> get_occluder_points() const override;

    /// Slows (or, with a stagger, schedules slows for) every enemy in range but `exclude_enemies`;
    /// returns them all.
    std::vector<engine::Handle<Enemy>> apply_slow_in_range(double stagger_time,
                                                          const std::vector<engine::Handle<Enemy>>& exclude_enemies);
    /// A slow of the present amount and duration on `enemy`; nothing when it is gone.
    void apply_slow(Enemy* enemy);
    /// Charges each tower in range, the nearer ones sooner.
    void charge_towers();
    double get_slow_amount() { return get_slow_amount(level); }
    double get_slow_amount(int for_level);
    double get_slow_duration() { return get_slow_duration(level); }
    double get_slow_duration(int for_level);
    /// The ring follows the present range (after an upgrade, or the light enchant's longer reach).
    void update_circle_pulse_radius();
    CirclePulse* get_circle_pulse() const { return circle_pulse_.get(); }

private:
    engine::Task<> later_passes(std::vector<engine::Handle<Enemy>> first);
    engine::Task<> slow_after(engine::Handle<Enemy> enemy, double seconds);
    engine::Task<> charge_after(engine::Handle<Tower> tower, double seconds);
    engine::Task<> recoil_after(double seconds);

    engine::Handle<CirclePulse> circle_pulse_;
};

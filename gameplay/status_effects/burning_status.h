#pragma once
// Burning: one object per burning enemy folds every burn into its first
// entry, deals the ticks, spreads to a neighbour, answers combustions, brings
// the frostfire slow and may blow the enemy up when it dies.
//
// Contents: class-wide values and helpers (usable without an object); the
// fields read from the upgrades when the object is made; the merge steps; the
// tick, spread and combustion; stats and removal.

#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "gameplay/health/health_component.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status_effects/status_effect.h"

class DamageEntity;
class StatusEntity;
class StatusHolder;

class BurningStatus : public StatusEffect {
    ENGINE_CLASS(BurningStatus, StatusEffect)

public:
    static inline double BURN_DAMAGE_VARIANCE = 0.2;
    static inline double EXPLOSION_DAMAGE_MULTIPLIER = 0.25;
    static inline double DEFAULT_TICK_RATE = 1.0;
    static inline int DEFAULT_TICKS = 3;
    static inline int COMBUST_TICKS = 5;
    static constexpr float SPREAD_RADIUS = 50.0f;
    static constexpr int MAX_BURN_STATUS_COUNT = 20;
    /// Frames of each flame animation.
    static constexpr int FLAME_FRAME_COUNT = 8;
    static constexpr double FADE_IN_SECONDS = 0.25;

    /// Makes the enemy status manager create this kind for burning records.
    static void register_kind();

    /// A burn value after the burn damage upgrades, with the two diminishing steps when `diminished`.
    static double get_multiplied_damage(double damage, bool diminished = true);
    static double get_damage_multiplier();
    /// Ticks a burn lasts: the base three plus the tick upgrades.
    static int get_max_ticks();
    /// The entry's remaining ticks, get_max_ticks() when it carries none.
    static double get_remaining_ticks(const StatusEntity& entry);
    static void increment_ticks_by(StatusEntity& on_status_entity, int num_ticks);
    /// The merged value of two burns: the larger plus `ratio` of the smaller.
    static double stacked_value(double a, double b, double ratio);
    static double get_crit_chance();

    BurningStatus();

    bool active = true;
    /// The frostfire slow this object applied, or null.
    std::shared_ptr<StatusEntity> slow_status;
    double stacking_ratio = 0.0;
    double total_damage_dealt = 0.0;
    double explosion_chance = 0.0;
    double accelerated_multiplier = 0.0;
    double tick_rate_multiplier = 1.0;
    double tick_rate = 1.0;
    double spread_chance = 0.0;
    bool is_runner = false;
    bool has_multicrit_combust_upgrade = false;

    /// One burn tick; false when the tick loop ends here.
    bool tick();
    /// Ticks per second now (faster on runners and fast enemies).
    double get_tick_rate() const;
    /// An immediate hit worth up to `for_ticks` ticks; consumes none.
    void combust(int for_ticks = COMBUST_TICKS);
    void remove() override;
    std::vector<StatsRow> get_stats() const override;
    bool shows_on_target() const override { return true; }

    // The merge steps, in this order for every burn entry.
    void update_slow_amount(const std::shared_ptr<StatusEntity>& entry);
    void update_stack(const std::shared_ptr<StatusEntity>& entry);
    void update_tick_rate(const std::shared_ptr<StatusEntity>& entry);
    void update_explosion_chance(const std::shared_ptr<StatusEntity>& entry);

    /// Looks: the flames' start frames and whether they show frostfire.
    int get_flame_frame(int flame) const { return flame_frames_[flame & 1]; }
    bool is_frostfire() const { return frostfire_; }
    float get_opacity() const { return opacity_; }

    void _draw(engine::Canvas& canvas) override;

protected:
    void setup() override;
    void _process(double delta) override;

private:
    void merge(const std::shared_ptr<StatusEntity>& entry);
    bool on_status_hook(const std::shared_ptr<StatusEntity>& entry);
    void on_receive_damage(const std::shared_ptr<DamageEntity>& hit);
    void on_target_died();
    void spread(const std::shared_ptr<StatusEntity>& highest);
    void start_flames(bool frostfire);
    engine::Task<> run_ticks();
    StatusHolder* target_holder() const;
    engine::Vec2 target_position() const;
    engine::Node* live_source() const;

    int flame_frames_[2] = {0, 0};
    bool frostfire_ = false;
    float opacity_ = 0.0f;
    StatusComponent::CallbackId status_hook_ = 0;
};

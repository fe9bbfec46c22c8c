#pragma once
// Shock: counts the shocks an enemy takes; at the threshold it discharges,
// which stuns the enemy and may make its burn combust. Each discharge raises
// the next threshold.

#include <functional>
#include <memory>
#include <vector>

#include "gameplay/status_effects/status_effect.h"

class ShockStatus : public StatusEffect {
    ENGINE_CLASS(ShockStatus, StatusEffect)

public:
    /// The stun a discharge applies.
    static constexpr double DISCHARGE_SLOW_AMOUNT = 0.99;

    /// Makes the enemy status manager create this kind for shock records.
    static void register_kind();
    /// The threshold after `num_discharges` discharges: 5, 10, 20, 35, 75, then doubling.
    static double discharge_threshold(int num_discharges);
    /// Shows a discharge under `target`'s sprite container (the target itself when it
    /// has none). register_combat_kinds() installs the discharge effect; nothing until then.
    using DischargeVisual = std::function<void(engine::Node& target)>;
    static void set_discharge_visual(DischargeVisual visual);

    ShockStatus();

    int num_discharges = 0;
    double discharge_shock_count = 5.0;
    double discharge_duration = 0.0;

    void increment_shock_count();
    void discharge();
    int get_shock_count() const { return shock_count_; }
    void set_shock_count(int count) { shock_count_ = count; }
    void reset_shock_count() { shock_count_ = 0; }
    double get_discharge_shock_count() const { return discharge_threshold(num_discharges); }
    std::vector<StatsRow> get_stats() const override;
    void remove() override;

protected:
    void setup() override;

private:
    void on_status_applied(const std::shared_ptr<StatusEntity>& entry);

    int shock_count_ = 0;
    engine::Connection applied_connection_;
};

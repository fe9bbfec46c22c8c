#pragma once
// Vulnerable: every hit is multiplied while at least one vulnerable record
// remains. Timed records share one timer at the longest duration applied
// since it last ran out, and leave together.

#include "gameplay/status_effects/status_effect.h"
#include "gameplay/health/health_component.h"
#include "gameplay/status/status_component.h"

class VulnerableStatus : public StatusEffect {
    ENGINE_CLASS(VulnerableStatus, StatusEffect)

public:
    static constexpr double BASE_DAMAGE_MULTIPLIER = 1.25;
    static constexpr double FADE_SECONDS = 0.15;

    VulnerableStatus();

    double get_damage_multiplier() const;
    std::vector<StatsRow> get_stats() const override;
    void remove() override;
    bool shows_on_target() const override { return true; }

    /// Seconds left on the shared removal timer; 0 when it is not running.
    double get_timer_left() const { return timer_left_; }
    float get_opacity() const { return opacity_; }

protected:
    void setup() override;
    void _physics_process(double delta) override;
    void _process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    bool on_status_hook(const std::shared_ptr<StatusEntity>& status);
    void on_timer_run_out();
    void on_status_removed(const std::shared_ptr<StatusEntity>& status);

    double timer_left_ = 0.0;
    float opacity_ = 0.0f;
    float opacity_target_ = 1.0f;
    HealthComponent::CallbackId damage_hook_ = 0;
    StatusComponent::CallbackId status_hook_ = 0;
};

#pragma once
// BossHealthBar: the bar of the level's boss, with its current and maximum
// health. What the bar follows lives with the level (its `boss_health_bar`
// record, which the rewards of a lost level read); this widget shows it: it
// appears when the level takes its boss, follows the health the level names
// (a shared pool of a slime, twin or centipede boss included), eases its
// strip and fades out once the health is gone. It never comes back in that
// level.

#include <string>

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/scene/camera.h"
#include "engine/widgets/control.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "gameplay/health/health_component.h"

class Level;
class Spring;
class Transition;

class BossHealthBar : public engine::Control {
    ENGINE_CLASS(BossHealthBar, engine::Control)

public:
    static constexpr engine::Vec2 BAR_SIZE{620, 38};
    static constexpr double FADE_SECONDS = 0.1;

    /// "1.2k / 3k": both rounded up first.
    static std::string health_text(double health, double max_health);

    BossHealthBar();

    /// Starts showing the level's boss record (the level calls through its signal).
    void follow(Level& level);

    /// Width of the middle strip at full health.
    float initial_bar_width = BAR_SIZE.x;

    /// The shadow caster in the bar's shape; its horizontal scale follows the shown value.
    engine::LightOccluder* get_occluder() const { return occluder_.get(); }
    engine::Label* get_health_label() const { return health_label_.get(); }
    engine::Panel* get_strip() const { return strip_.get(); }
    /// The shown ratio (the spring's value).
    double get_shown_ratio() const;
    double get_opacity() const;
    /// The health followed now, or null.
    HealthComponent* get_followed() const { return followed_.get(); }
    /// Portrait layout: the health text moves up and right.
    void set_portrait_styles();

protected:
    void _physics_process(double delta) override;

private:
    void on_level_changed();
    void on_health_changed(double new_health);

    engine::Handle<Level> level_;
    engine::Handle<HealthComponent> followed_;
    engine::ScopedConnection health_connection_;
    engine::Handle<engine::Panel> strip_;
    engine::Handle<engine::LightOccluder> occluder_;
    engine::Handle<engine::Label> health_label_;
    engine::Handle<Spring> ratio_spring_;
    engine::Handle<Transition> opacity_;
    double last_scale_ = 1.0;
    bool shown_ = false;
    bool faded_ = false;
};

#pragma once
// MobileAutoStartWaveIcon: on mobile, a small turning icon shown while a
// long press of the start-wave button has switched automatic wave starts on.

#include "engine/core/object.h"
#include "ui/hud/hud_icon.h"

class Transition;

class MobileAutoStartWaveIcon : public HudIcon {
    ENGINE_CLASS(MobileAutoStartWaveIcon, HudIcon)

public:
    static constexpr double TURN_PER_SECOND = 1.5707963267948966;  // a quarter turn
    static constexpr double SHOWN_OPACITY = 0.75;

    MobileAutoStartWaveIcon();

    /// Fades in and starts turning.
    void appear();
    /// Fades out; the turning stops once the icon is invisible.
    void disappear();
    bool is_turning() const { return turning_; }
    double get_opacity() const;

protected:
    void _physics_process(double delta) override;

private:
    engine::Handle<Transition> opacity_;
    bool turning_ = false;
};

/*
 * Fades a fast-forward icon in and out through one Transition, whose value is written into the
 * alpha of the icon's modulate. appear() raises the target and starts the turning at once, while
 * disappear() just lowers the target and leaves the stop to the transition's finished handler.
 */
#include "ui/hud/mobile_auto_start_wave_icon.h"

#include "effects/transition.h"

ENGINE_REGISTER_CLASS(MobileAutoStartWaveIcon)

MobileAutoStartWaveIcon::MobileAutoStartWaveIcon() : HudIcon(Shape::FAST_FORWARD, {56, 56}) {
    set_name("MobileAutoStartWaveIcon");
    set_pivot_offset({28, 28});
    engine::Handle<MobileAutoStartWaveIcon> self(this);
    TransitionOptions o;
    o.add_to = this;
    o.start = 0.0;
    o.target = 0.0;
    o.duration = 0.25;
    o.animated_callback = [self](const AnimatedValue& v) {
        if (auto* icon = self.get()) icon->set_modulate(engine::Color(1, 1, 1, float(v.as_number())));
    };
    opacity_ = engine::Handle<Transition>(Transition::create(o));
    opacity_->finished.connect(
        [this] {
            // A fade-in ends at 0.75 and must keep turning, so the stop depends on the opacity
            // having come to rest at 0.
            if (get_opacity() == 0.0) {
                turning_ = false;
                set_physics_process(false);
            }
        },
        this);
}

double MobileAutoStartWaveIcon::get_opacity() const { return opacity_ ? opacity_->get_value().as_number() : 0.0; }

void MobileAutoStartWaveIcon::appear() {
    if (Transition* t = opacity_.get()) t->set_target(SHOWN_OPACITY);
    turning_ = true;
    set_physics_process(true);
}

void MobileAutoStartWaveIcon::disappear() {
    if (Transition* t = opacity_.get()) t->set_target(0.0);
}

void MobileAutoStartWaveIcon::_physics_process(double delta) {
    if (turning_) set_rotation(get_rotation() + float(TURN_PER_SECOND * delta));
}

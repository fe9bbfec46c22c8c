/*
 * Shows a boss's health as a strip, a shadow and a text. follow subscribes to the level, and
 * on_level_changed reveals the bar and picks the health component to watch. Health changes set the
 * text at once but only the target of the ratio spring; each physics step sizes strip and shadow
 * from the spring and starts the fade at 0. shown_ and faded_ are set and not cleared again, so
 * each happens once per widget.
 */
#include "ui/hud/boss_health_bar.h"

#include <cmath>

#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "gameplay/health/health_component.h"
#include "gameplay/level/level.h"
#include "ui/hud/hud_bar_face.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(BossHealthBar)

std::string BossHealthBar::health_text(double health, double max_health) {
    // Rounding up keeps a boss with 0.2 health left from being shown at 0; it counts as 1.
    return StringUtils::format_number(std::ceil(health)) + " / " + StringUtils::format_number(std::ceil(max_health));
}

BossHealthBar::BossHealthBar() {
    set_name("BossHealthBar");
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size(BAR_SIZE);
    set_visible(false);
    const HudBarFace::Parts parts = HudBarFace::build(*this, BAR_SIZE, ProjectColors::FAIL_FOREGROUND, "HealthLabel");
    strip_ = engine::Handle<engine::Panel>(parts.strip);
    occluder_ = engine::Handle<engine::LightOccluder>(parts.occluder);
    health_label_ = engine::Handle<engine::Label>(parts.label);

    SpringOptions ratio;
    ratio.add_to = this;
    ratio.start = 1.0;
    ratio.target = 1.0;
    ratio.interpolate = false;
    ratio_spring_ = engine::Handle<Spring>(Spring::create(ratio));
    // The callback holds a handle instead of `this`, so a call after the bar is gone does nothing.
    engine::Handle<BossHealthBar> self(this);
    TransitionOptions fade;
    fade.add_to = this;
    fade.start = 1.0;
    fade.target = 1.0;
    fade.duration = FADE_SECONDS;
    fade.animated_callback = [self](const AnimatedValue& v) {
        if (BossHealthBar* b = self.get()) b->set_modulate(engine::Color(1, 1, 1, float(v.as_number())));
    };
    opacity_ = engine::Handle<Transition>(Transition::create(fade));
}

double BossHealthBar::get_shown_ratio() const { return ratio_spring_ ? ratio_spring_->get_value().as_number() : 1.0; }
double BossHealthBar::get_opacity() const { return opacity_ ? opacity_->get_value().as_number() : 1.0; }

void BossHealthBar::follow(Level& level) {
    level_ = engine::Handle<Level>(&level);
    level.boss_health_bar_changed.connect([this] { on_level_changed(); }, this);
    // The level may have taken its boss before this call, so the present record is applied without
    // waiting for a signal.
    on_level_changed();
}

void BossHealthBar::on_level_changed() {
    Level* level = level_.get();
    if (!level) return;
    const Level::BossBar& bar = level->boss_health_bar;
    if (bar.active && bar.enabled && !shown_) {
        shown_ = true;
        set_visible(true);
        set_physics_process(true);
    }
    HealthComponent* pool = bar.health_component.get();
    // The level's signal can come again with the same health; returning here keeps the existing
    // connection. A record without a health leaves the last one followed.
    if (!pool || followed_.refers_to(pool)) return;
    // A new health to follow: the old one is let go, the new one applies at once.
    health_connection_.disconnect();
    followed_ = engine::Handle<HealthComponent>(pool);
    health_connection_ = pool->health_changed.connect_scoped([this](double now, double) { on_health_changed(now); }, this);
    on_health_changed(pool->get_health());
}

void BossHealthBar::on_health_changed(double new_health) {
    HealthComponent* pool = followed_.get();
    if (!pool) return;
    health_label_->set_text(health_text(new_health, pool->max_health));
    // 150 of 600 health gives 0.25, a strip 155 wide out of 620. A maximum of 0 counts as empty.
    const double ratio = pool->max_health > 0 ? new_health / pool->max_health : 0.0;
    if (Spring* s = ratio_spring_.get()) s->set_target(ratio);
}

void BossHealthBar::_physics_process(double) {
    if (!shown_) return;
    const double v = get_shown_ratio();
    // A spring value below 0 is cut off, as a width cannot be negative. Until the bar has a height
    // of its own, BAR_SIZE's is used.
    strip_->set_size({float(initial_bar_width * std::max(0.0, v)), get_size().y > 0 ? get_size().y : BAR_SIZE.y});
    occluder_->set_scale({float(std::max(0.0, v)), 1.0f});
    // The spring settles exactly on 0 once the boss's health is gone.
    if (!faded_ && last_scale_ > 0.0 && v == 0.0) {
        faded_ = true;
        if (Transition* t = opacity_.get()) t->set_target(0.0);
    }
    // Stored last, because the fade test above compares this step with the one before.
    last_scale_ = v;
}

void BossHealthBar::set_portrait_styles() {
    // The shifts start from the current offsets, so each call moves the text a further 90 up and
    // 20 right. Opposite sides move alike, which keeps the label's size.
    health_label_->set_offset(SIDE_TOP, health_label_->get_offset(SIDE_TOP) - 90);
    health_label_->set_offset(SIDE_BOTTOM, health_label_->get_offset(SIDE_BOTTOM) - 90);
    health_label_->set_offset(SIDE_LEFT, health_label_->get_offset(SIDE_LEFT) + 20);
    health_label_->set_offset(SIDE_RIGHT, health_label_->get_offset(SIDE_RIGHT) + 20);
}

/*
 * Adds up the health of the level's waves when the bar appears, then adds each defeated enemy's
 * health to a running sum. The share of the two is eased and split: the percent label takes the
 * new value at once, while a spring moves towards it and each physics step copies the spring's
 * value to the strip and its shadow caster.
 */
#include "ui/hud/wave_progress_bar.h"

#include <algorithm>
#include <cmath>

#include "effects/spring.h"
#include "engine/core/log.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "entities/enemy/enemies.h"
#include "entities/enemy/enemy.h"
#include "gameplay/level/level.h"
#include "gameplay/level/spawn_manager.h"
#include "levels/levels.h"
#include "ui/hud/hud_bar_face.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(WaveProgressBar)

double WaveProgressBar::eased_share(double p) {
    p = std::clamp(p, 0.0, 1.0);
    // The exponent is about 2.86, so the bar runs ahead early: p = 0.5 gives 1 − 0.138 = 0.862,
    // shown as 86%. The clamp keeps the base from going negative, where pow would give NaN.
    return 1.0 - std::pow(1.0 - p, 1.0 / EASE_CURVE);
}

std::string WaveProgressBar::percent_text(double eased) {
    const double percent = eased * 100.0;
    int shown;
    // A share of 0.002 shows 1% and 0.996 shows 99%, so 0% and 100% appear only at eased shares of
    // exactly 0 and 1.
    if (percent < 1.0) shown = int(std::ceil(percent));
    else if (percent > 99.0) shown = int(std::floor(percent));
    else shown = int(std::round(percent));
    return std::to_string(shown) + "%";
}

double WaveProgressBar::compute_total_health(const Level& level) {
    Services* s = Services::current();
    Levels* levels = s ? s->find<Levels>() : nullptr;
    double total = 0.0;
    for (size_t w = 0; w < level.waves.size(); ++w) {
        // Of two equal waves the first one's place counts.
        size_t place = w;
        for (size_t earlier = 0; earlier < w; ++earlier)
            if (level.waves[earlier] == level.waves[w]) {
                // With waves A, B, A the third looks up its multiplier at place 0, not 2.
                place = earlier;
                break;
            }
        for (const SpawnEntry& entry : level.waves[w].entries) {
            double h = 0.0;
            const std::optional<std::int64_t> max_health = entry.props.max_health();
            const std::optional<double> props_multiplier = entry.props.health_multiplier();
            // A fixed max health is taken as it is, without a multiplier; 0 counts as not set.
            // Otherwise the entry's own multiplier wins over the level's, and 1.0 stands in when
            // there is no Levels service.
            if (max_health && *max_health != 0) {
                h = double(*max_health);
            } else {
                const double multiplier =
                    props_multiplier
                        ? *props_multiplier
                        : (levels ? levels->get_base_health_multiplier(level.level, int(place), level.mode) : 1.0);
                h = Enemies::get_base_max_health(entry.type) * multiplier;
            }
            if (entry.type == Enemies::Types::TWIN_BOSS) h *= 2.0;
            total += h * double(entry.count);
        }
    }
    return total;
}

WaveProgressBar::WaveProgressBar() {
    set_name("WaveProgressBar");
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size(BAR_SIZE);
    set_visible(false);
    const HudBarFace::Parts parts =
        HudBarFace::build(*this, BAR_SIZE, ProjectColors::HIGHLIGHTED_FOREGROUND, "PercentLabel", "0%");
    parts.strip->set_size({float(full_bar_width * MIN_SHOWN_SHARE), BAR_SIZE.y});
    strip_ = engine::Handle<engine::Panel>(parts.strip);
    occluder_ = engine::Handle<engine::LightOccluder>(parts.occluder);
    percent_ = engine::Handle<engine::Label>(parts.label);
    SpringOptions o;
    o.add_to = this;
    o.start = 0.0;
    o.target = 0.0;
    o.interpolate = false;
    progress_spring_ = engine::Handle<Spring>(Spring::create(o));
}

double WaveProgressBar::get_shown_share() const {
    return progress_spring_ ? progress_spring_->get_value().as_number() : 0.0;
}

void WaveProgressBar::appear() {
    if (active) return;
    active = true;
    set_visible(true);
    set_physics_process(true);
    Level* level = Level::get_active_level();
    total_health = level ? compute_total_health(*level) : 0.0;
    engine::log_info("Total health: " + std::to_string(total_health));
    // Without a level or spawn manager the bar shows but stays at 0%.
    if (SpawnManager* sm = level ? level->get_spawn_manager() : nullptr)
        defeated_connection_ = sm->enemy_defeated.connect_scoped([this](engine::ObjectId id) { on_enemy_defeated(id); }, this);
}

void WaveProgressBar::on_enemy_defeated(engine::ObjectId id) {
    auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id));
    if (!enemy) return;
    // Centipede parts and a slime boss's split pieces belong to a boss already counted.
    if (!Enemies::is_main_boss_part(*enemy)) return;
    // A slime boss counts if it has no main_boss_id or carries its own id there.
    if (enemy->type == Enemies::Types::SLIME_BOSS && enemy->main_boss_id && *enemy->main_boss_id != id) return;
    defeated_health += enemy->max_health;
    // A total of 0 keeps the share at 0 instead of dividing by zero; the clamp covers defeats that
    // add up to more than the total.
    const double p = total_health > 0.0 ? std::clamp(defeated_health / total_health, 0.0, 1.0) : 0.0;
    const double eased = eased_share(p);
    if (Spring* s = progress_spring_.get()) s->set_target(eased);
    percent_->set_text(percent_text(eased));
}

void WaveProgressBar::_physics_process(double) {
    if (!active) return;
    const double v = std::max(MIN_SHOWN_SHARE, get_shown_share());
    // Until the bar has a height of its own, the strip uses 34.
    strip_->set_size({float(full_bar_width * v), get_size().y > 0 ? get_size().y : BAR_SIZE.y});
    occluder_->set_scale({float(v), 1.0f});
}

void WaveProgressBar::set_portrait_styles() {
    percent_->set_horizontal_alignment(engine::HorizontalAlignment::LEFT);
    // Relative to the current offset, so each call shifts the text by another 120.
    percent_->set_offset(SIDE_LEFT, percent_->get_offset(SIDE_LEFT) + 120);
}

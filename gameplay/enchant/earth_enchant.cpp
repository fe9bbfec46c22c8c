/*
 * Chooses one set of stat hooks and signal listeners from the tower's type when the node becomes
 * ready. On an arrow tower a kill can call enrage, which raises a flag that the registered hooks
 * read, starts a colour blend and leaves a detached timer to undo both. Every flip of the flag is
 * followed by a stats refresh. Fire and slow towers send their poison through one helper that
 * builds an ordinary status entity.
 */
#include "gameplay/enchant/earth_enchant.h"

#include <cmath>

#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "effects/transition.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/tower.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/burning_status.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(EarthEnchant)

namespace {
using H = Tower::Hooks;
using SF = StringUtils::ValueFormat;
// Doubles as the "not captured yet" mark that apply_color_blend compares original_center_ with.
constexpr engine::Color WHITE{1, 1, 1, 1};

// The stack count travels as the status's effect_value. A null enemy, or one already queued for
// deletion, is skipped, so listeners can pass on what their signal gave them.
void poison(Enemy* enemy, Tower& source, double stacks) {
    if (!enemy || enemy->is_queued_for_deletion()) return;
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_POISONED;
    o.source = engine::Handle<engine::Node>(&source);
    o.target = engine::Handle<engine::Node>(enemy);
    o.effect_value = stacks;
    Status::apply_status(StatusEntity::create(o));
}
} // namespace

EarthEnchant::EarthEnchant() : Enchant("EarthEnchant") {}

void EarthEnchant::_ready() {
    Tower* t = tower.get();
    if (!t) return;
    switch (t->type) {
        case TowerType::ARROW:
            // Both hooks stay registered and test the flag on each call: with the default factor
            // 10 becomes 20 while enraged and stays 10 otherwise. That is why enraging needs no
            // registering or unregistering.
            t->register_hook(H::DAMAGE, [this](double v) { return is_enraged ? v * enrage_damage_increase : v; }, this);
            t->register_hook(H::FIRE_RATE, [this](double v) { return is_enraged ? v * enrage_fire_rate_increase : v; },
                             this);
            t->defeated_enemy.connect(
                [this](Enemy*) {
                    Tower* owner = tower.get();
                    // Nothing here tests is_enraged, so a kill during an enrage draws again and
                    // can prolong it.
                    if (owner && LevelInterface::rng_of(owner).randf() < enrage_chance) enrage();
                },
                this);
            break;
        case TowerType::LIGHTNING:
            t->register_hook(H::LIGHTNING_JUMP_DAMAGE_MULTIPLIER, [this](double v) { return v * jump_damage_increase; },
                             this);
            break;
        case TowerType::FIRE:
            t->hit_enemy.connect(
                [this](Enemy* enemy, std::shared_ptr<DamageEntity>, std::shared_ptr<StatusEntity> burn) {
                    Tower* owner = tower.get();
                    if (!owner || !burn) return;
                    // The burn is shared by pointer, so this mark is set on the same entity that
                    // the fire tower applies afterwards.
                    burn->metadata->set("poisonous", true);
                    // Rounded up so that a small positive burn still gives a stack: a multiplied
                    // damage of 30 gives 30 × 0.15 = 4.5, hence 5 stacks.
                    const double stacks =
                        std::ceil(BurningStatus::get_multiplied_damage(burn->effect_value, false) * poison_burn);
                    // Before the burn itself lands: the fire tower applies it after this signal.
                    poison(enemy, *owner, stacks);
                },
                this);
            break;
        case TowerType::SLOW:
            t->register_hook(H::SLOW_AMOUNT, [this](double v) { return v * slow_increase; }, this);
            t->hit_enemy.connect(
                [this](Enemy* enemy, std::shared_ptr<DamageEntity>, std::shared_ptr<StatusEntity>) {
                    if (Tower* owner = tower.get()) poison(enemy, *owner, poison_stacks);
                },
                this);
            break;
        case TowerType::BANK:
        case TowerType::BASE: break;
    }
}

// May be called while already enraged: the flag and blend target keep their values, and the new
// nonce takes over the ending.
void EarthEnchant::enrage() {
    is_enraged = true;
    // Created on the first enrage and reused while its handle is valid. Start and target are both
    // 0, so the blend begins only with set_target below. The callback holds a handle to the
    // enchant, not a bare pointer, and does nothing once the enchant is gone.
    if (!color_transition_) {
        TransitionOptions o;
        o.add_to = this;
        o.start = 0.0;
        o.target = 0.0;
        o.duration = 0.25;
        o.animated_callback = [self = engine::Handle<EarthEnchant>(this)](const AnimatedValue& v) {
            if (EarthEnchant* e = self.get()) e->apply_color_blend(v.as_number());
        };
        color_transition_ = engine::Handle<Transition>(Transition::create(o));
    }
    if (Transition* tr = color_transition_.get()) tr->set_target(1.0);
    // With the default 3 seconds and enrages at 0 s and 2 s, the first timer wakes at 3 s holding
    // 1 while the counter is 2, and stops; the second ends the enrage at 5 s.
    const int nonce = ++enrage_nonce;
    refresh_tower_stats();
    engine::detach(calm_down_later(nonce));
}

engine::Task<> EarthEnchant::calm_down_later(int nonce) {
    co_await engine::wait_seconds(enrage_duration);
    // A later enrage runs its own timer; this one leaves everything to it.
    if (nonce != enrage_nonce) co_return;
    // Cleared before the refresh, because the hooks read this flag when the stats are worked out
    // again.
    is_enraged = false;
    if (Transition* tr = color_transition_.get()) tr->set_target(0.0);
    refresh_tower_stats();
}

void EarthEnchant::apply_color_blend(double v) {
    Tower* t = tower.get();
    if (!t) return;
    PolygonNode* center = t->get_center_shape();
    LineNode* bottom = t->get_bottom_shape();
    // The tower's own colours must be captured before the first tint is painted, otherwise a
    // blended colour would be taken for the original. Waiting for v > 0 means that updates at 0
    // capture nothing.
    if (original_center_ == WHITE && v > 0.0) {
        if (center) original_center_ = center->get_color();
        if (bottom) original_bottom_ = bottom->get_default_color();
    }
    // Without a captured centre colour both shapes are left alone, which keeps the placeholder
    // white out of the blend.
    if (original_center_ == WHITE) return;
    const engine::Color enraged = ProjectColors::ENRAGED;
    const engine::Color enraged_bottom = ColorUtils::darkened_hue_shift(enraged);
    if (center) center->set_color(original_center_.lerp(enraged, float(v)));
    if (bottom) bottom->set_default_color(original_bottom_.lerp(enraged_bottom, float(v)));
}

// Factors are stored as multipliers but shown as increases, hence the − 1.0: 2.0 is passed on as
// 1.0 and 1.25 as 0.25. Chances and shares go in unchanged.
EnchantFormatData EarthEnchant::get_format_data() const {
    return {
        {"enrage_chance", {enrage_chance, SF::PERCENTAGE}},
        {"enrage_damage_increase", {enrage_damage_increase - 1.0, SF::PERCENTAGE}},
        {"enrage_fire_rate_increase", {enrage_fire_rate_increase - 1.0, SF::PERCENTAGE}},
        {"jump_damage_increase", {jump_damage_increase - 1.0, SF::PERCENTAGE}},
        {"slow_increase", {slow_increase - 1.0, SF::PERCENTAGE}},
        {"poison_burn", {poison_burn, SF::PERCENTAGE}},
        {"poison_stacks", {poison_stacks}},
    };
}

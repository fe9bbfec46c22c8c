#pragma once
// Core: what the player defends, one per level on the map's CORE cell. It
// holds the level's life: an enemy that reaches the end of its path enters
// the core, costs it the enemy's core damage and is removed; at 0 health the
// level is lost. Upgrades raise its health and give it answers: a paid heal
// in its option list, a burn pulse around it when an enemy arrives, a burn
// on the first enemy of every wave, a charge of every tower on an arrival,
// and a damage bonus on enemies that grows with the health it has lost.
// Hovering it shows its stats.
//
// A preview core (a map preview) is inert: no health, no list, no registration.

#include "effects/circle_pulse.h"
#include "effects/spring.h"
#include "engine/scene/pick_area.h"
#include "ui/floating_option_list/floating_option_list.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "gameplay/damage/damageable.h"
#include "gameplay/health/stats_block.h"

namespace engine {
class LightOccluder;
class PickArea;
class InputEvent;
}
class CirclePulse;
class DamageEntity;
class Enemy;
class FloatingOptionItem;
class FloatingOptionList;
class HealthComponent;
class PolygonNode;
class Spring;
class Transition;

class Core : public engine::Node2D, public Damageable {
    ENGINE_CLASS(Core, engine::Node2D)

public:
    using Scene = engine::PackedScene<Core>;

    /// Health every core has before upgrades.
    static constexpr double BASE_HEALTH = 3.0;
    static constexpr double BASE_PULSE_DAMAGE = 10.0;
    static constexpr int64_t BASE_HEAL_COST = 15;
    static constexpr int PULSE_MAX_RESULTS = 200;
    static constexpr float HOVER_RADIUS = 64.0f;
    static constexpr double HOVER_SCALE = 0.75;
    static constexpr const char* HEAL_ICON = "gameplay/upgrade_tree/sprites/heal_icon";
    static constexpr const char* SELECT_ACTION = "SELECT";

    /// One entry of the option list.
    struct OptionEntry {
        engine::Handle<FloatingOptionItem> item;
        std::function<bool()> is_enabled;
        std::function<int64_t()> get_cost;
    };
    /// The sprite's shader parameters (its art draws from them).
    struct SpriteParams {
        engine::Color tint_color;
        engine::Color edge_tint_color;
        double progress = 0.0;
        double progress_start_offset = 0.0;
        double progress_end_offset = 1.0;
    };

    Core();
    ~Core() override;
    /// Makes the hover area, the picture, the occluder, the ring effect, the option list and the health.
    void build_scene() override;

    // --- fields -----------------------------------------------------------------------------
    /// A map preview's core: inert, registers nowhere.
    bool preview = false;
    engine::Vec2 target_scale{1, 1};
    engine::Color base_color;
    /// Least seconds of game time between two burn pulses.
    double pulse_cooldown = 3.0;
    /// Game time (ms) of the last pulse.
    double last_pulse_time = 0.0;
    /// Burn-pulse radius before upgrades: twice the cell diagonal.
    double base_range = 0.0;
    double base_pulse_damage = BASE_PULSE_DAMAGE;
    /// Health one heal gives back (CORE_HEAL + CORE_HEAL_EXTRA), taken when the core is made.
    int heal_amount = 0;
    /// Whether the core has an option list at all.
    bool options_enabled = false;
    std::vector<OptionEntry> option_items;
    int times_healed = 0;
    /// Total damage taken this level; heals never lower it.
    double health_damaged = 0.0;
    SpriteParams sprite_params;

    HealthComponent* get_health_component() const override;

    /// 3 + CORE_HEALTH + CORE_HEALTH_2 + CORE_HEALTH_3.
    static double max_health_from_upgrades();

    // --- operations ---------------------------------------------------------------------------
    /// An enemy whose path ends here: the core takes its core damage, the enemy takes a
    /// CORE hit and is removed, then the burn pulse and the tower charge follow.
    void enter_with_enemy(Enemy& enemy);
    /// The lost-health damage factor on every hit on enemies (1.0 without the upgrade).
    double get_bonus_damage_multiplier() const;
    /// Title "CORE": health, and with the lost-health upgrade the bonus damage.
    StatsBlock get_stats(int stats_level = 0) const;

    /// Burns the enemies around the core (from the arrival only), sweeping outwards.
    void apply_burn_pulse(const std::vector<engine::ObjectId>& excluded = {}, double multiplier = 1.0);
    /// Charges every built tower with CORE_CHARGE + CORE_CHARGE_EXTRA seconds.
    void apply_charge();
    double get_pulse_range() const;
    /// Live enemies whose hit area meets the circle, the excluded left out.
    std::vector<Enemy*> get_targettable_enemies(double range, const std::vector<engine::ObjectId>& excluded = {}) const;
    void generate_options();
    void update_options();
    /// 15 x 2^times_healed, saturating.
    int64_t get_heal_cost() const;
    /// Pays and heals; nothing when the wallet cannot pay.
    void heal();
    void update_health_bar();

    FloatingOptionList* get_option_list() const { return options_.get(); }
    engine::PickArea* get_hover_area() const { return hover_area_.get(); }
    CirclePulse* get_circle_pulse() const { return pulse_.get(); }
    Spring* get_scale_spring() const { return scale_spring_.get(); }

protected:
    void _enter_tree() override;
    void _ready() override;

private:
    engine::Task<> finish_set_up();
    engine::Task<> burn_after(engine::Handle<Enemy> enemy, double delay, double damage);
    engine::Task<> wave_burn(int wave_index);
    void on_hit(const std::shared_ptr<DamageEntity>& hit);
    void remove_enemy(Enemy& enemy, bool core_alive);
    void flash();
    void on_hover_entered();
    void on_hover_exited();
    void on_hover_input(const engine::InputEvent& event);
    void set_tint(engine::Color color);

    engine::Handle<HealthComponent> health_component_;
    engine::Handle<engine::PickArea> hover_area_;
    engine::Handle<engine::Node2D> container_;
    engine::Handle<PolygonNode> sprite_;
    engine::Handle<engine::LightOccluder> occluder_;
    engine::Handle<CirclePulse> pulse_;
    engine::Handle<FloatingOptionList> options_;
    engine::Handle<Spring> position_spring_;
    engine::Handle<Spring> scale_spring_;
    engine::Handle<Transition> tint_transition_;
    engine::Handle<Transition> progress_transition_;
    bool set_up_ = false;
    bool hovered_ = false;
    bool has_pulsed_ = false;
};

#pragma once
// Tower: the base of every tower kind. It owns the levelled stats and the
// hook chains that kinds, enchants and the charge bonus extend; the damage
// roll and the stats block; upgrade, refund and demolish; kill credit; the
// start-up sequence and the springy look. Its second half (tower_firing.cpp)
// is targeting, the firing cadence, charge, stop/resume and the cast bar.
//
// A kind sets its numbers and registers its hooks in configure(), fires in
// shoot() (one add_shoot_cooldown per shot, or retry_shoot when nothing is in
// range) and extends get_stats(). A preview instance (`preview`) is
// configured and shows stats, but never registers, records or fires.
//
// Sections: constants and types | fields | signals | stats and hooks |
// economy | firing | start-up and look.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "effects/gradient_shadow_polygon.h"
#include "effects/spring.h"
#include "engine/core/hook_list.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/material_params.h"
#include "engine/scene/node2d.h"
#include "entities/tower/damage_roll.h"
#include "entities/tower/tower_type.h"
#include "gameplay/damage/damage_dealer.h"
#include "gameplay/damage/tower_interface.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/health/stats_block.h"
#include "utilities/collision_check.h"

class DamageComponent;
class DamageEntity;
class Enemy;
class LevelInterface;
class LevelWorld;
class LineNode;
class PolygonNode;
class StatusEntity;

class Tower : public engine::Node2D, public TowerInterface, public DamageDealer {
    ENGINE_CLASS(Tower, engine::Node2D)

public:
    // --- constants and types ------------------------------------------------------
    /// Least game time between two calls of shoot(); also the retry delay.
    static constexpr double SHOOT_INTERNAL_COOLDOWN_MS = 50.0;
    /// Seconds between shots from which the cast bar always shows.
    static constexpr double MIN_CAST_TIME_TO_SHOW_CAST_BAR = 3.0;
    /// Shots per second at most.
    static constexpr double MAX_FIRE_RATE = 5.0;
    /// Radius of the body explosions and shields find the tower by (layer "Tower").
    static constexpr float COLLISION_RADIUS = 10.0f;
    static constexpr double DEFAULT_LEVEL_SCALING = 1.25;

    /// The stat chains, in this order.
    enum class Hooks {
        FIRE_RANGE,
        SLOW_DURATION,
        SLOW_AMOUNT,
        CRIT_CHANCE,
        DAMAGE,
        FIRE_RATE,
        LIGHTNING_JUMPS,
        LIGHTNING_JUMP_DAMAGE_MULTIPLIER,
        LIGHTNING_JUMP_RANGE,
        BURN_DAMAGE,
        BURN_TICKS,
        POISON_STACKS,
    };
    static constexpr int HOOK_COUNT = 12;

    /// What a chain passes from callback to callback.
    struct HookValue {
        double value = 0.0;
        /// The level asked for (the stats panel asks for the next one).
        int level = 1;
        /// The enemy the value is for; only the CRIT_CHANCE chain passes one. Read it at once.
        Enemy* enemy = nullptr;
    };
    using HookId = engine::HookList<HookValue&>::Id;

    struct StaticSignals {
        engine::Signal<Enchants::Type> enchant_added;
        /// An enchanted tower was demolished.
        engine::Signal<Enchants::Type> enchant_removed;
        /// A tower (by id) was charged by that many seconds.
        engine::Signal<engine::ObjectId, double> tower_charged;
    };
    static inline StaticSignals static_signals;

    Tower();
    ~Tower() override;
    /// Builds the named children every tower scene has (shapes, containers, damage meter).
    void build_scene() override;

    // --- fields ---------------------------------------------------------------------
    /// Firing stopped by the player.
    bool disabled = false;
    /// Taken from the build point when built, or from an artifact later.
    Enchants::Type enchant = Enchants::Type::NONE;
    /// A stats-only instance: never registers, records actions or fires.
    bool preview = false;
    /// The tower's damage meter (its scene's child "DamageComponent").
    engine::Handle<DamageComponent> damage_component;
    /// The tower's enchant node, or none.
    engine::Handle<engine::Node> enchant_node;
    TowerType type = TowerType::BASE;
    int level = 1;
    /// The outline polygon, set by the kind.
    std::vector<engine::Vec2> shape;
    /// The build point's cell; player actions name the tower by it.
    engine::Vec2i coords;
    double damage_variance = 0.2;
    /// Whole gems of damage; kinds that assign a fraction go through set_base_damage.
    int base_damage = 0;
    double base_damage_level_multiplier = 1.0;
    double base_fire_rate = 1.0;
    double base_fire_rate_level_multiplier = 1.0;
    double base_fire_range = 300.0;
    double base_fire_range_level_multiplier = 1.0;
    double base_crit_chance = 0.0;
    double base_crit_chance_level_multiplier = 1.0;
    /// Seconds until the next shot may be tried; below 0 after charges (banked shots).
    double shoot_cooldown = 9999.0;
    /// Game milliseconds of the last shoot() call.
    double last_shoot_time = -std::numeric_limits<double>::infinity();
    /// Gems paid for this tower's upgrades.
    int64_t total_upgrade_costs = 0;
    /// Built during a wave, or an enemy spawned while it stood: the refund is lowered.
    bool has_participated_in_wave = false;
    /// The build point it stands on.
    engine::Handle<engine::Node> build_point;
    int active_charge_bonuses = 0;
    /// max(1, CHARGE_DAMAGE_STACKING), read when the tower is made.
    int max_active_charge_bonuses = 1;
    bool is_tower_ready = false;
    /// Kills credited since the tower reached its present level (the upgrade discount).
    int num_defeated_enemies_this_level = 0;
    /// The enchant given from a temporary artifact; refunded on demolish.
    Enchants::Type applied_artifact = Enchants::Type::NONE;
    bool is_above_minimum_cast_bar_threshold = false;

    // --- signals ------------------------------------------------------------------------
    engine::Signal<> upgraded;
    /// At each hit or status application: the enemy (read it at once), the hit or the status.
    engine::Signal<Enemy*, std::shared_ptr<DamageEntity>, std::shared_ptr<StatusEntity>> hit_enemy;
    /// A kill was credited; the enemy is valid during the emission only.
    engine::Signal<Enemy*> defeated_enemy;
    engine::Signal<Enchants::Type> enchant_added;
    /// Each shot or pulse of the kind.
    engine::Signal<> shot;
    /// The end of the start-up sequence.
    engine::Signal<> tower_ready_signal;

    // --- stats and hooks ----------------------------------------------------------------
    /// value × scaling^(E − 1), E the level up to 4 and 4 + √(level − 4) above.
    static double level_multiply(int for_level, double value, double level_scaling = DEFAULT_LEVEL_SCALING);
    /// Appends `callback` to the hook's chain. It may take (value), (value, level) or
    /// (value, level, enemy) and returns the new value. With an owner it goes when the owner does.
    template <class F>
    HookId register_hook(Hooks hook, F callback, const engine::Object* owner = nullptr) {
        return hooks_[size_t(hook)].add(owner, [fn = std::move(callback)](HookValue& v) {
            if constexpr (std::is_invocable_v<F&, double, int, Enemy*>) v.value = double(fn(v.value, v.level, v.enemy));
            else if constexpr (std::is_invocable_v<F&, double, int>) v.value = double(fn(v.value, v.level));
            else v.value = double(fn(v.value));
            return true;
        });
    }
    /// Removes one callback; nothing when the chain lacks it.
    void unregister_hook(Hooks hook, HookId id);
    /// Live callbacks on the hook's chain.
    int hook_count(Hooks hook) const { return hooks_[size_t(hook)].count(); }
    /// Runs the chain in registration order on `value`; `value` itself when it is empty.
    double apply_hooks(Hooks hook, double value, int for_level, Enemy* enemy = nullptr);
    /// Sets base_damage, cutting a fraction toward zero.
    void set_base_damage(double damage);

    virtual DamageRoll get_damage(Enemy* enemy);
    virtual int get_additional_multicrit_limit() const { return 0; }
    double get_crit_chance() { return get_crit_chance(level, nullptr); }
    virtual double get_crit_chance(int for_level, Enemy* enemy = nullptr);
    std::array<int, 2> get_damage_range() { return get_damage_range(level); }
    virtual std::array<int, 2> get_damage_range(int for_level);
    double get_fire_rate() { return get_fire_rate(level); }
    /// Shots per second after hooks, at most MAX_FIRE_RATE.
    virtual double get_fire_rate(int for_level);
    double get_fire_range() { return get_fire_range(level); }
    virtual double get_fire_range(int for_level);
    /// Seconds between shots, or 0 for a tower that never fires (fire rate 0).
    double get_shot_period(int for_level);
    virtual std::vector<StatsRow> get_damage_done_stats() const;
    virtual StatsBlock get_stats(int level_offset = 0);

    // --- economy --------------------------------------------------------------------------
    /// Build price of the latest tower of the kind plus the upgrades paid, halved (before the
    /// refund upgrades) once the tower has seen a wave; rounded up.
    virtual int64_t get_refund_amount() const;
    /// Pays for and takes the next level; false, changing nothing, at the top or when short of gems.
    virtual bool upgrade();
    /// Takes the tower down, gives the refund back as gems (unless told not to) and frees it.
    virtual void demolish(bool refund_gems = true);
    void register_defeated_enemy(Enemy& enemy) override;
    /// Removes the tower from the scene and frees it.
    virtual void destroy();

    // --- firing (tower_firing.cpp) -----------------------------------------------------------
    /// The enemies in range: the marked one first, then in the order they came into range.
    /// `max_results` 1 gives the highest priority; above 1, the first so many by priority (ties in
    /// that order); −1 or 0 all of them, unsorted.
    std::vector<Enemy*> get_targettable_enemies(bool exclude_about_to_die = false, int max_results = -1);
    void add_shoot_cooldown(double cooldown) { shoot_cooldown += cooldown; }
    /// Tries again after SHOOT_INTERNAL_COOLDOWN_MS.
    void retry_shoot() { shoot_cooldown += SHOOT_INTERNAL_COOLDOWN_MS / 1000.0; }
    /// Moves the cooldown forward by `base_seconds` plus the charge upgrades, and adds a damage
    /// bonus (up to the cap) until the next shot. `allow_charge` matters only to kinds that refuse
    /// charges (the slow tower takes only those explicitly allowed).
    void charge(double base_seconds, bool allow_charge) override;
    /// A charge from a caller that does not decide: the kind's own default (charges_by_default).
    void charge(double base_seconds) { charge(base_seconds, charges_by_default()); }
    /// What a charge that does not say allows: true, except for kinds that refuse charges.
    virtual bool charges_by_default() const { return true; }
    /// A DAMAGE callback: damage × (1 + CHARGE_DAMAGE_BONUS × active bonuses).
    double charge_damage_bonus_hook(double damage, int level) const;
    virtual bool can_be_disabled() const { return false; }
    void disable_tower();
    void enable_tower();
    /// The cast bar's shader parameters ("progress", "fill_tint", "unfilled_tint", ...).
    const engine::MaterialParams& get_cast_bar_params() const;
    bool has_cast_time_shader() const { return cast_bar_ != nullptr; }
    void add_cast_time_shader();
    void update_cast_time_shader();
    void update_cast_time_shader_progress();
    /// The radius the tower's range area has now (0 before it has one).
    float get_range_area_radius() const { return range_radius_; }

    // --- start-up and look ---------------------------------------------------------------------
    /// Resolves at once when ready, otherwise after the start-up sequence.
    engine::Task<> tower_ready();
    virtual void configure() {}
    virtual void shoot() {}
    virtual std::array<engine::Vec2, 2> get_occluder_points() const { return {}; }
    virtual void setup_collision_area();
    virtual void generate_shapes();
    virtual void add_enchant_indicator();
    engine::Task<> add_shadow();
    bool is_arrow_tower() const override { return type == TowerType::ARROW; }
    /// The colour a tower shows for `enchant` (white for none).
    static engine::Color enchant_color(Enchants::Type enchant);
    DamageComponent* get_damage_component() const override;
    /// The level the tower stands in, or null. Read it at once.
    LevelInterface* get_level() const;

    // The scene's parts (null until build_scene ran).
    engine::Node2D* get_sprite_container() const { return sprite_container_.get(); }
    engine::Node2D* get_quick_menu_container() const { return quick_menu_container_.get(); }
    engine::Node2D* get_top_container() const { return top_container_.get(); }
    engine::Node2D* get_bottom_container() const { return bottom_container_.get(); }
    engine::Node2D* get_occluder_container() const { return occluder_container_.get(); }
    LineNode* get_top_shape() const;
    LineNode* get_bottom_shape() const;
    PolygonNode* get_center_shape() const;
    Spring* get_scale_spring() const { return scale_spring_.get(); }
    /// Moves the sprites for recoil (relative to the tower).
    Spring* get_pos_spring() const { return pos_spring_.get(); }
    Spring* get_top_container_pos_spring() const { return top_container_pos_spring_.get(); }
    Spring* get_occluder_scale_spring() const { return occluder_scale_spring_.get(); }
    Spring* get_line_width_spring() const { return line_width_spring_.get(); }
    Spring* get_bottom_container_opacity_spring() const { return bottom_container_opacity_spring_.get(); }
    Spring* get_quick_menu_container_scale_spring() const { return quick_menu_container_scale_spring_.get(); }
    GradientShadowPolygon* get_shadow() const { return shadow_.get(); }
    CollisionCheck::BodyId get_collision_area() const { return collision_area_; }

protected:
    void _ready() override;
    void _exit_tree() override;
    /// The cadence: runs the cooldown down and shoots when it may.
    void _physics_process(double delta) override;

    virtual void _on_enemy_spawned(engine::ObjectId enemy);
    /// The level's world, or null outside a level.
    LevelWorld* world() const;

private:
    engine::Task<> ready_sequence();
    engine::Task<> demolish_sequence(bool refund_gems);
    engine::Task<> charge_bonus_until_next_shot();
    void make_springs();
    void start_build_animation();
    void grow_look_for_level();
    void set_line_width(double width);
    void record_action(int action_type);
    /// Keeps the set of enemies in range from the range area's enter and exit events.
    void track_range();
    void rebuild_range_area(float radius);
    void remove_bodies();
    void on_always_show_cast_bar_changed(bool on);
    /// The stop/resume tints, step by step; a newer toggle ends an older run.
    engine::Task<> play_color_animation(bool disabling);
    engine::Color cast_bar_color(std::string_view name) const;
    void set_cast_bar_color(std::string_view name, engine::Color color);

    std::array<engine::HookList<HookValue&>, HOOK_COUNT> hooks_;
    engine::Handle<LevelWorld> world_;
    CollisionCheck::BodyId collision_area_ = CollisionCheck::NULL_BODY;
    CollisionCheck::BodyId range_area_ = CollisionCheck::NULL_BODY;
    float range_radius_ = 0.0f;
    /// The physics frame the range area was made in; its events count from the next.
    uint64_t range_area_frame_ = 0;
    bool range_tracked_ = false;
    std::optional<uint64_t> last_shoot_tick_;
    uint64_t color_animation_serial_ = 0;
    bool demolishing_ = false;
    /// Enemies in range by id, in the order they came in.
    std::vector<engine::ObjectId> in_range_;
    bool seen_enemy_spawn_ = false;
    bool always_show_cast_bar_ = false;
    std::unique_ptr<engine::MaterialParams> cast_bar_;

    engine::Handle<engine::Node2D> sprite_container_;
    engine::Handle<engine::Node2D> quick_menu_container_;
    engine::Handle<engine::Node2D> top_container_;
    engine::Handle<engine::Node2D> bottom_container_;
    engine::Handle<engine::Node2D> occluder_container_;
    engine::Handle<engine::Node2D> top_shape_;
    engine::Handle<engine::Node2D> bottom_shape_;
    engine::Handle<engine::Node2D> center_shape_;
    engine::Handle<GradientShadowPolygon> shadow_;
    engine::Handle<Spring> scale_spring_;
    engine::Handle<Spring> pos_spring_;
    engine::Handle<Spring> top_container_pos_spring_;
    engine::Handle<Spring> bottom_container_opacity_spring_;
    engine::Handle<Spring> occluder_scale_spring_;
    engine::Handle<Spring> line_width_spring_;
    engine::Handle<Spring> quick_menu_container_scale_spring_;
};

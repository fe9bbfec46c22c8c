#pragma once
// An enemy: walks its path to the core, takes hits through its health
// component, carries statuses, dies and hands out its rewards. The kinds
// derive from it and set their own fields before the base configuration.

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "engine/scene/node2d.h"
#include "entities/enemy/enemies.h"
#include "gameplay/damage/damageable.h"
#include "gameplay/health/health_component.h"
#include "gameplay/health/stats_block.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_holder.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "utilities/collision_check.h"

class DamageEntity;
class StatusEntity;
namespace engine {
class LightOccluder;
}

// Aligned to a cache line, so the fields every physics step reads (the walk,
// below) fall in the lines they are laid out for, whatever the allocator gives.
class alignas(64) Enemy : public engine::Node2D, public Damageable, public StatusHolder {
    ENGINE_CLASS_WITH_PROPERTIES(Enemy, engine::Node2D)

public:
    using Scene = engine::PackedScene<Enemy>;

    static constexpr int ENDLESS_BOSS_CORE_DAMAGE = 5;
    static constexpr int MAX_PREVIOUS_STATES = 10;
    static constexpr double STATE_INTERVAL = 0.1;
    static constexpr int MAX_CORE_DAMAGE = 99;
    static constexpr float AREA_RADIUS = 16.0f;
    static constexpr double INF = std::numeric_limits<double>::infinity();
    /// Seconds the health bar takes to settle on a new value.
    static constexpr double HEALTH_BAR_ANIMATION_SECONDS = 0.5;
    /// Radius of the body's light occluder (the plain disc's size).
    static constexpr float OCCLUDER_RADIUS = 14.0f;

    /// One snapshot of the walk, for rewinds.
    struct State {
        engine::Vec2 global_position;
        double velocity = 0.0;
        double traversed_path_length = 0.0;
        int path_segment_index = 0;
        double path_segment_start_length = 0.0;
    };

    /// The last MAX_PREVIOUS_STATES snapshots, oldest first, in a fixed ring:
    /// a new one over a full history replaces the oldest without moving the rest.
    class StateHistory {
    public:
        void push_back(const State& state) {
            if (count_ < states_.size()) {
                states_[(first_ + count_) % states_.size()] = state;
                ++count_;
            } else {
                states_[first_] = state;
                first_ = (first_ + 1) % states_.size();
            }
        }
        /// Snapshot `i`, 0 the oldest.
        const State& operator[](size_t i) const { return states_[(first_ + i) % states_.size()]; }
        const State& front() const { return (*this)[0]; }
        const State& back() const { return (*this)[count_ - 1]; }
        size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        void clear() { first_ = count_ = 0; }

    private:
        std::array<State, MAX_PREVIOUS_STATES> states_{};
        size_t first_ = 0, count_ = 0;
    };

    Enemy();
    ~Enemy() override;
    void build_scene() override;

    // --- the walk ---------------------------------------------------------------
    // What every physics step of the walk reads, together and first: two cache
    // lines per enemy rather than a dozen spread over the object (the private
    // walk state sits in between, where it packs).
    double traversed_path_length = 0.0;
    double path_length = 0.0;
    double velocity = 0.0;
    int path_segment_index = 0;

private:
    int direction_segment_ = -1;  // the segment whose turn was last applied

public:
    double path_segment_start_length = 0.0;
    double distance_from_core = INF;
    double cached_targetting_priority = -INF;
    double elapsed_physics_time = 0.0;
    double last_state_registered_at = 0.0;
    bool active = true;
    /// True from the moment its death begins (it stops the walk, like `active`).
    bool is_dead = false;

private:
    CollisionCheck::BodyId area_ = CollisionCheck::NULL_BODY;
    // offset_path's segments, shared with everyone in the level walking the same path.
    std::shared_ptr<const LevelWorld::PathSegments> segments_;
    engine::Handle<LevelWorld> world_;

public:
    // --- children ------------------------------------------------------------
    HealthComponent* health_component = nullptr;
    StatusComponent* status_component = nullptr;
    engine::Node2D* sprite_container = nullptr;
    engine::Node2D* sprite = nullptr;
    /// Blocks the level's lights: the body's outline, scaled with the sprite.
    engine::LightOccluder* light_occluder = nullptr;
    HealthComponent* get_health_component() const override { return health_component; }
    StatusComponent* get_status_component() const override { return status_component; }
    engine::Node2D* get_sprite_container() const override { return sprite_container; }
    /// Where the sprite rests once its position spring settles: the gems' drop point.
    engine::Vec2 gem_drop_point() const;
    bool is_status_holder_dead() const override { return is_dead; }
    engine::Signal<>* get_died_signal() override { return &died; }
    double get_status_visual_scale() const override { return status_visual_scale_of(type) * base_scale; }
    bool counts_as_fast() const override {
        return type == Enemies::Types::RUNNER || type == Enemies::Types::RUNNER_ELITE ||
               type == Enemies::Types::RUNNER_BOSS;
    }
    bool is_main_part() const override { return Enemies::is_main_boss_part(*this); }
    std::map<engine::ObjectId, double>* get_token_drop_multipliers() override { return &token_drop_multipliers; }
    /// How large status visuals draw on a kind, before its base scale.
    static double status_visual_scale_of(Enemies::Types kind);

    // --- path ------------------------------------------------------------------
    /// The path walked (path shifted by path_offset), set before the enemy enters the tree:
    /// its segment table is made then.
    std::vector<engine::Vec2> offset_path;
    engine::Vec2 direction{1, 0};
    engine::Handle<engine::Node> spawn_point;
    std::vector<engine::Vec2> path;
    int path_index = -1;
    double path_offset = 0.0;
    int spawn_index_for_spawn_point = 0;
    int spawn_index = 0;
    int spawn_point_index = 0;
    int spawned_wave_index = 0;

    // --- speed and the look of the walk ------------------------------------------
    double movement_velocity = 100.0;
    double base_movement_velocity_multiplier = 1.0;
    double movement_velocity_multiplier = 1.0;
    /// Where the sprite's hop is; it goes on with the physics steps while the tree is drawn.
    double sprite_animation_progress = 0.0;
    double sway_wave_length = 3.0 * 3.14159265358979323846;
    int sway_wave_amplitude = 5;
    /// The sprite's place without the hop; the hop is laid on it each step while drawn.
    engine::Vec2 sprite_rest_position;
    engine::Color base_color{1, 1, 1, 1};
    engine::Color slowed_color;
    engine::Color speedup_color;
    /// The colour the tint moves to (base, slowed or sped up).
    engine::Color tint_target{1, 1, 1, 1};
    engine::Color tint_color{1, 1, 1, 1};

    // --- history and targeting -------------------------------------------------
    StateHistory previous_states;
    int core_damage = 1;

    // --- health, rewards, death -------------------------------------------------
    Enemies::Types type = Enemies::Types::BASE;
    int max_health = 50;
    engine::VariantMap wave_prop_overrides;
    double health_multiplier = 1.0;
    double endless_hp_adjustment = 1.0;
    int token_drops = 1;
    /// Token bonuses by the id of the effect that grants them.
    std::map<engine::ObjectId, double> token_drop_multipliers;
    bool hide_boss_health_bar = false;
    double base_scale = 1.0;
    double base_explosive_chance = 0.0;
    bool is_explosive = false;
    bool has_exploded = false;
    double incoming_damage = 0.0;
    bool stats_active = false;
    double lightening = 0.0;
    std::vector<double> coin_drop_thresholds;
    std::vector<double> boss_coin_drop_thresholds_crossed;
    double next_threshold = 0.0;
    double fractional_coins_remainder = 0.0;
    /// Multi-part bosses: the id of the main part.
    std::optional<engine::ObjectId> main_boss_id;
    /// Scale the body's spring aims at.
    double scale_target = 0.0;
    /// Where a killing hit knocks the body to, relative to the enemy.
    engine::Vec2 knockback_target;
    /// The shared pool a multi-part boss reads its partial drops from; null for one body.
    virtual HealthComponent* get_boss_coin_health_component_override() { return nullptr; }

    static constexpr std::array<Status::Type, 7> STATUS_STATS_ORDER = {
        Status::Type::ENEMY_SHIELDED, Status::Type::ENEMY_POISONED, Status::Type::ENEMY_BURNING,
        Status::Type::ENEMY_SHOCK,    Status::Type::ENEMY_SLOW,     Status::Type::ENEMY_FAST,
        Status::Type::ENEMY_VULNERABLE};

    // --- signals -----------------------------------------------------------------
    engine::Signal<engine::Vec2, engine::Vec2> direction_changed;
    engine::Signal<engine::Vec2, int> passed_world_coords;
    engine::Signal<> rewound;
    engine::Signal<> before_died;
    engine::Signal<> died;
    engine::Signal<> destroyed;

    // --- operations --------------------------------------------------------------
    virtual void configure();
    virtual void move(double delta);
    virtual void update_velocity_multiplier();
    virtual std::shared_ptr<StatusEntity> get_highest_slow_status() const;
    virtual void rewind(bool silent = false);
    /// Higher is shot first: infinity for the enemy the level's mark is on, else minus the
    /// distance left to the core. Kinds that rank themselves otherwise override
    /// targetting_priority_in, which the walk asks every step with the level it holds.
    double get_targetting_priority() const { return targetting_priority_in(level()); }
    virtual int get_core_damage() const;
    virtual void roll_explosive();
    /// Places the light occluder for the kind; the base leaves it centred on the body.
    virtual void generate_light_occluder() {}
    virtual void hit_flash();
    /// Moves the health bar to the current health: at once when `instant`, else
    /// over HEALTH_BAR_ANIMATION_SECONDS with a springy ease-out, from where it stands.
    virtual void update_health_bar(bool instant = false);
    virtual double get_health_percentage() const;
    virtual double get_token_drops() const;
    virtual void register_defeat(bool get_rewards = true);
    virtual void drop_coins(double multiplier = 1.0);
    virtual void check_drop_boss_coins();
    virtual void roll_hit_explosion(const std::shared_ptr<DamageEntity>& hit);
    virtual void hit_explode(const std::shared_ptr<DamageEntity>& hit);
    virtual void explode();
    virtual void destroy();
    virtual bool is_about_to_die() const;
    virtual StatsBlock get_stats(int stats_level = 0) const;
    virtual void stats_appeared() { stats_active = true; }
    virtual void stats_disappeared() { stats_active = false; }
    virtual engine::Task<bool> boss_death_sequence();
    virtual engine::Vec2 get_direction_for_turn_point(engine::Vec2 turn_point_direction) const {
        return turn_point_direction;
    }
    bool is_boss() const { return is_boss_; }
    /// The enemy's collision body on the "Enemy" layer.
    CollisionCheck::BodyId get_area() const { return area_; }
    /// Progress of the health bar as drawn now, 0 full to 1 empty (may overshoot a little while it settles).
    double get_health_bar_progress() const { return health_bar_progress_; }
    /// Where the health bar is settling.
    double get_health_bar_target() const { return health_bar_to_; }
    /// The bar's ease: 0 at 0, 1 at 1, a fast start and a small overshoot that settles.
    static double health_bar_ease(double t);

    /// The explosive chance kept for a kind in `world`'s level (0 when none yet).
    static double get_kept_explosive_chance(const LevelWorld& world, Enemies::Types type);

    /// The world of the level the enemy entered, or null outside a level.
    LevelWorld* world() const { return world_.get(); }
    /// The level the enemy entered, or null outside a level.
    LevelInterface* level() const;
    /// The level's generator (a fixed fallback outside a level).
    engine::Rng& rng() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

    /// The targeting priority with the enemy's level (null outside one) at hand.
    virtual double targetting_priority_in(const LevelInterface* level) const;
    /// Runs on every hit before it is applied; may scale it.
    virtual bool before_damage_hook(DamageEntity& hit);
    virtual void on_hit(const std::shared_ptr<DamageEntity>& hit);
    virtual engine::Task<> on_health_depleted();
    virtual void on_status_applied(const std::shared_ptr<StatusEntity>& status);
    virtual void on_status_removed(const std::shared_ptr<StatusEntity>& status);
    void set_direction(engine::Vec2 new_direction);
    void register_state();
    LevelInterface::SpawnPointInterface* get_spawn_point_interface() const;
    /// A world point in the parent's coordinates.
    engine::Vec2 world_to_parent(engine::Vec2 world) const;

private:
    engine::Task<> death_aftermath();
    engine::Task<> update_stats_next_physics_frame(bool removal);
    void explode_after(double seconds);

    void build_segments();
    engine::Vec2 to_parent_in(engine::Vec2 world_position, LevelWorld* world) const;
    bool walks_in_world_frame(const LevelWorld* world) const;
    // The parent's inverse global transform for this physics step, shared through the level's world;
    // null without a parent, a tree or a world.
    const LevelWorld::ParentFrame* shared_parent_frame(LevelWorld* world) const;

    bool springs_shown() const;
    void advance_health_bar(double delta);
    void follow_sprite_with_occluder();
    void aim_scale(double scale);
    void push_scale(double by);
    void remove_area();
    void move_area(engine::Vec2 world_position);

    class EnemySprite* body_sprite_ = nullptr;
    class Spring* position_spring_ = nullptr;
    class Spring* scale_spring_ = nullptr;
    bool is_boss_ = false;
    bool configured_ = false;
    HealthComponent::CallbackId damage_hook_ = 0;
    double health_bar_progress_ = 0.0;
    double health_bar_from_ = 0.0;
    double health_bar_to_ = 0.0;
    /// Seconds into the bar's animation; negative when none runs.
    double health_bar_elapsed_ = -1.0;
    double flash_ = 0.0;
    // Read when the enemy enters the level.
    double partial_drop_ratio_ = 0.1;
    double partial_drop_bonus_ = 0.0;
    double per_status_damage_bonus_ = 0.0;
    bool core_bonus_bought_ = false;
    double economy_damage_value_ = 0.0;
    double economy_damage_max_ = 0.0;
};

#pragma once
// GemStash: the level's gem wallet, the one place gems are gained and spent.
// It shows the balance as a pile that grows with it (up to 100 gems) and a
// counter, pays the interest the level asks for after a wave, and tells
// listeners of changes through a throttled `gems_changed` (at most one
// emission per 0.05 s, with the latest balance). One per level; it registers
// with its LevelWorld.
//
// The wallet stays where it stands in the level whether the level is drawn or
// not: its place there is what the rules use (where flying gems are caught,
// where cannon shots start). What the player sees of it is its look
// (GemStashLook), which the heads-up display carries to the wallet's place on
// screen; flights and shots are drawn blended towards that drawn place.
//
// It is also the gem cannon: it owns the current gun mode and ticks it every
// physics step while GEM_CANNON is bought, aims at the pointer (through the
// camera) or at an automatic target, keeps the bank towers whose enchants
// choose the mode, and relays every cannon hit as `gun_mode_shot_hit`.

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/spring.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "gameplay/damage/damage_dealer.h"

class DamageComponent;
class DamageEntity;
class Enemy;
class GemStashLook;
class GunMode;
class LevelWorld;
class Tower;

class GemStash : public engine::Node2D, public DamageDealer {
    ENGINE_CLASS(GemStash, engine::Node2D)

public:
    using Scene = engine::PackedScene<GemStash>;

    /// Base catch distance² of flying gems (200 units).
    static constexpr double PICKUP_RADIUS_SQUARED = 200.0 * 200.0;
    static constexpr engine::Vec2 INVALID_AIM_POSITION{-9999.0f, -9999.0f};
    /// Seconds `gems_changed` waits after the first change of a burst.
    static constexpr double GEMS_CHANGED_THROTTLE = 0.05;
    /// Units below the stash where interest gems appear.
    static constexpr float INTEREST_DROP_OFFSET = 200.0f;
    /// Default aim-ahead of get_aim_position (the homing modes').
    static constexpr float DEFAULT_AIM_AHEAD = 10.0f;

    GemStash();
    ~GemStash() override;
    /// Builds the look with the pile's parts (Look, its SpriteContainer and Sprite) and the DamageComponent.
    void build_scene() override;

    /// The wallet of `world`'s level, or null when it has none.
    static GemStash* of(const LevelWorld& world);

    /// Gems held; at creation 1 + STARTING_GEMS + STARTING_GEMS_2.
    int64_t value = 1;
    /// The cannon runs only when GEM_CANNON is bought (fixed at creation).
    bool can_shoot = false;
    bool auto_shooting = false;
    bool show_shoot_cooldown = false;
    /// 0.75 in the portrait layout.
    double scale_multiplier = 1.0;
    double position_multiplier = 1.0;
    /// Every cannon hit is reported here.
    engine::Handle<DamageComponent> damage_component;

    /// The balance after a burst of changes, 0.05 s after its first change.
    engine::Signal<int64_t> gems_changed;
    /// Every cannon hit: the enemy and its hit. Read the enemy at once; never keep it.
    engine::Signal<Enemy*, std::shared_ptr<DamageEntity>> gun_mode_shot_hit;

    void gain_gems(int64_t amount);
    /// False, changing nothing, when the balance is short; otherwise pays and returns true.
    bool spend_gems(int64_t amount);
    int64_t get_value() const { return value; }
    /// Drops floor(ECONOMY_GEM_INTEREST × balance) as gems that fly in (they count on arrival).
    void earn_interest();
    /// The interest the balance would earn now.
    int64_t get_interest_amount() const;
    /// The wallet's place in world coordinates, as the rules see it: where it stands in the level
    /// (through the camera only if it stands on a screen layer), the same drawn or headless.
    engine::Vec2 get_world_position() const;
    /// Where the player sees the wallet, in world coordinates: its look's place, through the
    /// camera when the display carries the look on screen. Only for drawing; never for rules.
    engine::Vec2 get_drawn_world_position() const;
    /// `node`'s place in world coordinates, through the current camera when it is on a layer
    /// of its own that does not follow the camera.
    static engine::Vec2 world_position_of(const engine::Node2D& node);
    /// What the cannon aims at by itself: the player's mark when it stands, else the living
    /// enemy of this level nearest the core; among equals the one that joined first, so a
    /// seeded run aims the same way every time. Null when there is none; read it at once.
    Enemy* get_auto_shoot_target() const;
    /// 40000 × max(0.25, the pile's scale)².
    double get_pickup_distance_squared() const;
    /// Shows the balance (counter, pile, pop) and queues `gems_changed`.
    void update_value();

    // --- the gem cannon ----------------------------------------------------------------
    /// Gems one shot costs: 1 + the cost increases of the two expensive-damage upgrades.
    int64_t get_coin_cannon_cost() const;
    /// Drops `count` gems 200 units below the stash that fly into it by themselves (they count on
    /// arrival); outside a level they count at once.
    void drop_gems_below(int64_t count);
    /// With GEM_CANNON_SHOT_REIMBURSEMENT_CHANCE, drops one shot's cost back (flying in); true when it did.
    bool roll_for_reimburse_gem();
    /// Where the cannon aims, in world coordinates: the automatic target moved `aim_ahead_value`
    /// along its walk (auto-shooting or mobile), else the pointer; INVALID_AIM_POSITION when an
    /// automatic aim has no target.
    engine::Vec2 get_aim_position(float aim_ahead_value = DEFAULT_AIM_AHEAD) const;
    /// A screen point (view units) in world coordinates, through the current camera.
    engine::Vec2 screen_to_world(engine::Vec2 screen_point) const;

    /// The SHOOT action, fed by the level's input. A release counts for the next cannon step.
    void set_shoot_held(bool held);
    bool is_shoot_held() const { return shoot_held_; }
    /// SHOOT was let go since the last cannon step.
    bool was_shoot_released() const { return shoot_released_; }
    /// Mobile builds: the shoot button holds the automatic fire.
    void set_mobile_shoot_button_pressed(bool pressed);
    bool is_mobile() const { return mobile_; }

    /// A bank tower starts choosing the gun mode (its enchants are heard from now on).
    void add_bank_tower(Tower& tower);
    /// A bank tower stops choosing; the current mode stays.
    void remove_bank_tower(Tower& tower);
    /// The registered bank towers in registration order (some may be gone: check each).
    std::vector<engine::Handle<Tower>> get_bank_towers() const;
    /// The last registered bank tower enchanted WIND, EARTH or LIGHT installs a fresh gatling,
    /// charge or rail mode; with none the mode stays.
    void check_for_new_gun_mode();
    /// Makes `mode` current (the old one is torn down and never acts again).
    void set_gun_mode(std::unique_ptr<GunMode> mode);
    GunMode* get_gun_mode() const { return gun_mode_.get(); }

    DamageComponent* get_damage_component() const override;

    Spring* get_scale_spring() const { return scale_spring_.get(); }
    Spring* get_position_spring() const { return position_spring_.get(); }
    /// Where the counter sits below the pile.
    engine::Vec2 get_counter_offset() const { return counter_offset_; }
    /// What the player sees of the wallet (pile, counter, cooldown ring), or null.
    GemStashLook* get_look() const;
    /// The pile's sprite, which the position spring raises.
    engine::Node2D* get_pile_sprite() const { return sprite_.get(); }
    /// The cooldown ring's fill as last shown (0 to 1).
    double get_shoot_cooldown_fill() const { return cooldown_progress_; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void emit_gems_changed();
    void redraw_look() const;
    void make_springs();
    void on_shot_fired(engine::Vec2 target_position);

    struct BankTowerEntry {
        engine::Handle<Tower> tower;
        engine::Connection enchant_added;
    };
    std::vector<BankTowerEntry> bank_towers_;
    std::unique_ptr<GunMode> gun_mode_;
    /// Replaced modes, freed at the next cannon step (one may be replaced from inside its own call).
    std::vector<std::unique_ptr<GunMode>> retired_modes_;
    bool shoot_held_ = false;
    bool shoot_released_ = false;
    bool mobile_ = false;
    double cooldown_progress_ = 1.0;

    engine::Handle<LevelWorld> world_;
    engine::Handle<GemStashLook> look_;
    engine::Handle<engine::Node2D> sprite_container_;
    engine::Handle<engine::Node2D> sprite_;
    engine::Handle<engine::Node> throttle_timer_;
    engine::Handle<Spring> scale_spring_;
    engine::Handle<Spring> position_spring_;
    engine::Vec2 sprite_rest_position_;
    engine::Vec2 counter_offset_;
    bool gems_changed_pending_ = false;
    int64_t pending_value_ = 0;
    bool forwards_to_challenges_ = false;
};

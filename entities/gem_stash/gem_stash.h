#pragma once
// GemStash: the level's gem wallet, the one place gems are gained and spent.
// It shows the balance as a pile that grows with it (up to 100 gems) and a
// counter, pays the interest the level asks for after a wave, and tells
// listeners of changes through a throttled `gems_changed` (at most one
// emission per 0.05 s, with the latest balance). It lives on the level's
// screen layer and converts its place to world coordinates for the flying
// gems that home on it. One per level; it registers with its LevelWorld.

#include <cstdint>

#include "effects/spring.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class DamageComponent;
class Enemy;
class LevelWorld;
namespace engine {
class Canvas;
}

class GemStash : public engine::Node2D {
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

    GemStash();
    ~GemStash() override;
    /// Builds the pile's parts (SpriteContainer, Sprite, DamageComponent).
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

    void gain_gems(int64_t amount);
    /// False, changing nothing, when the balance is short; otherwise pays and returns true.
    bool spend_gems(int64_t amount);
    int64_t get_value() const { return value; }
    /// Drops floor(ECONOMY_GEM_INTEREST × balance) as gems that fly in (they count on arrival).
    void earn_interest();
    /// The interest the balance would earn now.
    int64_t get_interest_amount() const;
    /// The stash's place in world coordinates (through the camera when it is on a screen layer).
    engine::Vec2 get_world_position() const;
    /// What the cannon aims at by itself: the player's mark when it stands, else the living
    /// enemy of this level nearest the core; among equals the one that joined first, so a
    /// seeded run aims the same way every time. Null when there is none; read it at once.
    Enemy* get_auto_shoot_target() const;
    /// 40000 × max(0.25, the pile's scale)².
    double get_pickup_distance_squared() const;
    /// Shows the balance (counter, pile, pop) and queues `gems_changed`.
    void update_value();

    Spring* get_scale_spring() const { return scale_spring_.get(); }
    Spring* get_position_spring() const { return position_spring_.get(); }
    /// Where the counter sits below the pile.
    engine::Vec2 get_counter_offset() const { return counter_offset_; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    void emit_gems_changed();
    void make_springs();

    engine::Handle<LevelWorld> world_;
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

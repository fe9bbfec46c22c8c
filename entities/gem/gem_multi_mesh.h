#pragma once
// GemMultiMesh: the level's flying gems. A fixed pool of 100 slots, each a
// gem that flies out from where it was launched, curls back and homes on the
// wallet, which is credited when the gem is caught. All slots draw in one
// batch; launching makes no objects. When more than 100 fly, the oldest slot
// is credited at once and reused, so no gem is ever lost; at a time scale
// above 1.5 launches credit at once and show nothing. One per level; it
// registers with its LevelWorld and draws its own randomness from a generator
// seeded by the level's, so flights never shift the level's combat rolls.
//
// A flight homes on the wallet's place in the level (GemStash::get_world_position),
// which alone decides when its gems count, drawn or headless. It is drawn
// shifted towards the wallet as the player sees it (the display's counter),
// by the share of the flight done, so a gem lands in the drawn wallet in the
// step it is credited.

#include <array>
#include <cstdint>

#include "engine/math/vec2.h"
#include "engine/random/rng.h"
#include "engine/scene/node2d.h"

class GemStash;
class LevelWorld;
namespace engine {
class Canvas;
}

class GemMultiMesh : public engine::Node2D {
    ENGINE_CLASS(GemMultiMesh, engine::Node2D)

public:
    static constexpr int MAX_INSTANCES = 100;
    static constexpr double SCALE_STIFFNESS = 450.0;
    /// Share of the scale velocity lost per 1/60 s.
    static constexpr double SCALE_DAMPING = 0.5;
    /// Launches above this time scale credit at once.
    static constexpr double INSTANT_CREDIT_TIME_SCALE = 1.5;
    static constexpr double MAX_SPEED = 3000.0;
    static constexpr double MAX_TURN_SPEED = 15.0;

    /// One flying gem.
    struct InstanceData {
        int id = 0;
        /// In this node's coordinates.
        engine::Vec2 position;
        double scale = 0.0;
        double scale_velocity = 0.0;
        bool active = false;
        /// Set by reset until the slot has been drawn once (no streak from its old place).
        bool just_reset = true;
        int64_t value = 0;
        /// Units per second.
        engine::Vec2 animation_velocity;
        double animation_time = 0.0;
        double turn_speed_start = 0.0;
        double turn_speed_multiplier = 1.0;
        /// Distance from the wallet at launch.
        double start_distance = 0.0;
        /// Share of the way from the launch to the catch done so far (0 to 1, never falling):
        /// the share of the drawn wallet's offset the gem is drawn with.
        double drawn_share = 0.0;
        void reset();
    };

    GemMultiMesh();
    ~GemMultiMesh() override;

    /// The flying-gem pool of `world`'s level, or null.
    static GemMultiMesh* of(const LevelWorld& world);

    /// Launches one flying gem worth `value` from the world point `world_pos`.
    void spawn_gem(engine::Vec2 world_pos, double initial_scale, int64_t value);
    /// Gems launched while this is set start near the wallet (it drops them below itself): they
    /// are drawn beside the drawn wallet for their whole flight.
    bool launching_beside_wallet = false;
    /// Where `slot` is drawn, in this node's coordinates.
    engine::Vec2 get_drawn_position(const InstanceData& slot) const;
    const std::array<InstanceData, MAX_INSTANCES>& get_instances() const { return instances_; }
    int get_instance_index() const { return instance_index_; }
    int get_active_count() const;
    /// The pool's own generator (launch angles, speeds, scatter of drops).
    engine::Rng& rng() { return rng_; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    GemStash* stash() const;
    void credit(int64_t value);
    /// The drawn wallet's offset from the wallet's place, in this node's coordinates.
    engine::Vec2 drawn_wallet_offset() const;

    std::array<InstanceData, MAX_INSTANCES> instances_{};
    int instance_index_ = 0;
    engine::Handle<LevelWorld> world_;
    engine::Rng rng_;
    bool seeded_ = false;
};

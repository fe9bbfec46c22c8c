#pragma once
// Gem: one gem pick-up lying on the map, and drop_gems, the one way every
// gem enters play. A drop becomes at most ten pick-ups (the value spread over
// them) or, with auto pick-up, flying gems that home on the wallet at once
// (GemMultiMesh). A pick-up pops in, slides to its resting place (stopping
// short of walls) and waits for the pointer; picking it up launches its
// flying gem. Gems count only when a flying gem reaches the wallet.

#include <array>
#include <cstdint>

#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "utilities/collision_check.h"

class LevelWorld;
class Spring;
namespace engine {
class Canvas;
}

class Gem : public engine::Node2D {
    ENGINE_CLASS(Gem, engine::Node2D)

public:
    using Scene = engine::PackedScene<Gem>;

    /// Pick-ups one drop makes at most, however large its count.
    static constexpr int MAX_SPAWN_COUNT = 10;
    /// Radius of the pick-up area the pointer's area finds (layer "Gem").
    static constexpr float PICKUP_AREA_RADIUS = 28.0f;
    /// Distance from a wall at which a sliding gem stops.
    static constexpr float WALL_MARGIN = 15.0f;
    /// Scatter of each flying gem around its record's place.
    static constexpr float FLYING_SCATTER = 25.0f;

    struct StaticSignals {
        /// A pick-up appeared and chose where to settle (read it at once).
        engine::Signal<Gem*> dropped;
    };
    static inline StaticSignals static_signals;

    Gem();
    ~Gem() override;
    /// Builds `SpriteContainer` with the gem's look.
    void build_scene() override;

    /// Drops `count` gems (a fraction is cut) at the world point `pos` of `world`'s level. Each
    /// record lies a random distance within `random_spawn_offset_range` [min, max] from `pos`;
    /// pick-ups slide by `gem_initial_pos_offset` once they popped in. With `gem_auto_pickup`, or
    /// AUTO_COLLECT_GEMS bought, the gems fly to the wallet at once.
    static void drop_gems(LevelWorld& world, double count, engine::Vec2 pos, bool gem_auto_pickup = false,
                          std::array<float, 2> random_spawn_offset_range = {0.0f, 0.0f},
                          engine::Vec2 gem_initial_pos_offset = {});

    /// Gems it is worth.
    int64_t value = 1;
    bool picked_up = false;
    /// Where it slides to, relative to where it was dropped.
    engine::Vec2 initial_pos_offset;

    /// Only the first call counts: frees the pick-up and launches its flying gem at full size.
    void pick_up();
    /// Where the slide ends (valid once the gem is ready).
    engine::Vec2 get_settle_position() const { return settle_position_; }
    CollisionCheck::BodyId get_pickup_area() const { return area_; }

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;

private:
    void remove_area();

    engine::Handle<LevelWorld> world_;
    engine::Handle<engine::Node2D> sprite_container_;
    engine::Handle<Spring> pop_spring_;
    engine::Handle<Spring> position_spring_;
    CollisionCheck::BodyId area_ = CollisionCheck::NULL_BODY;
    engine::Vec2 settle_position_;
};

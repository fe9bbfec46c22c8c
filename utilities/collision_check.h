#pragma once
// Shape queries by named layer: circles, boxes and rays against the bodies
// game objects register (an enemy's hit area, a tower's collider, a wall).
// Every body names its owner object; hits report owners by id, so a freed
// owner simply looks up as null. Backed by the engine's physics world; hits
// come nearest first.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/physics/physics_world.h"

class Enemy;

class CollisionCheck {
public:
    using BodyId = uint64_t;
    static constexpr BodyId NULL_BODY = 0;
    static constexpr int DEFAULT_MAX_RESULTS = 32;

    struct Hit {
        BodyId collider = NULL_BODY;
        engine::ObjectId owner = engine::INVALID_OBJECT_ID;
        /// Ray hits: the point hit. Overlaps: the body's position.
        engine::Vec2 position;
    };

    /// The world of the running game.
    static CollisionCheck& instance();

    /// A circle body (or, with `is_area`, an area rays pass through) on the named layer.
    BodyId add_circle(engine::ObjectId owner, engine::Vec2 position, float radius, std::string_view layer,
                      bool is_area = true);
    /// An axis-aligned box body on the named layer (walls).
    BodyId add_rectangle(engine::ObjectId owner, engine::Vec2 center, engine::Vec2 half_extents, std::string_view layer,
                         bool is_area = false);
    void set_position(BodyId body, engine::Vec2 position);
    void remove_body(BodyId body);
    int body_count() const;
    /// Removes every body (a level's world goes with it).
    void clear();

    /// Bodies on the layers overlapping the circle, at most `max_results`, nearest first.
    std::vector<Hit> circle(engine::Vec2 pos, float radius, std::initializer_list<std::string_view> collision_layers,
                            std::span<const BodyId> excluded = {}, int max_results = DEFAULT_MAX_RESULTS) const;
    std::vector<Hit> rectangle(engine::Vec2 pos, engine::Vec2 half_extents,
                               std::initializer_list<std::string_view> collision_layers,
                               std::span<const BodyId> excluded = {}, int max_results = DEFAULT_MAX_RESULTS) const;
    /// The first solid body along the segment.
    std::optional<Hit> ray(engine::Vec2 from, engine::Vec2 to, std::initializer_list<std::string_view> collision_layers,
                           std::span<const BodyId> excluded = {}) const;
    /// The nearest living enemy within `radius`, or null.
    Enemy* find_closest_enemy(engine::Vec2 pos, float radius, std::span<const engine::ObjectId> excluded_enemies = {}) const;

private:
    CollisionCheck();
    std::vector<Hit> to_hits(const std::vector<engine::OverlapHit>& found) const;

    std::unique_ptr<engine::PhysicsWorld> world_;
    mutable std::vector<engine::BodyId> exclude_scratch_;
};

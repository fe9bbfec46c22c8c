#pragma once
// Shape queries by named layer: circles, boxes and rays against the bodies
// game objects register (an enemy's hit area, a tower's collider, a wall).
// Every body names its owner object; hits report owners by id, so a freed
// owner simply looks up as null. Backed by the engine's physics world; hits
// come nearest first.

#include <cstdint>
#include <initializer_list>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/physics/physics_world.h"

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
    /// `circle`, answered from a cache of the last 64 distinct queries while the answer is at
    /// most 3 physics frames old. The list is the cache's own: read it, never keep it.
    const std::vector<Hit>& cached_circle(engine::Vec2 pos, float radius,
                                          std::initializer_list<std::string_view> collision_layers,
                                          std::span<const BodyId> excluded = {}, int max_results = DEFAULT_MAX_RESULTS);
    /// Parallel rays across `width`, left edge first; the first ray that hits gives the result.
    std::optional<Hit> wide_ray(engine::Vec2 from, engine::Vec2 to, float width, int rays,
                                std::initializer_list<std::string_view> collision_layers,
                                std::span<const BodyId> excluded = {}) const;
    /// Rays fanned over `angle`, left edge first; the first ray that hits gives the result.
    std::optional<Hit> cone(engine::Vec2 from, engine::Vec2 to, float angle, int rays,
                            std::initializer_list<std::string_view> collision_layers,
                            std::span<const BodyId> excluded = {}) const;
    /// The cache key of a circle query (exposed for tests).
    static std::string circle_cache_key(engine::Vec2 pos, float radius, uint32_t mask, std::span<const BodyId> excluded);
    static constexpr int CIRCLE_CACHE_MAX_FRAME_AGE = 3;
    static constexpr int CIRCLE_CACHE_MAX_ENTRIES = 64;
    int cached_entry_count() const { return static_cast<int>(cache_order_.size()); }

    /// The layers a body is on, and the layers an area detects.
    bool has_layer(BodyId body, std::string_view layer) const;
    bool has_mask(BodyId body, std::string_view layer) const;
    void set_layer_value(BodyId body, std::string_view layer, bool on);
    void set_mask_value(BodyId body, std::string_view layer, bool on);

private:
    CollisionCheck();
    std::vector<Hit> to_hits(const std::vector<engine::OverlapHit>& found) const;

    struct CacheEntry {
        uint64_t frame = 0;
        std::vector<Hit> result;
    };

    std::unique_ptr<engine::PhysicsWorld> world_;
    std::unordered_map<std::string, CacheEntry> cache_;
    std::deque<std::string> cache_order_;
    mutable std::vector<engine::BodyId> exclude_scratch_;
};

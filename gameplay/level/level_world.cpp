/*
 * Gives a level's entities their shared world and the segment tables of the paths they walk. A
 * path's points are looked up among the known paths, and a table is built only when none matches.
 * The cache holds weak references, so a table lives as long as some walker keeps it.
 */
#include "gameplay/level/level_world.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "entities/pool/pool_manager.h"
#include "gameplay/level/level_interface.h"
#include "utilities/shapes.h"

LevelWorld::LevelWorld(LevelInterface& level, uint64_t seed) : level_(level), rng_(seed) {}

LevelWorld::~LevelWorld() = default;

LevelWorld* LevelWorld::of(const engine::Node* node) {
    LevelInterface* level = LevelInterface::of(node);
    return level ? &level->world() : nullptr;
}

PoolManager* LevelWorld::pools() const { return engine::object_cast<PoolManager>(engine::object_from_id(pools_)); }

void LevelWorld::set_pools(PoolManager* pools) { pools_ = pools ? pools->get_instance_id() : engine::INVALID_OBJECT_ID; }

std::shared_ptr<const LevelWorld::PathSegments> LevelWorld::make_path_segments(const std::vector<engine::Vec2>& points) {
    auto table = std::make_shared<PathSegments>();
    table->reserve(points.empty() ? 0 : points.size() - 1);  // a table each lane: no room to spare
    // Written as i + 1 < size because size - 1 would wrap around for an empty list; fewer than two
    // points give an empty table.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        PathSegment seg;
        seg.from = points[i];
        seg.delta = points[i + 1] - points[i];
        const float length = points[i].distance_to(points[i + 1]);
        seg.length = length;
        // A segment of no length has no direction; the walk passes over it.
        if (seg.length > 1e-6) {
            seg.inverse_length = 1.0 / seg.length;
            const engine::Vec2 unit = seg.delta / length;
            // Rounding snaps slight slants to an axis: a delta of (10, 1) turns into (1, 0), while
            // (30, 40) becomes (1, 1).
            seg.turn_x = std::int8_t(std::round(unit.x));
            seg.turn_y = std::int8_t(std::round(unit.y));
            seg.cardinal = Shapes::is_cardinal_vector(seg.turn());
        }
        table->push_back(seg);
    }
    return table;
}

std::shared_ptr<const LevelWorld::PathSegments> LevelWorld::path_segments(const std::vector<engine::Vec2>& points) {
    // Paths that nobody walks any more leave the list as new ones come.
    std::erase_if(known_paths_, [](const KnownPath& k) { return k.segments.expired(); });
    for (const KnownPath& k : known_paths_)
        if (k.points == points) return k.segments.lock();
    std::shared_ptr<const PathSegments> table = make_path_segments(points);
    // Only a weak reference is kept here, so the returned pointer is what holds the table alive.
    known_paths_.push_back({points, table});
    return table;
}

/*
 * Translates queries by layer name into masks and filters for the engine's physics world, and its
 * answers back into Hit values. Bodies enter through the add methods; overlap and ray queries then
 * read the world without changing it. Beside the world this keeps three things that must stay in
 * step with it: a priority for a body's slot, a cache of circle answers, and the physics frame in
 * which area events were last stepped. clear resets them all together.
 */
#include "utilities/collision_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"

#include "utilities/collision_layers.h"

namespace {
// Builds a definition with one shape on one layer. The detection mask is not set here; an area
// gets its mask later through set_mask_value.
engine::BodyDef body_def(engine::ObjectId owner, engine::Vec2 position, engine::Shape shape, std::string_view layer,
                         bool is_area) {
    engine::BodyDef def;
    def.kind = is_area ? engine::BodyKind::AREA : engine::BodyKind::BODY;
    def.position = position;
    def.layers = CollisionLayers::get_layer_bit_value(layer);
    def.owner = owner;
    def.shapes.push_back(std::move(shape));
    return def;
}

// Overlap and ray queries share their filter: the layers, the excluded bodies, the cap.
engine::QueryFilter query_filter(std::initializer_list<std::string_view> layers,
                                 std::span<const CollisionCheck::BodyId> excluded, int max_results,
                                 engine::QueryOrder order) {
    engine::QueryFilter filter;
    filter.mask = CollisionCheck::mask_of(layers);
    filter.exclude = excluded;
    filter.max_results = max_results;
    filter.order = order;
    return filter;
}

// Rays need no cap or order, since a ray query gives at most one hit.
engine::RayFilter ray_filter(std::initializer_list<std::string_view> layers,
                             std::span<const CollisionCheck::BodyId> excluded) {
    engine::RayFilter filter;
    filter.mask = CollisionCheck::mask_of(layers);
    filter.exclude = excluded;
    return filter;
}

std::optional<CollisionCheck::Hit> to_hit(const std::optional<engine::RayHit>& hit) {
    if (!hit) return std::nullopt;
    return CollisionCheck::Hit{hit->body, hit->owner, hit->point};
}
} // namespace

CollisionCheck::CollisionCheck() : world_(std::make_unique<engine::PhysicsWorld>()) {}

uint32_t CollisionCheck::mask_of(std::initializer_list<std::string_view> collision_layers) {
    return CollisionLayers::get_combined_layer_bit_value(collision_layers);
}

// Prepares the priority entry of a new body and passes its id through. The array grows to the
// world's slot count, so a slot number can index it directly.
CollisionCheck::BodyId CollisionCheck::added(BodyId body) {
    if (body.is_null()) return body;
    if (priorities_.size() < world_->slot_count()) priorities_.resize(world_->slot_count());
    // Resizing fills new entries with 0, which would outrank minus infinity, and an existing entry
    // may still hold an older number. Both are overwritten, so the body starts as unranked.
    priorities_[body.slot] = -std::numeric_limits<double>::infinity();
    return body;
}

CollisionCheck::BodyId CollisionCheck::add_circle(engine::ObjectId owner, engine::Vec2 position, float radius,
                                                  std::string_view layer, bool is_area) {
    return added(world_->create_body(body_def(owner, position, engine::Shape::circle(radius), layer, is_area)));
}

CollisionCheck::BodyId CollisionCheck::add_rectangle(engine::ObjectId owner, engine::Vec2 center,
                                                     engine::Vec2 half_extents, std::string_view layer, bool is_area) {
    return added(world_->create_body(body_def(owner, center, engine::Shape::rectangle(half_extents), layer, is_area)));
}

void CollisionCheck::set_priority(BodyId body, double priority) {
    // The array is indexed by slot alone, so without this check a stale id could overwrite the
    // priority of whichever body has that slot now.
    if (world_->is_valid(body)) priorities_[body.slot] = priority;
}

CollisionCheck::BodyId CollisionCheck::add_polygons(engine::ObjectId owner, engine::Vec2 position,
                                                    std::span<const std::vector<engine::Vec2>> polygons,
                                                    std::string_view layer, bool is_area) {
    engine::BodyDef def = body_def(owner, position, engine::Shape(), layer, is_area);
    // body_def always adds a shape, so the empty placeholder passed above is removed before the
    // real pieces go in.
    def.shapes.clear();
    for (const auto& polygon : polygons)
        if (polygon.size() >= 3) def.shapes.push_back(engine::Shape::polygon(polygon));
    return world_->create_body(def);
}

void CollisionCheck::set_position(BodyId body, engine::Vec2 position) {
    if (body != NULL_BODY) world_->set_position(body, position);
}

void CollisionCheck::remove_body(BodyId body) {
    if (body != NULL_BODY) world_->remove_body(body);
}

int CollisionCheck::body_count() const { return world_->body_count(); }

void CollisionCheck::clear() {
    // A fresh world is made instead of emptying the old one. Ids carry the serial of their world,
    // so those made earlier no longer match.
    world_ = std::make_unique<engine::PhysicsWorld>();
    priorities_.clear();
    // Cached hits hold body ids of the old world and must go with it. The map and its order list
    // are emptied together because each key stands in both.
    cache_.clear();
    cache_order_.clear();
    // All bits set is a frame number the counter does not reach in practice, so the next event
    // read steps the new world even in frame 0.
    stepped_frame_ = ~uint64_t(0);
}

void CollisionCheck::step_areas() {
    engine::SceneTree* tree = engine::SceneTree::current();
    // The frame is noted so that later event reads in this frame find the step already done.
    stepped_frame_ = tree ? tree->get_physics_frames() : 0;
    world_->step();
}

void CollisionCheck::step_areas_once_per_frame() {
    engine::SceneTree* tree = engine::SceneTree::current();
    const uint64_t frame = tree ? tree->get_physics_frames() : 0;
    // Enter and exit events come from the same step, so all readers in a frame must share it; a
    // second step would replace the pairs the first reader saw. Without a scene tree the frame
    // stays 0, so only the first read steps and further steps need a direct call to step_areas.
    if (frame != stepped_frame_) step_areas();
}

std::span<const engine::AreaEvent> CollisionCheck::enter_events() {
    step_areas_once_per_frame();
    return world_->enter_events();
}

std::span<const engine::AreaEvent> CollisionCheck::exit_events() {
    step_areas_once_per_frame();
    return world_->exit_events();
}

std::vector<CollisionCheck::Hit> CollisionCheck::to_hits(const std::vector<engine::OverlapHit>& found) const {
    std::vector<Hit> hits;
    hits.reserve(found.size());
    // An overlap has no single contact point, so the body's position is looked up in the world
    // instead.
    for (const auto& f : found) hits.push_back({f.body, f.owner, world_->get_position(f.body)});
    return hits;
}

std::vector<CollisionCheck::Hit> CollisionCheck::circle(engine::Vec2 pos, float radius,
                                                        std::initializer_list<std::string_view> collision_layers,
                                                        std::span<const BodyId> excluded, int max_results,
                                                        QueryOrder order) const {
    engine::QueryFilter filter = query_filter(collision_layers, excluded, max_results, order);
    // A mask of 0 selects no layer, so the answer is empty without asking the world. The rectangle
    // and ray queries do the same.
    if (filter.mask == 0) return {};
    return to_hits(world_->overlap_circle(pos, radius, filter));
}

std::vector<CollisionCheck::Hit> CollisionCheck::rectangle(engine::Vec2 pos, engine::Vec2 half_extents,
                                                           std::initializer_list<std::string_view> collision_layers,
                                                           std::span<const BodyId> excluded, int max_results,
                                                           QueryOrder order) const {
    engine::QueryFilter filter = query_filter(collision_layers, excluded, max_results, order);
    if (filter.mask == 0) return {};
    return to_hits(world_->overlap_rectangle(pos, half_extents, filter));
}

// Skips the name lookup and the building of Hit values, for callers that query often. The span
// views `out`, so it lasts only while that vector is left unchanged.
std::span<const CollisionCheck::SlotHit> CollisionCheck::circle_slots(engine::Vec2 pos, float radius, uint32_t mask,
                                                                      std::vector<SlotHit>& out,
                                                                      int max_results) const {
    engine::QueryFilter filter;
    filter.mask = mask;
    filter.max_results = max_results;
    return world_->overlap_circle_slots(pos, radius, filter, out);
}

std::optional<CollisionCheck::Hit> CollisionCheck::ray(engine::Vec2 from, engine::Vec2 to,
                                                       std::initializer_list<std::string_view> collision_layers,
                                                       std::span<const BodyId> excluded) const {
    engine::RayFilter filter = ray_filter(collision_layers, excluded);
    if (filter.mask == 0) return std::nullopt;
    return to_hit(world_->ray_cast(from, to, filter));
}

std::string CollisionCheck::circle_cache_key(engine::Vec2 pos, float radius, uint32_t mask,
                                             std::span<const BodyId> excluded) {
    uint64_t hash = 0;
    // The order of the exclusions matters: ids hashing to 2 and 5 give 2 * 31 + 5 = 67, but 5 * 31
    // + 2 = 157 the other way round. The same set listed differently gets an entry of its own.
    for (BodyId id : excluded) hash = hash * 31u + std::hash<BodyId>()(id);  // wraps
    char buf[128];
    // Positions are rounded to whole units, so nearby queries share an answer: (10.2, 4.6) and
    // (9.8, 5.3) both give "10,5". The radius keeps three decimals.
    std::snprintf(buf, sizeof buf, "%lld,%lld,%.3f,%u,%llu", static_cast<long long>(std::llround(pos.x)),
                  static_cast<long long>(std::llround(pos.y)), double(radius), mask,
                  static_cast<unsigned long long>(hash));
    return buf;
}

const std::vector<CollisionCheck::Hit>& CollisionCheck::cached_circle(engine::Vec2 pos, float radius,
                                                                      std::initializer_list<std::string_view> collision_layers,
                                                                      std::span<const BodyId> excluded, int max_results) {
    engine::SceneTree* tree = engine::SceneTree::current();
    const uint64_t frame = tree ? tree->get_physics_frames() : 0;
    std::string key = circle_cache_key(pos, radius, mask_of(collision_layers), excluded);
    auto it = cache_.find(key);
    // An answer from frame 100 serves up to frame 103 and is worked out again in 104. The
    // subtraction is unsigned: if the counter has gone back, say from 8 to 5, it wraps to a huge
    // age and the entry is refreshed.
    if (it != cache_.end() && frame - it->second.frame <= uint64_t(CIRCLE_CACHE_MAX_FRAME_AGE)) return it->second.result;
    std::vector<Hit> result = circle(pos, radius, collision_layers, excluded, max_results);
    // Only a new key joins the order list. A refreshed entry keeps its old place, so entries are
    // dropped by when they were first added, not by when they were last used.
    if (it == cache_.end()) {
        cache_order_.push_back(key);
        it = cache_.emplace(key, CacheEntry{}).first;
    }
    it->second.frame = frame;
    it->second.result = std::move(result);
    // Erasing other entries of an unordered_map leaves this address valid, so the answer survives
    // the trimming below. A later call may refresh or drop the entry, which ends the caller's use
    // of the reference.
    const std::vector<Hit>* answer = &it->second.result;
    // The 65th distinct key pushes out the one at the front, from the map and the list alike.
    while (cache_order_.size() > size_t(CIRCLE_CACHE_MAX_ENTRIES)) {
        if (cache_order_.front() == key) break;  // never drop the answer being returned
        cache_.erase(cache_order_.front());
        cache_order_.pop_front();
    }
    return *answer;
}

std::optional<CollisionCheck::Hit> CollisionCheck::wide_ray(engine::Vec2 from, engine::Vec2 to, float width, int rays,
                                                            std::initializer_list<std::string_view> collision_layers,
                                                            std::span<const BodyId> excluded) const {
    engine::RayFilter filter = ray_filter(collision_layers, excluded);
    if (filter.mask == 0) return std::nullopt;
    return to_hit(world_->wide_ray(from, to, width, rays, filter));
}

std::optional<CollisionCheck::Hit> CollisionCheck::cone(engine::Vec2 from, engine::Vec2 to, float angle, int rays,
                                                        std::initializer_list<std::string_view> collision_layers,
                                                        std::span<const BodyId> excluded) const {
    engine::RayFilter filter = ray_filter(collision_layers, excluded);
    if (filter.mask == 0) return std::nullopt;
    return to_hit(world_->cone(from, to, angle, rays, filter));
}

bool CollisionCheck::has_layer(BodyId body, std::string_view layer) const {
    uint32_t bit = CollisionLayers::get_layer_bit_value(layer);
    // A layer whose bit is 0 gives false, and the id is checked before its layers are read, so a
    // stale id gives false too.
    return bit && world_->is_valid(body) &&
           (world_->get_layers(body) & bit);
}

bool CollisionCheck::has_mask(BodyId body, std::string_view layer) const {
    uint32_t bit = CollisionLayers::get_layer_bit_value(layer);
    return bit && world_->is_valid(body) &&
           (world_->get_mask(body) & bit);
}

void CollisionCheck::set_layer_value(BodyId body, std::string_view layer, bool on) {
    const engine::BodyId id = body;
    if (!world_->is_valid(id)) {
        // Only an id from another world is worth a warning. A null id, or one whose body was
        // removed from this world, is ignored silently.
        if (!id.is_null() && id.world != world_->serial())
            engine::log_warning("CollisionCheck: a body id of another world (or of a cleared one) refused");
        return;
    }
    uint32_t bit = CollisionLayers::get_layer_bit_value(layer);
    uint32_t layers = world_->get_layers(id);
    // Only the named bit changes: with layers 0101, switching on 0010 gives 0111, and switching
    // off 0100 gives 0001.
    world_->set_layers(id, on ? (layers | bit) : (layers & ~bit));
}

// Works as set_layer_value does, but on the layers an area detects. An area needs such a mask
// before enter_events and exit_events can report pairs for it.
void CollisionCheck::set_mask_value(BodyId body, std::string_view layer, bool on) {
    const engine::BodyId id = body;
    if (!world_->is_valid(id)) {
        if (!id.is_null() && id.world != world_->serial())
            engine::log_warning("CollisionCheck: a body id of another world (or of a cleared one) refused");
        return;
    }
    uint32_t bit = CollisionLayers::get_layer_bit_value(layer);
    uint32_t mask = world_->get_mask(id);
    world_->set_mask(id, on ? (mask | bit) : (mask & ~bit));
}

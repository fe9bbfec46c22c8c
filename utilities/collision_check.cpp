#include "utilities/collision_check.h"

#include <algorithm>
#include <cmath>

#include "entities/enemy/enemy.h"
#include "utilities/collision_layers.h"

namespace {
uint32_t mask_of(std::initializer_list<std::string_view> layers) {
    return CollisionLayers::get_combined_layer_bit_value(layers);
}
uint32_t slot_of(CollisionCheck::BodyId id) { return static_cast<uint32_t>(id & 0xFFFFFFFFu); }

bool segment_hits_circle(engine::Vec2 from, engine::Vec2 to, engine::Vec2 c, float r, float& t_out) {
    engine::Vec2 d = to - from;
    engine::Vec2 f = from - c;
    float a = d.dot(d);
    if (f.dot(f) < r * r) {
        t_out = 0.0f;
        return true;
    }
    if (a <= 0.0f) return false;
    float b = 2.0f * f.dot(d);
    float disc = b * b - 4.0f * a * (f.dot(f) - r * r);
    if (disc < 0.0f) return false;
    float t = (-b - std::sqrt(disc)) / (2.0f * a);
    if (t < 0.0f || t > 1.0f) return false;
    t_out = t;
    return true;
}

bool segment_hits_box(engine::Vec2 from, engine::Vec2 to, engine::Vec2 c, engine::Vec2 h, float& t_out) {
    float t0 = 0.0f, t1 = 1.0f;
    engine::Vec2 d = to - from;
    const float p[2] = {from.x, from.y}, dd[2] = {d.x, d.y}, lo[2] = {c.x - h.x, c.y - h.y}, hi[2] = {c.x + h.x, c.y + h.y};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(dd[i]) < 1e-9f) {
            if (p[i] < lo[i] || p[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - p[i]) / dd[i], b = (hi[i] - p[i]) / dd[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    t_out = t0;
    return true;
}
} // namespace

CollisionCheck& CollisionCheck::instance() {
    static CollisionCheck world;
    return world;
}

CollisionCheck::Body* CollisionCheck::find(BodyId id) {
    if (id == NULL_BODY) return nullptr;
    uint32_t slot = slot_of(id);
    if (slot >= bodies_.size()) return nullptr;
    Body& b = bodies_[slot];
    return (b.alive && b.id == id) ? &b : nullptr;
}

CollisionCheck::BodyId CollisionCheck::add_circle(engine::ObjectId owner, engine::Vec2 position, float radius,
                                                  std::string_view layer, bool is_area) {
    uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    Body& b = bodies_[slot];
    b = Body{};
    b.id = (static_cast<BodyId>(++generation_) << 32) | slot;
    b.owner = owner;
    b.position = position;
    b.radius = radius;
    b.is_area = is_area;
    b.layers = CollisionLayers::get_layer_bit_value(layer);
    b.alive = true;
    ++live_;
    return b.id;
}

CollisionCheck::BodyId CollisionCheck::add_rectangle(engine::ObjectId owner, engine::Vec2 center,
                                                     engine::Vec2 half_extents, std::string_view layer, bool is_area) {
    BodyId id = add_circle(owner, center, 0.0f, layer, is_area);
    Body* b = find(id);
    b->is_box = true;
    b->half_extents = half_extents;
    return id;
}

void CollisionCheck::set_position(BodyId body, engine::Vec2 position) {
    if (Body* b = find(body)) b->position = position;
}

void CollisionCheck::remove_body(BodyId body) {
    if (Body* b = find(body)) {
        b->alive = false;
        free_slots_.push_back(slot_of(body));
        --live_;
    }
}

int CollisionCheck::body_count() const { return live_; }

void CollisionCheck::clear() {
    bodies_.clear();
    free_slots_.clear();
    live_ = 0;
}

std::vector<CollisionCheck::Hit> CollisionCheck::overlap(engine::Vec2 pos, float radius, engine::Vec2 half,
                                                         bool query_box, uint32_t mask,
                                                         std::span<const BodyId> excluded, int max_results) const {
    std::vector<Hit> hits;
    if (mask == 0 || max_results <= 0) return hits;
    scratch_.clear();
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        const Body& b = bodies_[i];
        if (!b.alive || !(b.layers & mask)) continue;
        bool touches;
        if (!query_box && !b.is_box) {
            float r = radius + b.radius;
            touches = pos.distance_squared_to(b.position) < r * r;
        } else {
            // Box against circle or box: compare the gaps on each axis.
            engine::Vec2 qh = query_box ? half : engine::Vec2(radius, radius);
            engine::Vec2 bh = b.is_box ? b.half_extents : engine::Vec2(b.radius, b.radius);
            touches = std::fabs(pos.x - b.position.x) <= qh.x + bh.x && std::fabs(pos.y - b.position.y) <= qh.y + bh.y;
        }
        if (!touches) continue;
        if (std::find(excluded.begin(), excluded.end(), b.id) != excluded.end()) continue;
        scratch_.push_back({pos.distance_squared_to(b.position), i});
    }
    std::stable_sort(scratch_.begin(), scratch_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t n = std::min(scratch_.size(), static_cast<size_t>(max_results));
    hits.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const Body& b = bodies_[scratch_[k].second];
        hits.push_back({b.id, b.owner, b.position});
    }
    return hits;
}

std::vector<CollisionCheck::Hit> CollisionCheck::circle(engine::Vec2 pos, float radius,
                                                        std::initializer_list<std::string_view> collision_layers,
                                                        std::span<const BodyId> excluded, int max_results) const {
    return overlap(pos, radius, {}, false, mask_of(collision_layers), excluded, max_results);
}

std::vector<CollisionCheck::Hit> CollisionCheck::rectangle(engine::Vec2 pos, engine::Vec2 half_extents,
                                                           std::initializer_list<std::string_view> collision_layers,
                                                           std::span<const BodyId> excluded, int max_results) const {
    return overlap(pos, 0.0f, half_extents, true, mask_of(collision_layers), excluded, max_results);
}

std::optional<CollisionCheck::Hit> CollisionCheck::ray(engine::Vec2 from, engine::Vec2 to,
                                                       std::initializer_list<std::string_view> collision_layers,
                                                       std::span<const BodyId> excluded) const {
    uint32_t mask = mask_of(collision_layers);
    if (mask == 0) return std::nullopt;
    std::optional<Hit> best;
    float best_t = 2.0f;
    for (const Body& b : bodies_) {
        if (!b.alive || b.is_area || !(b.layers & mask)) continue;
        if (std::find(excluded.begin(), excluded.end(), b.id) != excluded.end()) continue;
        float t;
        bool hit = b.is_box ? segment_hits_box(from, to, b.position, b.half_extents, t)
                            : segment_hits_circle(from, to, b.position, b.radius, t);
        if (hit && t < best_t) {
            best_t = t;
            best = Hit{b.id, b.owner, from.lerp(to, t)};
        }
    }
    return best;
}

Enemy* CollisionCheck::find_closest_enemy(engine::Vec2 pos, float radius,
                                          std::span<const engine::ObjectId> excluded_enemies) const {
    Enemy* best = nullptr;
    float best_d = 0.0f;
    for (const Hit& hit : circle(pos, radius, {"Enemy"})) {
        auto* enemy = dynamic_cast<Enemy*>(engine::object_from_id(hit.owner));
        if (!enemy || enemy->is_dead) continue;
        if (std::find(excluded_enemies.begin(), excluded_enemies.end(), hit.owner) != excluded_enemies.end()) continue;
        float d = pos.distance_squared_to(enemy->get_global_position());
        if (!best || d < best_d) {
            best = enemy;
            best_d = d;
        }
    }
    return best;
}

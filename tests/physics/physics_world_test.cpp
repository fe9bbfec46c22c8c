/*
 * Tests the physics world's queries, body ids and shape edits, together with the layer name table
 * and the spatial grid. Queries filter by layer, kind and exclusion list, then return hits nearest
 * first, with creation order deciding ties. Much of the code guards that order against things that
 * must not influence it: the cell size, the path a body took, reused slots and result limits.
 * Random scenes use fixed seeds and are checked against a second world or an unfiltered walk
 * instead of stored results. Bad ids and bad numbers have to be refused without changing any
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_layer_names.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/spatial_grid.h"

using namespace engine;

namespace {

constexpr LayerMask ENEMY = 1u << 0;
constexpr LayerMask WALL = 1u << 2;
constexpr LayerMask POOL = 1u << 3;

// The defaults give a solid ENEMY body without an owner, so a test spells out only what differs
// from that.
BodyId add_circle(PhysicsWorld& w, Vec2 pos, float r, LayerMask layers = ENEMY, BodyKind kind = BodyKind::BODY,
                  ObjectId owner = 0) {
    BodyDef def;
    def.kind = kind;
    def.position = pos;
    def.layers = layers;
    def.owner = owner;
    def.shapes = {Shape::circle(r)};
    return w.create_body(def);
}

// Drops the shape index but keeps the order of the hits, so comparing id lists also checks the
// sorting.
std::vector<BodyId> ids(const std::vector<OverlapHit>& hits) {
    std::vector<BodyId> out;
    for (const auto& h : hits) out.push_back(h.body);
    return out;
}

} // namespace

TEST(PhysicsWorld, LayerMaskKindsExclusionsAndDisabled) {
    PhysicsWorld w;
    // Four circles of radius 5 sit at the origin and 10 away from it, so a query of radius 30
    // reaches all of them and only the filters decide what comes back.
    BodyId enemy = add_circle(w, {0, 0}, 5, ENEMY, BodyKind::BODY, 11);
    BodyId wall = add_circle(w, {10, 0}, 5, WALL);
    BodyId pool = add_circle(w, {-10, 0}, 5, POOL, BodyKind::AREA);
    BodyId both = add_circle(w, {0, 10}, 5, ENEMY | WALL);

    EXPECT_TRUE(w.overlap_circle({}, 30, {.mask = 0}).empty());  // an empty mask matches nothing
    EXPECT_EQ(ids(w.overlap_circle({}, 30, {.mask = ENEMY})), (std::vector<BodyId>{enemy, both}));
    EXPECT_EQ(ids(w.overlap_circle({}, 30, {.mask = POOL})), (std::vector<BodyId>{pool}));
    // Overlap queries include areas unless told otherwise, while rays leave them out by default.
    EXPECT_TRUE(w.overlap_circle({}, 30, {.mask = POOL, .hit_areas = false}).empty());
    EXPECT_EQ(w.overlap_circle({}, 30).size(), 4u);

    const std::vector<BodyId> skip{enemy, BodyId{99, 1}};  // an unknown id is ignored
    EXPECT_EQ(ids(w.overlap_circle({}, 30, {.mask = ENEMY, .exclude = skip})), (std::vector<BodyId>{both}));

    // Rays stop at solid bodies only unless asked.
    EXPECT_FALSE(w.ray_cast({-30, 0}, {-12, 0}, {.mask = POOL}).has_value());
    // The pool covers x from -15 to -5, so a ray ending at -12 gets into the pool but not as far
    // as the enemy.
    EXPECT_TRUE(w.ray_cast({-30, 0}, {-12, 0}, {.mask = POOL, .hit_areas = true}).has_value());
    // On its way from the left this ray meets the pool first, at -15, and passes through it
    // because it is an area. The first solid surface is the enemy's, at -5.
    auto first = w.ray_cast({-30, 0}, {30, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, enemy);
    EXPECT_EQ(first->owner, 11u);
    EXPECT_EQ(w.ray_cast({-30, 0}, {30, 0}, {.exclude = skip})->body, wall);

    ASSERT_TRUE(w.set_enabled(enemy, false));
    EXPECT_EQ(ids(w.overlap_circle({}, 30, {.mask = ENEMY})), (std::vector<BodyId>{both}));
    // Re-enabling alone would bring the enemy back into the ENEMY query; moving it to WALL takes
    // it out again, so the result stays the same for a different reason.
    w.set_enabled(enemy, true);
    w.set_layers(enemy, WALL);
    EXPECT_EQ(ids(w.overlap_circle({}, 30, {.mask = ENEMY})), (std::vector<BodyId>{both}));
}

TEST(PhysicsWorld, OrderIsNearestFirstAndLimitKeepsTheNearest) {
    PhysicsWorld w(64.0f);
    // A fixed seed repeats the same scene on every run, and braced initialisers draw x before y,
    // so the coordinates do not depend on evaluation order.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-300, 300);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 200; ++i) bodies.push_back(add_circle(w, {coord(rng), coord(rng)}, 8));
    // Equal distances fall back to creation order.
    BodyId tie_a = add_circle(w, {50, 0}, 8);
    BodyId tie_b = add_circle(w, {-50, 0}, 8);

    auto check = [&](Vec2 c, float r, int limit) {
        auto hits = w.overlap_circle(c, r, {.max_results = limit});
        std::vector<std::pair<float, std::uint64_t>> keys;
        // The second part of the key is the position in the list, which always rises. Equal
        // distances therefore pass here, and only a nearer hit after a farther one breaks the
        // sorting.
        for (size_t i = 0; i < hits.size(); ++i) keys.push_back({c.distance_squared_to(w.get_position(hits[i].body)), i});
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_LE(hits.size(), static_cast<size_t>(limit));
        // The cap keeps the nearest: nothing left out is nearer than the last kept.
        auto all = w.overlap_circle(c, r, {.max_results = 100000});
        auto all_ids = ids(all);
        EXPECT_GE(all_ids.size(), hits.size());
        // Cuts the uncapped list to the capped length and compares the two. With 32 kept out of,
        // say, 50, the first 32 ids must match one by one.
        all_ids.resize(std::min(all_ids.size(), hits.size()));
        EXPECT_EQ(all_ids, ids(hits));
        return ids(hits);
    };
    auto first = check({0, 0}, 150, 32);
    // A full 32 means the limit was really reached, so the comparison inside the lambda is not
    // just a list against itself.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(check({0, 0}, 150, 32), first);  // the same answer every time
    // Both tied bodies are 50 from the centre, and the limit of 1000 is above the 202 bodies, so
    // neither can be cut off.
    auto tied = w.overlap_circle({0, 0}, 60, {.max_results = 1000});
    auto find_id = [&](BodyId id) {
        return std::find_if(tied.begin(), tied.end(), [&](const OverlapHit& h) { return h.body == id; });
    };
    EXPECT_LT(find_id(tie_a), find_id(tie_b));
    // A limit of zero means no results, not unlimited ones.
    EXPECT_TRUE(w.overlap_circle({0, 0}, 150, {.max_results = 0}).empty());

    // Moving, removing and re-adding keep the rule.
    for (int step = 0; step < 5; ++step) {
        // Each body shifts by up to 60 along each axis, which is close to the cell size of 64, so
        // many of them change cells between checks.
        for (BodyId id : bodies) w.set_position(id, w.get_position(id) + Vec2{coord(rng), coord(rng)} * 0.2f);
        check({10, -20}, 120, 16);
    }
    // The position has to be read before the removal, because the id is refused afterwards.
    Vec2 where = w.get_position(bodies[3]);
    w.remove_body(bodies[3]);
    bodies[3] = add_circle(w, where, 8);
    check({10, -20}, 120, 16);
    check(where, 40, 5);
}

TEST(PhysicsWorld, OrderDoesNotDependOnHowBodiesGotThere) {
    // All at the same distance from the origin: only creation order can decide.
    const std::vector<Vec2> ring{{50, 0}, {0, 50}, {-50, 0}, {0, -50}, {30, 40}, {-40, 30}, {-30, -40}, {40, -30}};
    // The first world gets its bodies placed directly; the second gets the same ring only after a
    // long walk through other cells.
    PhysicsWorld direct(32.0f), wandered(32.0f);
    std::vector<BodyId> a, b;
    for (Vec2 p : ring) a.push_back(add_circle(direct, p, 4));
    for (size_t i = 0; i < ring.size(); ++i) b.push_back(add_circle(wandered, {-400.0f + 90.0f * i, 300}, 4));
    for (int step = 0; step < 30; ++step)
        for (size_t i = 0; i < b.size(); ++i)
            wandered.set_position(b[i], Vec2::from_angle(0.7f * step + i) * (10.0f * step));
    // Setting the exact ring positions at the end leaves no rounding from the walk, so any
    // remaining difference would come from the grid's history.
    for (size_t i = 0; i < b.size(); ++i) wandered.set_position(b[i], ring[i]);

    EXPECT_EQ(ids(direct.overlap_circle({}, 60)), a);  // creation order
    EXPECT_EQ(ids(wandered.overlap_circle({}, 60)), b);
    // With all eight tied, the limit of 3 must keep the three created first.
    EXPECT_EQ(ids(wandered.overlap_circle({}, 60, {.max_results = 3})), (std::vector<BodyId>{b[0], b[1], b[2]}));
    auto ray_a = direct.ray_cast_all({-100, 0}, {100, 0});
    auto ray_b = wandered.ray_cast_all({-100, 0}, {100, 0});
    // The ray runs along the x axis and crosses only the circles at -50 and 50. Distance along the
    // ray decides here, so entry 2 comes before entry 0 although it was created later.
    ASSERT_EQ(ray_a.size(), 2u);
    EXPECT_EQ(ray_a[0].body, a[2]);
    ASSERT_EQ(ray_b.size(), 2u);
    EXPECT_EQ(ray_b[0].body, b[2]);
    EXPECT_EQ(ray_a[0].point, ray_b[0].point);
}

TEST(PhysicsWorld, GridGivesTheSameAnswersAsOneBigCell) {
    // Same bodies, same moves: a fine grid and a single huge cell must agree exactly.
    PhysicsWorld fine(32.0f), coarse(1.0e6f);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> coord(-500, 500), unit(0, 1);
    std::vector<BodyId> a, b;
    for (int i = 0; i < 300; ++i) {
        BodyDef def;
        def.position = {coord(rng), coord(rng)};
        def.rotation = unit(rng) * 6.0f;
        // Layers cycle through bits 0, 1 and 2. The mask of 5 used further down selects bits 0 and
        // 2 and so skips every body with i % 3 equal to 1.
        def.layers = 1u << (i % 3);
        def.kind = i % 5 == 0 ? BodyKind::AREA : BodyKind::BODY;
        switch (i % 4) {
        case 0: def.shapes = {Shape::circle(4 + unit(rng) * 30)}; break;
        case 1: def.shapes = {Shape::rectangle({5 + unit(rng) * 40, 3 + unit(rng) * 10})}; break;
        // An L-shaped, concave outline: a point in its notch, such as (20, 40), is inside the
        // bounds but outside the shape.
        case 2: def.shapes = {Shape::polygon(std::vector<Vec2>{{0, 0}, {60, 0}, {60, 60}, {40, 60}, {40, 20}, {0, 20}})}; break;
        default: def.shapes = {Shape::segment({-50, 0}, {50, 10}), Shape::circle(6, {0, 30})}; break;
        }
        // Both worlds must create their bodies in the same order, or slots and generations would
        // no longer line up for the comparisons.
        a.push_back(fine.create_body(def));
        b.push_back(coarse.create_body(def));
    }
    size_t found = 0;
    auto same_overlaps = [&found](const std::vector<OverlapHit>& x, const std::vector<OverlapHit>& y) {
        // A failed ASSERT leaves only this lambda. That is enough to keep the loop below from
        // reading past the shorter list, while the test itself goes on.
        ASSERT_EQ(x.size(), y.size());
        found += x.size();
        // Two worlds: the same slot and generation, never the same id.
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].body.to_u64(), y[i].body.to_u64());
            EXPECT_EQ(x[i].shape_index, y[i].shape_index);
        }
    };
    for (int round = 0; round < 20; ++round) {
        for (size_t i = 0; i < a.size(); ++i) {
            // The values are drawn once and given to both worlds; drawing them separately would
            // give the worlds different scenes.
            Vec2 p{coord(rng), coord(rng)};
            float rot = unit(rng) * 6.0f;
            fine.set_transform(a[i], p, rot);
            coarse.set_transform(b[i], p, rot);
        }
        for (int q = 0; q < 10; ++q) {
            Vec2 c{coord(rng), coord(rng)};
            float r = unit(rng) * 200;
            same_overlaps(fine.overlap_circle(c, r, {.max_results = 64}), coarse.overlap_circle(c, r, {.max_results = 64}));
            same_overlaps(fine.overlap_rectangle(c, {r, r * 0.5f}, {.mask = 5}),
                          coarse.overlap_rectangle(c, {r, r * 0.5f}, {.mask = 5}));
            const Shape turned = Shape::rectangle({r, r * 0.3f});
            same_overlaps(fine.overlap_shape(turned, c, 0.3f), coarse.overlap_shape(turned, c, 0.3f));
            same_overlaps(fine.overlap_point(c), coarse.overlap_point(c));
            Vec2 to = c + Vec2{coord(rng), coord(rng)};
            auto ra = fine.ray_cast_all(c, to), rb = coarse.ray_cast_all(c, to);
            ASSERT_EQ(ra.size(), rb.size());
            for (size_t i = 0; i < ra.size(); ++i) {
                EXPECT_EQ(ra[i].body.to_u64(), rb[i].body.to_u64());
                EXPECT_EQ(ra[i].point, rb[i].point);
            }
        }
    }
    EXPECT_GT(found, 500u);  // the comparison saw real hits
    // A huge query and a huge body work too (side list and whole-grid walk).
    BodyDef big;
    // The size is given as half extents, so this body reaches 100000 to each side and covers the
    // point at 90000 tested below, far from the small bodies.
    big.shapes = {Shape::rectangle({1.0e5f, 1.0e5f})};
    BodyId wall_fine = fine.create_body(big);
    coarse.create_body(big);
    same_overlaps(fine.overlap_circle({}, 1.0e7f, {.max_results = 1000}), coarse.overlap_circle({}, 1.0e7f, {.max_results = 1000}));
    EXPECT_EQ(fine.overlap_point({9.0e4f, -9.0e4f}).front().body, wall_fine);
}

TEST(PhysicsWorld, StaleIdsAreRejected) {
    PhysicsWorld w;
    BodyId old = add_circle(w, {0, 0}, 5, ENEMY, BodyKind::BODY, 7);
    ASSERT_TRUE(w.remove_body(old));
    // From here on the id is dead: setters return false, getters return their empty value and
    // add_shape returns -1. None of them may touch the slot.
    EXPECT_FALSE(w.is_valid(old));
    EXPECT_FALSE(w.remove_body(old));
    EXPECT_FALSE(w.set_position(old, {1, 1}));
    EXPECT_EQ(w.get_owner(old), INVALID_OBJECT_ID);
    EXPECT_EQ(w.get_layers(old), 0u);
    EXPECT_EQ(w.add_shape(old, Shape::circle(1)), -1);
    EXPECT_FALSE(w.is_valid(BodyId{}));
    // A slot number far beyond those in use must be refused, not used as an index.
    EXPECT_FALSE(w.is_valid(BodyId{1000, 1}));

    BodyId reused = add_circle(w, {0, 0}, 5);
    EXPECT_EQ(reused.slot, old.slot);  // the slot comes back with a new generation
    EXPECT_NE(reused, old);
    EXPECT_FALSE(w.is_valid(old));
    // Slot numbers match, so only the generation keeps this call from changing the new body's
    // layers.
    EXPECT_FALSE(w.set_layers(old, WALL));
    EXPECT_EQ(w.get_layers(reused), ENEMY);
    EXPECT_EQ(ids(w.overlap_circle({}, 10)), (std::vector<BodyId>{reused}));
    EXPECT_EQ(w.body_count(), 1);
}

TEST(PhysicsWorld, IdsOfAnotherWorldAreRefusedWithAWarning) {
    // A replaced world hands out the same first slot and generation again.
    auto old_world = std::make_unique<PhysicsWorld>();
    const BodyId kept = add_circle(*old_world, {0, 0}, 5);
    old_world = std::make_unique<PhysicsWorld>();
    // Despite the pointer's name, this is the new world; the one that issued `kept` has been
    // destroyed.
    PhysicsWorld& w = *old_world;
    const BodyId first = add_circle(w, {0, 0}, 5, ENEMY, BodyKind::BODY, 7);
    // The packed numbers are equal while the ids are not, so comparing ids also takes the world
    // into account. Code that stores only the number loses that protection.
    ASSERT_EQ(first.to_u64(), kept.to_u64());
    ASSERT_NE(first, kept);

    EXPECT_FALSE(w.is_valid(kept));  // a plain check stays quiet
    engine::LogCapture log;
    EXPECT_FALSE(w.remove_body(kept));
    EXPECT_FALSE(w.set_position(kept, {50, 50}));
    EXPECT_FALSE(w.set_layers(kept, WALL));
    EXPECT_EQ(w.get_owner(kept), INVALID_OBJECT_ID);
    EXPECT_TRUE(log.contains("another world"));
    // The body in that slot is untouched.
    EXPECT_TRUE(w.is_valid(first));
    EXPECT_EQ(w.get_position(first), Vec2(0, 0));
    EXPECT_EQ(w.get_layers(first), ENEMY);
    EXPECT_EQ(w.body_count(), 1);
    // An excluded foreign id excludes nothing.
    const std::vector<BodyId> skip{kept};
    EXPECT_EQ(ids(w.overlap_circle({}, 10, {.exclude = skip})), (std::vector<BodyId>{first}));

    // Null ids are no one's and warn nowhere.
    log.clear();
    EXPECT_FALSE(w.remove_body(NULL_BODY_ID));
    EXPECT_EQ(log.count(engine::LogLevel::WARNING), 0);
}

TEST(PhysicsWorld, ShapesAndTransformsCanChange) {
    PhysicsWorld w;
    BodyId id = add_circle(w, {0, 0}, 5);
    // The new shape gets index 1 because the circle already holds 0. Its offset of 100 is relative
    // to the body.
    EXPECT_EQ(w.add_shape(id, Shape::rectangle({2, 2}, {100, 0})), 1);
    EXPECT_EQ(w.overlap_circle({100, 0}, 1).front().shape_index, 1);
    ASSERT_TRUE(w.set_shape(id, 0, Shape::circle(48)));
    // Both shapes overlap: the lowest index is reported. At 78 = 48 + 30 the circles only touch.
    EXPECT_EQ(w.overlap_circle({77.9f, 0}, 30).front().shape_index, 0);
    // The query reaches to x = 108 and the small rectangle starts at 98, so shape 1 is still hit
    // once the big circle no longer counts.
    EXPECT_EQ(w.overlap_circle({78, 0}, 30).front().shape_index, 1);
    EXPECT_FALSE(w.set_shape(id, 5, Shape::circle(1)));

    // The quarter turn carries the offset from (100, 0) to (0, 100), so the rectangle is found
    // below the body and no longer to its right.
    ASSERT_TRUE(w.set_transform(id, {0, 0}, std::numbers::pi_v<float> / 2));
    EXPECT_EQ(w.overlap_circle({0, 100}, 1).front().shape_index, 1);  // turned a quarter clockwise
    EXPECT_TRUE(w.overlap_circle({100, 0}, 1).empty());

    LogCapture capture;
    // A NaN coordinate is refused as a whole, so the old position must survive the call.
    EXPECT_FALSE(w.set_position(id, {NAN, 0}));
    EXPECT_TRUE(capture.contains("non-finite"));
    EXPECT_EQ(w.get_position(id), Vec2(0, 0));
    EXPECT_TRUE(w.overlap_circle({NAN, 0}, 10).empty());
    // Bad query input, such as a negative radius, gives an empty result.
    EXPECT_TRUE(w.overlap_circle({0, 0}, -1).empty());

    // A body may be left without shapes, in which case even a query right on top of it finds
    // nothing.
    ASSERT_TRUE(w.clear_shapes(id));
    EXPECT_TRUE(w.overlap_circle({}, 1000).empty());
}

TEST(PhysicsWorld, WideRayTakesTheFirstRayThatHits) {
    PhysicsWorld w;
    auto wall_at = [&](Vec2 p) {
        BodyDef def;
        def.position = p;
        def.layers = WALL;
        def.shapes = {Shape::rectangle({1, 1})};
        return w.create_body(def);
    };
    // Travel to the right: the left edge (seen on screen) is 10 up, the right edge 10 down.
    BodyId right_near = wall_at({40, 10});
    // A width of 20 with 3 rays puts them at y = -10, 0 and 10, tried in that order. Only the last
    // one meets a wall so far.
    EXPECT_EQ(w.wide_ray({0, 0}, {100, 0}, 20, 3, {.mask = WALL})->body, right_near);
    BodyId centre = wall_at({70, 0});
    // The centre wall is farther away, 70 against 40, but its ray is tried earlier. Order decides
    // here, not distance.
    EXPECT_EQ(w.wide_ray({0, 0}, {100, 0}, 20, 3, {.mask = WALL})->body, centre);
    BodyId left_far = wall_at({90, -10});
    auto hit = w.wide_ray({0, 0}, {100, 0}, 20, 3, {.mask = WALL});
    EXPECT_EQ(hit->body, left_far);
    // The wall is centred at x = 90 with a half extent of 1, so its near face is at 89.
    EXPECT_TRUE(hit->point.is_equal_approx({89, -10}));
    EXPECT_FALSE(w.wide_ray({0, 0}, {100, 0}, 20, 3, {.mask = ENEMY}).has_value());

    LogCapture capture;
    // A single ray cannot span a width. The call warns and still answers, with the centre wall and
    // not the left one.
    EXPECT_EQ(w.wide_ray({0, 0}, {100, 0}, 20, 1, {.mask = WALL})->body, centre);
    EXPECT_TRUE(capture.contains("at least 2 rays"));
}

TEST(PhysicsWorld, ConeFansFromTheLeftEdge) {
    PhysicsWorld w;
    const float quarter = std::numbers::pi_v<float> / 4;
    auto wall_on = [&](float angle, float dist) {
        BodyDef def;
        // The angle is measured from the x axis with y pointing down, so positive angles lie below
        // the cone's axis.
        def.position = Vec2::from_angle(angle) * dist;
        def.shapes = {Shape::circle(2)};
        return w.create_body(def);
    };
    BodyId right = wall_on(quarter, 30);    // down-right on screen: the last ray
    BodyId left = wall_on(-quarter, 90);    // up-right: the first ray
    // A quarter-circle spread with 3 rays gives angles of -45, 0 and 45 degrees. The body at 90
    // wins over the one at 30 because the first ray finds it.
    auto hit = w.cone({0, 0}, {100, 0}, std::numbers::pi_v<float> / 2, 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, left);
    w.remove_body(left);
    EXPECT_EQ(w.cone({0, 0}, {100, 0}, std::numbers::pi_v<float> / 2, 3)->body, right);
    // The direction's length is also the reach: at 20 the rays end before the remaining circle,
    // whose near edge is at 28.
    EXPECT_FALSE(w.cone({0, 0}, {20, 0}, std::numbers::pi_v<float> / 2, 3).has_value());  // too short
}

TEST(PhysicsLayerNames, NamesBitsAndMasks) {
    PhysicsLayerNames names;
    names.set_name(0, "Enemy");
    names.set_name(1, "Tower");
    names.set_name(2, "Wall");
    names.set_name(5, "Wall");  // the higher layer wins
    EXPECT_EQ(names.find("Enemy"), 0);
    EXPECT_EQ(names.find("Wall"), 5);
    EXPECT_EQ(names.bit_value("Tower"), 2u);
    EXPECT_EQ(names.find("Pool"), -1);
    // An unknown name gives an empty mask, which matches nothing, so a misspelt layer finds no
    // bodies instead of all of them.
    EXPECT_EQ(names.bit_value("Pool"), 0u);
    EXPECT_EQ(names.find(""), -1);  // unnamed layers are not found by the empty name

    std::vector<std::string> unknown;
    const std::vector<std::string_view> list{"Enemy", "Pool", "Tower"};
    // Enemy is bit 0 and Tower bit 1, which together make 3. The unknown name adds no bit but is
    // reported through the optional list.
    EXPECT_EQ(names.mask_of(list, &unknown), 3u);
    EXPECT_EQ(unknown, (std::vector<std::string>{"Pool"}));
    EXPECT_EQ(names.mask_of(std::vector<std::string_view>{}), 0u);
    EXPECT_EQ(names.mask_of(std::vector<std::string>{"Wall"}), 1u << 5);

    LogCapture capture;
    // Valid layers run from 0 to 31, one for each bit of the mask. Both calls lie just outside
    // that range, so each must warn and store nothing.
    names.set_name(32, "Nope");
    names.set_name(-1, "Nope");
    EXPECT_EQ(capture.count(LogLevel::WARNING), 2);
    EXPECT_FALSE(names.has("Nope"));
    EXPECT_EQ(names.name_of(31), "");
    EXPECT_EQ(names.name_of(99), "");
}

// The walk by layer skips the entries on none of the layers, spanning and
// side-list ones included, and gives the rest in the full walk's order.
TEST(SpatialGrid, WalkByLayerKeepsTheFullWalksOrder) {
    SpatialGrid grid(64.0f);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-300.0f, 300.0f), size(1.0f, 200.0f);
    for (std::uint32_t key = 0; key < 300; ++key) {
        SpatialGrid::Entry e;
        e.key = key;
        // A third of the entries are on no layer at all, a third on ENEMY and a third on two
        // layers at once, so the walk has to handle both empty and combined masks.
        e.layers = key % 3 == 0 ? 0u : (key % 3 == 1 ? ENEMY : WALL | POOL);
        // A radius of 40000 spans 1250 cells of 64 in each direction, which is why such entries
        // are kept outside the normal cells.
        const float r = key % 7 == 0 ? 40000.0f : (key % 2 ? size(rng) : 2.0f);  // side list, spanning, one cell
        e.x = at(rng);
        e.y = at(rng);
        e.radius = r;
        grid.set(e, Rect2{{e.x - r, e.y - r}, {2 * r, 2 * r}});
    }
    for (const LayerMask layers : {ENEMY, POOL, ENEMY | WALL, LayerMask(0)}) {
        const Rect2 area{{-120.0f, -80.0f}, {200.0f, 150.0f}};
        std::vector<std::uint32_t> full, by_layer;
        // The reference list: the full walk visits every entry in the area and the layer test is
        // done by hand. Returning true keeps the walk going.
        grid.visit(area, [&](const SpatialGrid::Entry& e) {
            if (e.layers & layers) full.push_back(e.key);
            return true;
        });
        grid.visit_layers(area, layers, [&](const SpatialGrid::Entry& e) {
            // The entries handed over must already match; filtering them here again would hide a
            // walk that skips nothing.
            EXPECT_NE(e.layers & layers, 0u) << e.key;
            by_layer.push_back(e.key);
            return true;
        });
        EXPECT_EQ(by_layer, full) << layers;
        // With the empty mask both lists are rightly empty. For the others, an empty list would
        // mean that nothing had been compared.
        if (layers != 0) {
            EXPECT_FALSE(full.empty());
        }
    }
}

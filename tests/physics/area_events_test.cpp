/*
 * Checks the enter and exit events that areas produce when bodies or other areas start or stop
 * overlapping them. Moves, mask changes, disabling and removal report nothing by themselves; the
 * next step compares the overlaps with those of the step before and refills both event buffers.
 * The tests therefore change the world, step once and compare the whole buffer, which checks the
 * order of events along with their content. The last test replays one long script in two worlds
 * and expects identical logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

constexpr LayerMask ENEMY = 1u << 0;
constexpr LayerMask POOL = 1u << 3;

// Keeps just the two ids of an event, so expected lists stay short; owners are checked separately
// where they matter.
struct Pair {
    BodyId area, other;
    bool operator==(const Pair&) const = default;
};

// Copies in buffer order, so comparing the resulting vectors also fails when the right events come
// in the wrong order.
std::vector<Pair> pairs(std::span<const AreaEvent> events) {
    std::vector<Pair> out;
    for (const AreaEvent& e : events) out.push_back({e.area, e.other});
    return out;
}

class AreaEvents : public ::testing::Test {
protected:
    // For an area, `mask` picks the layers it detects, while `layers` is what others can detect it
    // by. Detection is one-sided: a target needs no mask of its own.
    BodyId circle(Vec2 pos, float r, BodyKind kind, LayerMask layers, LayerMask mask, ObjectId owner = 0) {
        BodyDef def;
        def.kind = kind;
        def.position = pos;
        def.layers = layers;
        def.mask = mask;
        def.owner = owner;
        def.shapes = {Shape::circle(r)};
        return world.create_body(def);
    }
    std::vector<Pair> enters() const { return pairs(world.enter_events()); }
    std::vector<Pair> exits() const { return pairs(world.exit_events()); }

    PhysicsWorld world;
};

} // namespace

TEST_F(AreaEvents, EnterStayExitAndReenter) {
    BodyId pool = circle({0, 0}, 48, BodyKind::AREA, POOL, ENEMY, 100);
    BodyId enemy = circle({200, 0}, 10, BodyKind::BODY, ENEMY, 0, 200);
    world.step();
    EXPECT_TRUE(enters().empty());

    // The radii add up to 58. At a distance of 50 the circles overlap, but the move is reported
    // only once the world has stepped.
    world.set_position(enemy, {50, 0});
    world.step();
    ASSERT_EQ(enters(), (std::vector<Pair>{{pool, enemy}}));
    EXPECT_EQ(world.enter_events()[0].area_owner, 100u);
    EXPECT_EQ(world.enter_events()[0].other_owner, 200u);
    EXPECT_TRUE(world.is_detecting(pool, enemy));

    world.set_position(enemy, {40, 0});
    world.step();  // still inside: nothing new
    EXPECT_TRUE(enters().empty());
    EXPECT_TRUE(exits().empty());

    world.set_position(enemy, {58, 0});  // 58 = 48 + 10: only touching
    world.step();
    EXPECT_EQ(exits(), (std::vector<Pair>{{pool, enemy}}));
    EXPECT_FALSE(world.is_detecting(pool, enemy));

    // Coming back after an exit counts as a new enter, even though the same pair was reported
    // before.
    world.set_position(enemy, {0, 0});
    world.step();
    EXPECT_EQ(enters(), (std::vector<Pair>{{pool, enemy}}));
    EXPECT_EQ(world.step_count(), 5u);
}

TEST_F(AreaEvents, MaskLayersDisablingAndAreasDetectingAreas) {
    BodyId pool = circle({0, 0}, 48, BodyKind::AREA, POOL, ENEMY);
    // The enemy area has an empty mask, so it is detected by the pool but does not detect the pool
    // in return.
    BodyId enemy_area = circle({10, 0}, 10, BodyKind::AREA, ENEMY, 0);
    BodyId tower = circle({-10, 0}, 10, BodyKind::BODY, 1u << 1, 0);
    world.step();
    // Only the pool has a mask; it sees the enemy area but not the tower's layer.
    EXPECT_EQ(enters(), (std::vector<Pair>{{pool, enemy_area}}));

    // Widening the mask adds the tower's pair only. The enemy area was already inside and matches
    // both masks, so it gets no second enter.
    world.set_mask(pool, ENEMY | (1u << 1));
    world.step();
    EXPECT_EQ(enters(), (std::vector<Pair>{{pool, tower}}));

    world.set_enabled(enemy_area, false);
    world.step();
    EXPECT_EQ(exits(), (std::vector<Pair>{{pool, enemy_area}}));

    // An empty mask ends whatever pairs are left. The enemy area already had its exit when it was
    // disabled and must not get another.
    world.set_mask(pool, 0);
    world.step();
    EXPECT_EQ(exits(), (std::vector<Pair>{{pool, tower}}));
}

TEST_F(AreaEvents, RemovalReportsExitsOnTheNextStep) {
    BodyId pool = circle({0, 0}, 48, BodyKind::AREA, POOL, ENEMY, 1);
    // Pool and slime cover the same spot, but both are on POOL and look for ENEMY, so they do not
    // detect each other.
    BodyId slime = circle({0, 0}, 48, BodyKind::AREA, POOL, ENEMY, 2);
    BodyId a = circle({10, 0}, 5, BodyKind::BODY, ENEMY, 0, 10);
    BodyId b = circle({-10, 0}, 5, BodyKind::BODY, ENEMY, 0, 11);
    world.step();
    // By area, then by the other, each in creation order.
    EXPECT_EQ(enters(), (std::vector<Pair>{{pool, a}, {pool, b}, {slime, a}, {slime, b}}));

    world.remove_body(a);
    EXPECT_TRUE(exits().empty());  // the buffers hold the last step until the next
    world.step();
    ASSERT_EQ(exits(), (std::vector<Pair>{{pool, a}, {slime, a}}));
    EXPECT_EQ(world.exit_events()[0].other_owner, 10u);  // readable though `a` is gone
    EXPECT_TRUE(enters().empty());

    // A new body in the freed slot is a new pair, not a continuation.
    BodyId again = circle({10, 0}, 5, BodyKind::BODY, ENEMY, 0, 12);
    EXPECT_EQ(again.slot, a.slot);
    world.step();
    EXPECT_EQ(enters(), (std::vector<Pair>{{pool, again}, {slime, again}}));

    // Removing the area itself ends all its pairs.
    world.remove_body(pool);
    world.step();
    // `again` took over the slot of `a`, yet it comes after `b`: the order follows creation, not
    // slot numbers.
    EXPECT_EQ(exits(), (std::vector<Pair>{{pool, b}, {pool, again}}));
    world.remove_body(b);
    world.remove_body(again);
    world.step();
    EXPECT_EQ(exits(), (std::vector<Pair>{{slime, b}, {slime, again}}));
    // A step without changes empties the buffers, so old exits are not reported twice.
    world.step();
    EXPECT_TRUE(exits().empty());
}

TEST_F(AreaEvents, SameScriptGivesTheSameEvents) {
    // Each call builds its own world and draws on nothing outside the lambda, so any difference
    // between two logs comes from the physics itself.
    auto run = [] {
        PhysicsWorld w(64.0f);
        std::vector<BodyId> areas, movers;
        std::string log;
        for (int i = 0; i < 6; ++i) {
            BodyDef def;
            def.kind = BodyKind::AREA;
            // Areas sit 90 apart with half extents of 30, which leaves gaps of 30. A mover 12 wide
            // fits into a gap, so it leaves one area before entering the next.
            def.position = {i * 90.0f, 0};
            def.layers = POOL;
            def.mask = ENEMY;
            def.shapes = {Shape::rectangle({30, 30})};
            areas.push_back(w.create_body(def));
        }
        for (int i = 0; i < 40; ++i) {
            BodyDef def;
            def.position = {-100.0f - i * 17.0f, (i % 5) * 12.0f - 24.0f};
            def.shapes = {Shape::circle(6)};
            movers.push_back(w.create_body(def));
        }
        for (int step = 0; step < 120; ++step) {
            // The id of mover 7 stays in the list after its removal at step 60, so each move first
            // checks that the id is still valid.
            for (size_t i = 0; i < movers.size(); ++i)
                if (w.is_valid(movers[i])) w.set_position(movers[i], w.get_position(movers[i]) + Vec2{9.0f, 0});
            if (step == 60) w.remove_body(movers[7]);
            w.step();
            // The logged number holds slot and generation but not the world, which is what makes
            // logs from two worlds comparable.
            for (const AreaEvent& e : w.enter_events()) log += "+" + std::to_string(e.area.to_u64()) + ":" + std::to_string(e.other.to_u64());
            for (const AreaEvent& e : w.exit_events()) log += "-" + std::to_string(e.area.to_u64()) + ":" + std::to_string(e.other.to_u64());
        }
        return log;
    };
    std::string first = run();
    // Two empty logs would be equal too; the minimum length proves that the script really caused
    // events.
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(run(), first);
}

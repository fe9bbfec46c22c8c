// The walls as a static body of the level's shape queries: solid where the
// wall cells are, open in the floor they enclose.

#include "map_fixture.h"

#include "engine/core/log.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"

namespace {

using engine::Vec2;
using maps_test::centre;

// The smallest level the walls can live in: one object is both the scene node and the
// LevelInterface whose world holds the collision bodies.
class WallLevel : public engine::Node2D, public LevelInterface {
public:
    // Node2D is listed first among the bases, so it is already constructed when its reference is
    // handed to LevelInterface.
    WallLevel() : LevelInterface(static_cast<engine::Node&>(*this), 7) {}
    engine::Node2D* get_level_node() override { return this; }
};

// Puts the level into the tree first and the layer under it, so that the walls register in that
// level's world. generate_entities is not called: the wall body does not depend on it. The tree
// owns both nodes, and the raw pointers are valid only while they live in it.
struct LevelRun {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    WallLevel* level = nullptr;
    Tiles* tiles = nullptr;
    LevelRun(const std::string& map, bool portrait = false) {
        level = static_cast<WallLevel*>(tree->get_root()->add_child(std::make_unique<WallLevel>()));
        auto layer = engine::TileMapParser::parse(maps_test::with_legend(map), "walls.map", Tiles::layer_schema());
        EXPECT_TRUE(layer);
        auto node = std::make_unique<Tiles>();
        node->portrait_layout = portrait;
        if (layer) node->set_layer(std::move(*layer));
        tiles = static_cast<Tiles*>(level->add_child(std::move(node)));
    }
    ~LevelRun() {
        tree.reset();
        engine::detail::TaskRegistry::destroy_all();
    }
    // True when a circle round the point touches a body in the "Wall" group. A larger radius also
    // tests the clearance round the point.
    bool wall_at(Vec2 point, float radius = 4) const {
        return !level->world().collision().circle(point, radius, {"Wall"}).empty();
    }
};

TEST(WallBody, WallsAreSolidAndTheFloorTheyEncloseIsOpen) {
    LevelRun run("[grid]\n#####\n#...#\n#####\n");
    ASSERT_NE(run.tiles->wall_body(), CollisionCheck::NULL_BODY);
    EXPECT_EQ(run.level->world().collision().body_count(), 1);
    EXPECT_TRUE(run.wall_at(centre(0, 0)));
    EXPECT_TRUE(run.wall_at(centre(2, 2)));
    EXPECT_TRUE(run.wall_at(centre(4, 1)));
    EXPECT_FALSE(run.wall_at(centre(1, 1))) << "the enclosed floor is a hole";
    // The centre is 64 from the walls above, below and to the right, so a circle of 60 just fits.
    EXPECT_FALSE(run.wall_at(centre(3, 1), 60));
    EXPECT_FALSE(run.wall_at(centre(6, 1)));
    // A ray from the enclosed floor stops at the wall's inner face.
    auto hit = run.level->world().collision().ray(centre(2, 1), centre(2, 1) + Vec2(0, -300), {"Wall"});
    ASSERT_TRUE(hit);
    // The ray starts at y = 192 and would reach -108; the top row of walls ends at y = 128.
    EXPECT_NEAR(hit->position.y, 128.0f, 0.01f);
    EXPECT_EQ(hit->owner, run.tiles->get_instance_id());
}

TEST(WallBody, CollisionPiecesCoverTheUnionWithoutHoles) {
    LevelRun run("[grid]\n#######\n#.....#\n#..#..#\n#.....#\n#######\n");
    const auto& walls = run.tiles->walls();
    // The outer ring and the island in its middle are two separate regions.
    ASSERT_EQ(walls.collision.size(), 2u);
    float area = 0;
    for (const auto& piece : walls.collision_pieces) {
        double twice = 0;
        for (size_t i = 0; i < piece.size(); ++i) {
            Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
            twice += double(a.x) * b.y - double(b.x) * a.y;
        }
        area += float(std::fabs(twice) / 2);
    }
    // Two full rows of 7, two side walls over 3 rows and the island make 21 cells. Pieces that
    // overlapped or filled the hole would raise the sum.
    EXPECT_NEAR(area, (7 * 2 + 3 * 2 + 1) * 128.0f * 128.0f, 1.0f);
    EXPECT_TRUE(run.wall_at(centre(3, 2)));
    EXPECT_FALSE(run.wall_at(centre(1, 2)));
}

TEST(WallBody, TheBodyTurnsWithThePortraitFlipAndGoesWithTheLayer) {
    LevelRun run("portrait_flip_direction = 1\n[grid]\n##.\n", true);
    // Where the entities of each cell stand, the body is solid for the walls and open for the floor.
    auto cell_spot = [&](int x) {
        // Turns the cell before adding the half cell, the same order in which entities are placed.
        return run.tiles->to_global(Tiles::rotate_cell({x, 0}, 1).to_vec2() * 128 + Vec2(64, 64));
    };
    EXPECT_TRUE(run.wall_at(cell_spot(0)));
    EXPECT_TRUE(run.wall_at(cell_spot(1)));
    EXPECT_FALSE(run.wall_at(cell_spot(2)));
    run.tiles->queue_free();
    // queue_free only marks the layer; the tick carries out the deletion, and the body must leave
    // the world with it.
    run.tree->run_ticks(1);
    EXPECT_EQ(run.level->world().collision().body_count(), 0);
}

} // namespace

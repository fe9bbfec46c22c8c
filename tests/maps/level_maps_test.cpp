// Every level's map, read as the game reads it and checked against its level
// file and the rules of the map check; and the check itself on broken maps.

#include "map_fixture.h"

#include <set>

#include "engine/core/log.h"
#include "gameplay/tiles/level_maps.h"
#include "gameplay/tiles/map_check.h"
#include "levels/endless_spawn_site.h"
#include "levels/levels.h"

namespace {

using engine::Vec2i;
using LT = LevelType;

const Levels& catalogue() {
    static const Levels levels;
    return levels;
}

// Keeps the file name beside the parsed layer so failures can name the map. The layer stays empty
// when the file cannot be parsed.
struct LoadedMap {
    std::string file;
    std::optional<engine::TileLayer> layer;
};

// Finds the file through LevelMaps but parses it directly, so the tests get the raw layer and not
// a resource id. The layer is held by value and outlives the local LevelMaps.
LoadedMap load(const LevelConfig& row) {
    LevelMaps maps;
    bool preview = false;
    LoadedMap out;
    out.file = maps.file_for(row.scene_path, preview);
    out.layer = engine::TileMapParser::load_file(out.file, Tiles::layer_schema());
    return out;
}

TEST(LevelMapContent, EveryMapPassesTheMapCheck) {
    int checked = 0;
    for (int value = 0; value < LEVEL_TYPE_COUNT; ++value) {
        const LevelConfig& row = catalogue().get_level_config(static_cast<LT>(value));
        SCOPED_TRACE(row.scene_path);
        EXPECT_EQ(row.tiles_path, row.scene_path + "_tiles") << "the preview reads the level's own map";
        // Started before loading, so that warnings from the parser count as well as those from the
        // check.
        engine::LogCapture capture;
        LoadedMap map = load(row);
        ASSERT_TRUE(map.layer) << map.file;
        std::vector<std::string> problems = MapCheck::check(map.file, *map.layer, row);
        // Reports each problem as its own failure, so one run lists everything wrong with a map.
        for (const auto& p : problems) ADD_FAILURE() << p;
        EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
        ++checked;
    }
    // Guards the loop itself: a changed level count would otherwise alter the coverage unnoticed.
    EXPECT_EQ(checked, 15);
}

TEST(LevelMapContent, MapsMeetWhatTheCatalogueAssumes) {
    // At least these many spawn points (exactly for level 10), and no leaper spawn points but level 7's one.
    const struct {
        LT level;
        int at_least;
        bool exact;
        int leapers;
    } rows[] = {
        {LT::LEVEL_5, 3, false, 0},
        {LT::LEVEL_6, 2, false, 0},
        {LT::LEVEL_7, 3, false, 1},
        {LT::LEVEL_8, 3, false, 0},
        {LT::LEVEL_10, 4, true, 0},
        {LT::LEVEL_ARTIFACT_LIGHT, 3, false, 0},
        {LT::LEVEL_ARTIFACT_FIRE, 3, false, 0},
        {LT::LEVEL_ARTIFACT_ICE, 3, false, 0},
        {LT::LEVEL_ARTIFACT_WIND, 3, false, 0},
        {LT::LEVEL_ARTIFACT_EARTH, 3, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(level_type_name(r.level));
        LoadedMap map = load(catalogue().get_level_config(r.level));
        ASSERT_TRUE(map.layer);
        int spawns = 0, leapers = 0;
        map.layer->for_each_cell([&](Vec2i, const engine::CellData& d) {
            // Each comparison adds 0 or 1. The two kinds are counted apart and then summed,
            // because the minimum covers both: level 7 reaches its 3 with two regular points and
            // one for leapers.
            spawns += Tiles::cell_type_of(d) == Tiles::CellType::SPAWN_POINT;
            leapers += Tiles::cell_type_of(d) == Tiles::CellType::LEAPER_SPAWN_POINT;
        });
        if (r.exact) EXPECT_EQ(spawns + leapers, r.at_least);
        else EXPECT_GE(spawns + leapers, r.at_least);
        EXPECT_EQ(leapers, r.leapers);
    }
    LoadedMap light = load(catalogue().get_level_config(LT::LEVEL_ARTIFACT_LIGHT));
    EXPECT_EQ(light.layer->get_string({3, 4}, "type"), "JUMP_POINT");
    // Level 7's leaper spawn point is spawn point 2, where the waves send the leaper boss.
    LoadedMap level_7 = load(catalogue().get_level_config(LT::LEVEL_7));
    maps_test::MapRun seven(*level_7.layer, catalogue().get_level_config(LT::LEVEL_7));
    // Stops here if the number differs, since the next checks ask for spawn point 2.
    ASSERT_EQ(seven.entities.spawn_points.size(), 3u);
    EXPECT_TRUE(seven.spawn(2).is_leaper_spawn_point);
    EXPECT_FALSE(seven.spawn(2).leaper_boss_path.empty());
    // The endless waves see the same: regular spawn points 0 and 1, leapers from 2.
    EndlessSpawnSite site = EndlessSpawnSite::from_config(catalogue().get_level_config(LT::LEVEL_7));
    EXPECT_EQ(site.regular_spawn_point_indices, (std::vector<int>{0, 1}));
    // Leapers go to point 2 whatever the counter says, while grunts alternate over the regular
    // points: 0, 1, 0, 1.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(site.implicit_index(Enemies::Types::LEAPER, k), 2);
        EXPECT_EQ(site.implicit_index(Enemies::Types::GRUNT, k), k % 2);
    }
}

TEST(LevelMapContent, RoutesHaveBuildPointsOnBothSidesAndArtifactsTheirEnchants) {
    for (int value = 0; value < LEVEL_TYPE_COUNT; ++value) {
        const LT level = static_cast<LT>(value);
        const LevelConfig& row = catalogue().get_level_config(level);
        SCOPED_TRACE(row.scene_path);
        LoadedMap map = load(row);
        ASSERT_TRUE(map.layer);
        maps_test::MapRun run(*map.layer, row);
        // Build point cells are kept as a set for quick lookup while walking the routes.
        std::set<Vec2i> buildable;
        for (const auto& plan : run.entities.build_points) buildable.insert(plan.coords);
        EXPECT_GE(buildable.size(), 12u);
        // The light level's jump cell gives its three distances.
        if (level == LT::LEVEL_ARTIFACT_LIGHT) {
            size_t leaper_paths = 0;
            for (const auto& handle : run.entities.spawn_points) leaper_paths += handle.get()->leaper_paths.size();
            // Summed over all spawn points, so the total is 6. A change to the jump distances or
            // to the routes through that cell changes this number.
            EXPECT_EQ(leaper_paths, 3u + 1u + 2u);
        }
        for (const auto& handle : run.entities.spawn_points) {
            SpawnPoint& sp = *handle.get();
            for (const auto& trace : sp.generate_path(false).traces) {
                int left = 0, right = 0;
                // Starting from the spawn point's own cell gives the first step a direction too.
                Vec2i previous = sp.coords;
                for (Vec2i cell : trace.stepped) {
                    Vec2i h = cell - previous;
                    previous = cell;
                    // The step h is turned by a quarter to find both neighbours, with y growing
                    // downwards. Heading right, h = (1, 0), the left neighbour is (0, -1), the
                    // cell above, and the right one is (0, 1), the cell below.
                    left += buildable.count(cell + Vec2i{h.y, -h.x}) > 0;
                    right += buildable.count(cell + Vec2i{-h.y, h.x}) > 0;
                }
                // One build point directly beside the route is enough for a side. The test runs
                // for each trace, so every branch of a split route must offer both sides by
                // itself.
                EXPECT_GT(left, 0) << "spawn point " << sp.coords.x << "," << sp.coords.y;
                EXPECT_GT(right, 0) << "spawn point " << sp.coords.x << "," << sp.coords.y;
                EXPECT_GE(trace.stepped.size(), 15u) << "a route long enough to fight on";
            }
        }
        int enchanted = 0;
        std::set<Enchants::Type> kinds;
        for (const auto& plan : run.entities.build_points)
            if (plan.enchant != Enchants::Type::NONE) {
                ++enchanted;
                kinds.insert(plan.enchant);
            }
        // An artifact level has exactly four enchanted build points, all of one kind, so the set
        // of kinds holds one member. Numbered levels have none.
        if (catalogue().is_artifact_level(level)) {
            EXPECT_EQ(enchanted, 4);
            EXPECT_EQ(kinds.size(), 1u);
        } else {
            EXPECT_EQ(enchanted, 0);
        }
    }
}

// The check on broken maps: each names the file and the cell.
TEST(MapCheck, ReportsBrokenRoutesWithFileAndCell) {
    // A minimal level row shared by all the cases: one spawn point and no leaper spawn point. Each
    // map then breaks a rule against this row.
    LevelConfig row;
    row.level = LT::LEVEL_1;
    row.spawn_point_count = 1;
    // Cells are named as column and row from the top left, so the wall in "R.#.C" is (2, 0). In
    // the jump cases J at (2, 0) jumps down two cells, over (2, 1) and onto (2, 2). A turn at (2,
    // 2) or the core at (2, 1) is therefore an error. In "variant without end" the walked route
    // turns down the right edge and reaches the core, but the jump lands in a column without one.
    const struct {
        const char* name;
        std::string map;
        std::string expected;
    } cases[] = {
        {"wall in the route", "[grid]\nR.#.C\n", "bad.map: cell (2, 0): a wall inside the route from spawn point (0, 0)"},
        {"no end", "[grid]\nR...\n..C.\n", "bad.map: cell (0, 0): no route from this spawn point reaches the core"},
        {"head-on turn", "[grid]\nR.<.C\n", "bad.map: cell (2, 0): the route from spawn point (0, 0) meets this turn head-on"},
        {"split along", "[grid]\nC..\ns..\nR..\n[cells]\n0,2 direction=0,-1\n", "bad.map: cell (0, 1): the route from spawn point (0, 2) meets this split along"},
        {"jump onto a turn", "[grid]\nR.J..v\n......\n..>..v\n.....C\n",
         "bad.map: cell (2, 2): a jump from spawn point (0, 0) lands on a turn"},
        {"jump past the core", "[grid]\nR.J..v\n..C...\n.....v\n.....<\n",
         "bad.map: cell (2, 1): a jump from spawn point (0, 0) passes the core"},
        {"variant without end", "[grid]\nR.J..v\n.....v\n.....v\n.....C\n",
         "bad.map: cell (0, 0): a route variant from here never reaches the core (jump (2, 0) distance #0;)"},
        {"two cores", "[grid]\nR..C\nC...\n", "bad.map: has 2 core cells"},
        {"too many spawn points", "[grid]\nR..v\nR..C\n", "bad.map: has 2 spawn points; the level's waves assume 1"},
        {"leaper spawn point", "[grid]\nL..C\n", "bad.map: has 1 leaper spawn points; the level file says 0"},
        {"no direction", "[grid]\nR..C\n[cells]\n0,0 direction=2,0\n", "bad.map: cell (0, 0): needs a direction"},
        {"bad enchant", "[grid]\nR.X.C\n", "bad.map: cell (2, 0): enchant 'BOGUS' names no enchant kind"},
        {"other level", "level = LEVEL_2\n[grid]\nR..C\n", "bad.map: the map says level LEVEL_2, the level file LEVEL_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = engine::TileMapParser::parse(maps_test::with_legend(c.map), "bad.map", Tiles::layer_schema());
        ASSERT_TRUE(layer);
        engine::LogCapture quiet;
        std::vector<std::string> problems = MapCheck::check("bad.map", *layer, row);
        bool found = false;
        // A substring search, because one broken map may cause several problems; only the expected
        // one has to be among them.
        for (const auto& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot " << problems.size() << " problems"
                           << (problems.empty() ? std::string() : ", first: " + problems.front());
    }
    // Leaper spawn points come last; per-cell settings belong on jump cells.
    row.spawn_point_count = 2;
    // The total of 2 includes the leaper point. Spawn points are numbered row by row, so L at (0,
    // 0) is number 0 and R at (0, 1) is number 1, which puts a regular point after a leaper one.
    row.leaper_spawn_point_count = 1;
    // The key is column and row as text. Cell (1, 0) of the map below is plain path, so these jump
    // settings have no jump cell to act on.
    row.tile_config["1,0"].cycled_jump_tile_distances = std::vector<std::int64_t>{2, 3};
    auto layer = engine::TileMapParser::parse(maps_test::with_legend("[grid]\nL..v\nR..C\n"), "bad.map",
                                              Tiles::layer_schema());
    ASSERT_TRUE(layer);
    std::vector<std::string> problems = MapCheck::check("bad.map", *layer, row);
    // Both problems are looked for in one joined text, which is also printed in full when either
    // is missing.
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("cell (0, 1): regular spawn point 1 comes after a leaper spawn point"), std::string::npos) << all;
    EXPECT_NE(all.find("cell (1, 0): has jump settings in the level file but is no jump cell"), std::string::npos) << all;
}

TEST(LevelMapLoading, TheCatalogueLoadsEveryLevelsSceneAndPreviewFromTheMaps) {
    LevelMaps maps;
    Levels levels;
    engine::LogCapture capture;
    // The rows store ids handed out by this LevelMaps, so the lookups below must use the same
    // object.
    levels.start([&](const std::string& path) { return maps.load(path); });
    EXPECT_EQ(capture.count(engine::LogLevel::WARNING), 0);
    for (int value = 0; value < LEVEL_TYPE_COUNT; ++value) {
        const LevelConfig& row = levels.get_level_config(static_cast<LT>(value));
        SCOPED_TRACE(row.scene_path);
        ASSERT_TRUE(row.scene && row.tiles);
        const LevelMap* scene = maps.find(row.scene->resource);
        const LevelMap* preview = maps.find(row.tiles->resource);
        ASSERT_TRUE(scene && preview);
        EXPECT_FALSE(scene->preview);
        EXPECT_TRUE(preview->preview);
        // Scene and preview are two resources over one map file, told apart only by their preview
        // flag. A level's preview therefore cannot drift from the map that is played.
        EXPECT_EQ(scene->file, preview->file);
        auto tiles = maps.instantiate(row.tiles->resource);
        ASSERT_TRUE(tiles);
        EXPECT_TRUE(tiles->preview);
        // The level type must survive the way from path to id to instance, which catches a scene
        // path that leads to another level's map.
        EXPECT_EQ(tiles->level, row.level);
    }
}

TEST(LevelMapLoading, ScenePathsThatLeaveTheMapsFolderAreRefused) {
    LevelMaps maps;
    // The names break the rule in different ways, among them a step to the parent folder, an
    // absolute path, a doubled slash, an uppercase letter and a trailing slash.
    for (const char* path : {"../secret", "/etc/passwd", "levels//x", "levels/Level_1", "levels/level_1/", ""}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so an earlier refusal cannot satisfy the check for a later
        // one.
        engine::LogCapture capture;
        EXPECT_EQ(maps.load(path), engine::INVALID_OBJECT_ID);
        EXPECT_TRUE(capture.contains("is not a plain relative name"));
    }
    engine::LogCapture capture;
    // This name is well formed, so it passes the name check and fails only when the file is read.
    // The different message keeps the two causes apart, although both return the invalid id.
    EXPECT_EQ(maps.load("levels/no_such_level"), engine::INVALID_OBJECT_ID);
    EXPECT_TRUE(capture.contains("Cannot read map file"));
    // The id from a failed load may be passed on: instantiating it yields an empty result.
    EXPECT_FALSE(maps.instantiate(engine::INVALID_OBJECT_ID));
}

} // namespace

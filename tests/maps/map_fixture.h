#pragma once
// A map layer in a scene tree, read from map text with a shared legend, and
// small helpers to compare world paths.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/scene/scene_tree.h"
#include "engine/tiles/tile_map_parser.h"
#include "entities/spawn_point/spawn_point.h"
#include "gameplay/tiles/tiles.h"
#include "levels/level_config.h"

namespace maps_test {

/// Arrows are turns, capitals are spawn points (by heading), C the core.
inline const std::string LEGEND = R"([legend]
. empty
# type=WALL
B type=WALL buildable=true
F type=WALL buildable=true enchant=FIRE
X type=WALL enchant=BOGUS buildable=true
> type=TURN_POINT direction=1,0
< type=TURN_POINT direction=-1,0
^ type=TURN_POINT direction=0,-1
v type=TURN_POINT direction=0,1
R type=SPAWN_POINT direction=1,0
D type=SPAWN_POINT direction=0,1
L type=LEAPER_SPAWN_POINT direction=1,0
s type=SPLIT_POINT direction=0,-1
J type=JUMP_POINT direction=0,1
C type=CORE
)";

/// The header lines of `text` (before its first section), the legend, then the rest.
inline std::string with_legend(const std::string& text) {
    size_t sections = text.rfind("\n[", text.find('['));
    size_t at = text.starts_with("[") ? 0 : (sections == std::string::npos ? text.size() : sections + 1);
    return text.substr(0, at) + LEGEND + text.substr(at);
}

struct MapRun {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    Tiles* tiles = nullptr;
    Tiles::Entities entities;

    /// `text`: header, [grid] and [cells] (the legend is added). Jumps: cell -> distances.
    explicit MapRun(const std::string& text, Mode mode = Mode::NORMAL, bool portrait = false,
                    std::map<engine::Vec2i, std::vector<int>> jumps = {}, bool generate = true) {
        auto layer = engine::TileMapParser::parse(with_legend(text), "test.map", Tiles::layer_schema());
        EXPECT_TRUE(layer.has_value());
        auto node = std::make_unique<Tiles>();
        node->portrait_layout = portrait;
        node->jump_distance_lookup = [jumps](LevelType, engine::Vec2i cell) {
            auto it = jumps.find(cell);
            return it == jumps.end() ? std::vector<int>{} : it->second;
        };
        if (layer) node->set_layer(std::move(*layer));
        tiles = static_cast<Tiles*>(tree->get_root()->add_child(std::move(node)));
        if (generate) entities = tiles->generate_entities(mode);
    }
    /// A map already read, with the jump settings of its catalogue row.
    MapRun(engine::TileLayer layer, const LevelConfig& row, Mode mode = Mode::NORMAL) {
        auto node = std::make_unique<Tiles>();
        node->portrait_layout = false;
        node->jump_distance_lookup = [row](LevelType, engine::Vec2i cell) {
            std::vector<int> out;
            auto it = row.tile_config.find(std::to_string(cell.x) + "," + std::to_string(cell.y));
            if (it != row.tile_config.end())
                for (auto d : it->second.jump_distances()) out.push_back(int(d));
            return out;
        };
        node->set_layer(std::move(layer));
        tiles = static_cast<Tiles*>(tree->get_root()->add_child(std::move(node)));
        entities = tiles->generate_entities(mode);
    }
    ~MapRun() {
        tree.reset();
        engine::detail::TaskRegistry::destroy_all();
    }
    SpawnPoint& spawn(size_t i = 0) {
        EXPECT_LT(i, entities.spawn_points.size());
        return *entities.spawn_points.at(i).get();
    }
};

/// World centre of a cell of an unflipped map at the origin.
inline engine::Vec2 centre(int x, int y) { return {x * 128.0f + 64.0f, y * 128.0f + 64.0f}; }

inline bool passes(const SpawnPoint::Path& path, engine::Vec2 point) {
    for (engine::Vec2 p : path)
        if (p.is_equal_approx(point, 0.01f)) return true;
    return false;
}

inline void expect_path(const SpawnPoint::Path& actual, const SpawnPoint::Path& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(actual[i].is_equal_approx(expected[i], 0.01f))
            << "point " << i << ": (" << actual[i].x << ", " << actual[i].y << ") expected (" << expected[i].x
            << ", " << expected[i].y << ")";
}

} // namespace maps_test

/*
 * Tests one map against its level's config and returns each problem as a line of text. It loads
 * the layer into a Tiles node of its own, so cell types, directions and jump distances are read
 * the way that class reads them. The first pass looks at single cells and counts cores and spawn
 * points; the second creates the spawn points, has them build their routes and inspects the cells
 * each route steps on or jumps over.
 */
#include "gameplay/tiles/map_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "entities/spawn_point/spawn_point.h"
#include "gameplay/tiles/tiles.h"

using engine::Vec2i;

namespace {

std::string cell_text(Vec2i c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// (0, -1) passes; (0, 0) and the diagonal (1, 1) do not.
bool is_unit_step(Vec2i d) { return std::abs(d.x) + std::abs(d.y) == 1; }

bool changes_route(Tiles::CellType type) {
    using T = Tiles::CellType;
    return type == T::TURN_POINT || type == T::SPLIT_POINT || type == T::JUMP_POINT || type == T::CORE;
}

// The text starts with a space in every case, "first variant" included, because check() cuts off
// the first character with substr(1).
std::string variant_text(const SpawnPoint::PathVariant& variant) {
    std::string out;
    for (const auto& [cell, dir] : variant.forced_split_point_dir)
        out += " split " + cell_text(cell) + " to " + cell_text(dir) + ";";
    for (const auto& [cell, index] : variant.forced_jump_point_distance_index)
        out += " jump " + cell_text(cell) + " distance #" + std::to_string(index) + ";";
    return out.empty() ? " first variant" : out;
}

} // namespace

std::vector<std::string> MapCheck::check(const std::string& file, const engine::TileLayer& layer,
                                         const LevelConfig& config) {
    std::vector<std::string> problems;
    auto report = [&](const std::string& what) { problems.push_back(file + ": " + what); };
    auto report_at = [&](Vec2i cell, const std::string& what) {
        problems.push_back(file + ": cell " + cell_text(cell) + ": " + what);
    };

    auto tiles = std::make_unique<Tiles>();
    tiles->portrait_layout = false;
    // Takes the jump distances from the config under test. The keys are written without a space,
    // so cell (3, -2) is looked up as "3,-2". A cell without an entry gives an empty list, for
    // which Tiles falls back to its default distance. The config is captured by reference, which
    // holds because the node does not outlive this call.
    tiles->jump_distance_lookup = [&config](LevelType, Vec2i cell) {
        std::vector<int> out;
        auto it = config.tile_config.find(std::to_string(cell.x) + "," + std::to_string(cell.y));
        if (it != config.tile_config.end())
            for (std::int64_t d : it->second.jump_distances()) out.push_back(int(d));
        return out;
    };
    tiles->set_layer(layer);
    // set_layer() has just read the level name from the map; a map that names none is compared by
    // the node's initial level.
    if (tiles->level != config.level)
        report("the map says level " + std::string(level_type_name(tiles->level)) + ", the level file " +
               std::string(level_type_name(config.level)));

    // Cells one by one.
    int cores = 0;
    int leapers_seen = 0;
    int spawn_index = 0;
    layer.for_each_cell([&](Vec2i cell, const engine::CellData& data) {
        const Tiles::CellType type = Tiles::cell_type_of(data);
        const std::string type_text = data.get_string("type");
        // cell_type_of() turns any text it does not know into FLOOR, so a misspelt type would pass
        // for open ground. A cell with no type at all is plain floor and is not reported.
        if (type == Tiles::CellType::FLOOR && data.has("type") && type_text != "FLOOR")
            report_at(cell, "unknown type '" + type_text + "'");
        if (type == Tiles::CellType::CORE) ++cores;
        if (type == Tiles::CellType::TURN_POINT || type == Tiles::CellType::SPLIT_POINT ||
            type == Tiles::CellType::JUMP_POINT || type == Tiles::CellType::SPAWN_POINT ||
            type == Tiles::CellType::LEAPER_SPAWN_POINT) {
            if (!is_unit_step(data.get_vec2i("direction")))
                report_at(cell, "needs a direction of one step (1,0, -1,0, 0,1 or 0,-1)");
        }
        if (type == Tiles::CellType::SPAWN_POINT || type == Tiles::CellType::LEAPER_SPAWN_POINT) {
            // Both kinds share spawn_index, so the total compared below includes the leaper ones.
            // The order is that of for_each_cell(): for regular, leaper, regular, the third is
            // reported as regular spawn point 2.
            if (type == Tiles::CellType::LEAPER_SPAWN_POINT) ++leapers_seen;
            else if (leapers_seen > 0)
                report_at(cell, "regular spawn point " + std::to_string(spawn_index) +
                                    " comes after a leaper spawn point; leaper spawn points must come last");
            ++spawn_index;
        }
        std::string enchant = data.get_string("enchant");
        if (!enchant.empty()) {
            if (Enchants::get_enchant_by_string_id(enchant) == Enchants::Type::NONE)
                report_at(cell, "enchant '" + enchant + "' names no enchant kind");
            // Separate from the name test, so one cell can give both problems.
            if (type != Tiles::CellType::WALL) report_at(cell, "an enchant on a cell that is no wall");
        }
    });
    if (cores != 1) report("has " + std::to_string(cores) + " core cells; a map has exactly one");
    if (spawn_index != config.spawn_point_count)
        report("has " + std::to_string(spawn_index) + " spawn points; the level's waves assume " +
               std::to_string(config.spawn_point_count));
    if (leapers_seen != config.leaper_spawn_point_count)
        report("has " + std::to_string(leapers_seen) + " leaper spawn points; the level file says " +
               std::to_string(config.leaper_spawn_point_count));
    for (const auto& [key, settings] : config.tile_config) {
        Vec2i cell;
        if (std::sscanf(key.c_str(), "%d,%d", &cell.x, &cell.y) != 2) continue;
        if (tiles->get_cell_type(cell) != Tiles::CellType::JUMP_POINT)
            report_at(cell, "has jump settings in the level file but is no jump cell");
    }

    // Routes, as the spawn points walk them.
    Tiles::Entities entities = tiles->generate_entities(Mode::NORMAL);
    for (const auto& handle : entities.spawn_points) {
        SpawnPoint* sp = handle.get();
        if (!sp) continue;
        const std::string from = "spawn point " + cell_text(sp->coords);
        // The order matters to the tests below: index 0 is the build made with false, and index 2
        // exists only when boss_route is true.
        std::vector<SpawnPoint::PathBuildResult> builds{sp->generate_path(false), sp->generate_path(true)};
        const bool boss_route = config.level == LevelType::LEVEL_7 && sp->is_leaper_spawn_point;
        if (boss_route)
            builds.push_back(sp->generate_path(
                true, {{SpawnPoint::LEAPER_BOSS_TURN_CELL, SpawnPoint::LEAPER_BOSS_TURN_DIRECTION}}));
        if (builds[0].paths.empty()) report_at(sp->coords, "no route from this spawn point reaches the core");
        if (boss_route && builds[2].paths.empty())
            report_at(SpawnPoint::LEAPER_BOSS_TURN_CELL, "the leaper boss's turn here leads to no core");
        // Route variants share many cells, and without this set a shared cell would be reported
        // once per variant. It starts empty for each spawn point, so a problem met from two of
        // them appears for both.
        std::set<std::string> seen;
        auto once = [&](Vec2i cell, const std::string& what) {
            if (seen.insert(cell_text(cell) + what).second) report_at(cell, what);
        };
        for (const auto& build : builds) {
            for (const auto& trace : build.traces) {
                if (!trace.complete)
                    once(sp->coords, "a route variant from here never reaches the core (" +
                                         variant_text(trace.variant).substr(1) + ")");
                // Starting at the spawn cell gives the first stepped cell a heading too.
                Vec2i previous = sp->coords;
                for (Vec2i cell : trace.stepped) {
                    const Vec2i heading = cell - previous;
                    const bool landing =
                        std::find(trace.landings.begin(), trace.landings.end(), cell) != trace.landings.end();
                    // Updated before the continue below, so the step after a jump is measured from
                    // the landing cell.
                    previous = cell;
                    const Tiles::CellType type = tiles->get_cell_type(cell);
                    if (type == Tiles::CellType::WALL) once(cell, "a wall inside the route from " + from);
                    if (landing && changes_route(type))
                        once(cell, "a jump from " + from + " lands on a turn, split, jump or core cell");
                    // Across a jump the step spans several cells: only single steps have a heading.
                    if (std::abs(heading.x) + std::abs(heading.y) != 1) continue;
                    const Vec2i dir = tiles->get_cell_direction(cell);
                    // A route moving right, heading (1, 0), meets a turn whose direction is (-1,
                    // 0) head-on and would be sent straight back.
                    if ((type == Tiles::CellType::TURN_POINT || type == Tiles::CellType::SPLIT_POINT) &&
                        dir == heading * -1)
                        once(cell, "the route from " + from + " meets this turn head-on");
                    // A split sends one branch along its direction and one the opposite way. Met
                    // along that direction, the second branch would run back over the cells just
                    // walked.
                    if (type == Tiles::CellType::SPLIT_POINT && dir == heading)
                        once(cell, "the route from " + from + " meets this split along its direction");
                }
                for (Vec2i cell : trace.skipped) {
                    const Tiles::CellType type = tiles->get_cell_type(cell);
                    // Tested before changes_route(), which also accepts the core and would give
                    // the less exact message.
                    if (type == Tiles::CellType::CORE) once(cell, "a jump from " + from + " passes the core");
                    else if (changes_route(type))
                        once(cell, "a jump from " + from + " skips this turn, split or jump cell");
                }
            }
        }
    }
    return problems;
}

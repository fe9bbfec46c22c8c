/*
 * Turns a grid of direction cells into world-space routes and deals them out to enemies. Entering
 * the tree under a map layer triggers generate_paths, which builds one set of routes ignoring jump
 * cells, one following them and, on a leaper spawn point of level 7, one for the boss. A build
 * walks the grid from coords, queues another walk for a branch not taken, then turns the finished
 * cell lists into shortened and rounded world paths. get_path_for_enemy reads the stored lists
 * later, so direction, coords and the map layer must be set before the node enters the tree.
 */
#include "entities/spawn_point/spawn_point.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "entities/enemy/enemies.h"
#include "entities/enemy/enemy.h"
#include "gameplay/tiles/tiles.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS(SpawnPoint)

using engine::Vec2;
using engine::Vec2i;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TAU = 2.0f * PI;

// Whole steps: the dot product is 0 exactly when they are at right angles.
bool is_perpendicular(Vec2i a, Vec2i b) { return a.x * b.x + a.y * b.y == 0; }

std::string cell_text(Vec2i c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// Picks from a list, wrapping any index (negative ones too) into range; the list is not empty.
LevelInterface::EnemyPath pick(const std::vector<SpawnPoint::Path>& list, int index) {
    const int n = int(list.size());
    // In C++ the remainder keeps the sign of the dividend, so n is added before the second one.
    // With three paths, index -1 gives -1, then 2; index 4 gives 1, then 4, then 1.
    int i = ((index % n) + n) % n;
    return {list[size_t(i)], i};
}

} // namespace

SpawnPoint::SpawnPoint() = default;

// Prefers the explicit handle, then the nearest Tiles among the ancestors. The result is null when
// there is neither, so callers have to check it.
Tiles* SpawnPoint::find_map_layer() const {
    if (Tiles* tiles = map_layer.get()) return tiles;
    for (engine::Node* n = get_parent(); n; n = n->get_parent())
        if (auto* tiles = engine::object_cast<Tiles>(n)) return tiles;
    return nullptr;
}

void SpawnPoint::_enter_tree() {
    hide();
    set_rotation(direction.angle());
    // Once a build has run the flag stays set, so leaving and re-entering the tree keeps the
    // existing paths.
    if (preview || generated_) return;
    // A spawn point outside a map layer keeps the paths it was given.
    if (find_map_layer()) generate_paths();
}

void SpawnPoint::generate_paths() {
    generated_ = true;
    // Both lists come from the same walks, so one index means the same route in paths and in
    // rounded_paths.
    PathBuildResult sharp = generate_path(false);
    paths = std::move(sharp.paths);
    rounded_paths = std::move(sharp.rounded_paths);

    // Following jumps changes where a walk goes, so leapers need a build of their own.
    PathBuildResult leaping = generate_path(true);
    leaper_paths = std::move(leaping.rounded_paths);
    jump_world_coords = std::move(leaping.jump_world_coords);

    leaper_boss_path.clear();
    Tiles* tiles = find_map_layer();
    if (tiles && tiles->level == LevelType::LEVEL_7 && is_leaper_spawn_point) {
        PathBuildResult boss = generate_path(true, {{LEAPER_BOSS_TURN_CELL, LEAPER_BOSS_TURN_DIRECTION}});
        // The front entry is the earliest walk to finish. If the very first walk finishes, that is
        // the route with the default choice at its splits and jumps, and the one with first use of
        // the turn override.
        if (!boss.rounded_paths.empty()) leaper_boss_path = boss.rounded_paths.front();
        jump_world_coords.insert(jump_world_coords.end(), boss.jump_world_coords.begin(),
                                 boss.jump_world_coords.end());
    }
    if (paths.empty())
        engine::log_warning("SpawnPoint at " + cell_text(coords) + ": no route reaches the core");
}

// Works through a first-in, first-out queue of choice sets, replaying each from the spawn cell. At
// a branch with no stored choice, a walk takes the default and queues a copy of its choices with
// the alternative. If every walk meets splits A and B in that order, the first queues "A reversed"
// and "A default, B reversed"; the walk with A reversed then queues "both reversed". That makes
// four walks without a repeat.
SpawnPoint::PathBuildResult SpawnPoint::generate_path(bool follow_jump_points,
                                                      const std::map<Vec2i, Vec2i>& turn_point_overrides) const {
    PathBuildResult result;
    const Tiles* tiles = find_map_layer();
    if (!tiles) {
        engine::log_warning("SpawnPoint at " + cell_text(coords) + ": no map layer to walk");
        return result;
    }
    const int quarter_turns = tiles->flip_quarter_turns();
    // The heading is the direction turned back into map cells, as a whole step.
    const Vec2 back = direction.rotated(-tiles->flip_rotation);
    // Rotation works in floats and may give 0.9999 for a component. Rounding restores the whole
    // step, where plain truncation would make it 0 and leave the walk standing still.
    const Vec2i start_heading{int(std::lround(back.x)), int(std::lround(back.y))};

    std::deque<PathVariant> queue{PathVariant{}};
    // Lives outside the loop, so the first walk to reach an override's cell uses it up; later
    // walks in the same build follow the cell's own direction.
    std::set<Vec2i> used_overrides;
    // Both lists span the whole build: a cell that one walk marks as unrounded stays sharp in the
    // other walks' paths too.
    std::vector<Vec2i> unrounded_cells;
    std::vector<Vec2i> jump_cells;
    auto remember = [](std::vector<Vec2i>& list, Vec2i cell) {
        if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
    };

    while (!queue.empty()) {
        PathVariant choices = std::move(queue.front());
        queue.pop_front();
        std::vector<Vec2i> cell_path{coords};
        Vec2i cell = coords;
        Vec2i heading = start_heading;
        int pending_jump = 0;
        bool complete = false;
        WalkTrace trace;
        // The limit ends walks that circle or run off the map. Cells flown over in a jump count as
        // steps as well.
        for (int step = 0; step < MAX_WALK_STEPS && !complete; ++step) {
            cell = cell + heading;
            bool landing = false;
            if (pending_jump > 0) {
                // A jump of 3 skips two cells and lands on the third; a jump of 1 lands on the
                // next cell. Skipped cells are not looked up, so a turn or the core beneath a jump
                // has no effect.
                if (--pending_jump > 0) {
                    trace.skipped.push_back(cell);
                    continue;
                }
                landing = true;
                trace.landings.push_back(cell);
            }
            trace.stepped.push_back(cell);
            auto data = tiles->get_cell(cell);
            // A cell without data does not end the walk, which carries on straight ahead.
            if (!data) continue;
            const Vec2i cell_direction = data->get_vec2i("direction");
            switch (Tiles::cell_type_of(*data)) {
                case Tiles::CellType::TURN_POINT: {
                    cell_path.push_back(cell);
                    Vec2i turn = cell_direction;
                    auto override_it = turn_point_overrides.find(cell);
                    if (override_it != turn_point_overrides.end() && used_overrides.insert(cell).second)
                        turn = override_it->second;
                    // A turn that points along the current line, forward or back, leaves the
                    // heading alone, though the cell is still a path point.
                    if (is_perpendicular(turn, heading)) {
                        heading = turn;
                        if (landing) remember(unrounded_cells, cell);
                    }
                    break;
                }
                case Tiles::CellType::JUMP_POINT: {
                    // Walks that ignore jumps pass straight over the cell and record no path point
                    // for it.
                    if (!follow_jump_points) break;
                    cell_path.push_back(cell);
                    remember(unrounded_cells, cell);
                    if (!is_perpendicular(cell_direction, heading)) break;
                    std::vector<int> distances = tiles->get_jump_distances(cell);
                    int index = 0;
                    if (auto chosen = choices.forced_jump_point_distance_index.find(cell);
                        chosen != choices.forced_jump_point_distance_index.end()) {
                        index = std::clamp(chosen->second, 0, int(distances.size()) - 1);
                    } else {
                        // This walk keeps distance 0 and the others are queued: with three
                        // distances, walks for indices 1 and 2 are added.
                        for (int further = 1; further < int(distances.size()); ++further) {
                            PathVariant next = choices;
                            next.forced_jump_point_distance_index[cell] = further;
                            queue.push_back(std::move(next));
                        }
                    }
                    // A second visit in the same walk then repeats this choice. Without the entry,
                    // a loop through the cell would queue the alternatives again on each pass.
                    choices.forced_jump_point_distance_index[cell] = index;
                    heading = cell_direction;
                    pending_jump = distances[size_t(index)];
                    remember(jump_cells, cell);
                    break;
                }
                case Tiles::CellType::SPLIT_POINT: {
                    cell_path.push_back(cell);
                    if (!is_perpendicular(cell_direction, heading)) break;
                    if (auto chosen = choices.forced_split_point_dir.find(cell);
                        chosen != choices.forced_split_point_dir.end()) {
                        heading = chosen->second;
                    } else {
                        heading = cell_direction;
                        PathVariant next = choices;
                        // The other branch is the exact opposite, (0, -1) for (0, 1), so it is at
                        // right angles to the heading as well.
                        next.forced_split_point_dir[cell] = cell_direction * -1;
                        queue.push_back(std::move(next));
                    }
                    choices.forced_split_point_dir[cell] = heading;
                    break;
                }
                case Tiles::CellType::CORE:
                    cell_path.push_back(cell);
                    complete = true;
                    break;
                default:
                    break;
            }
        }
        trace.complete = complete;
        trace.variant = choices;
        // Dropped walks leave a trace but no cell path, so the two lists need not share indices.
        result.traces.push_back(std::move(trace));
        if (complete) result.cell_paths.push_back(std::move(cell_path));
    }

    const Vec2 origin = get_global_position();
    auto to_world = [&](Vec2i c) {
        // Works from the offset to the spawn cell, so this node's own position anchors the route.
        // With no quarter turns, a cell two to the right of coords lies two cell widths to the
        // right of origin.
        return Tiles::rotate_cell(c - coords, quarter_turns).to_vec2() * float(Tiles::CELL_WIDTH) + origin;
    };
    std::vector<Vec2> unrounded;
    for (Vec2i c : unrounded_cells) unrounded.push_back(to_world(c));
    for (Vec2i c : jump_cells) result.jump_world_coords.push_back(to_world(c));
    for (const auto& cells : result.cell_paths) {
        Path world;
        for (Vec2i c : cells) world.push_back(to_world(c));
        // Shortening comes before rounding so that the last corner is measured against the leg
        // that is really left.
        world = Shapes::shorten_line(world, 0.0f, PATH_END_SHORTENING);
        result.rounded_paths.push_back(round_path(world, unrounded));
        result.paths.push_back(std::move(world));
    }
    return result;
}

// Replaces an inner corner with the start, middle and end of an arc that touches both legs. For a
// right angle between legs of 128, t is tan(45°) = 1 and r is min(44.8, 121.6) = 44.8, so the arc
// begins and ends 44.8 from the corner.
SpawnPoint::Path SpawnPoint::round_path(const Path& path, const std::vector<Vec2>& unrounded_points) {
    if (path.size() < 3) return path;
    const float max_radius = float(Tiles::CELL_WIDTH) * PATH_CORNER_RADIUS_FACTOR;
    Path out{path.front()};
    auto append = [&](Vec2 p) {
        // Dropping points that nearly coincide keeps zero-length segments out of the result.
        if (out.back().distance_to(p) > PATH_EPSILON) out.push_back(p);
    };
    for (size_t k = 1; k + 1 < path.size(); ++k) {
        const Vec2 p = path[k];
        const Vec2 in_vec = p - path[k - 1];
        const Vec2 out_vec = path[k + 1] - p;
        const float li = in_vec.length(), lo = out_vec.length();
        bool sharp = std::any_of(unrounded_points.begin(), unrounded_points.end(),
                                 [&](Vec2 u) { return u.is_equal_approx(p, PATH_EPSILON); });
        if (sharp || li <= PATH_EPSILON || lo <= PATH_EPSILON) {
            append(p);
            continue;
        }
        const Vec2 i = in_vec / li, o = out_vec / lo;
        // This is the angle between the way back and the way on: near pi the path runs straight,
        // near 0 it reverses, and neither has a usable arc. The clamp stops rounding error from
        // pushing acos out of its range, which would give NaN.
        const float theta = std::acos(std::clamp((-i).dot(o), -1.0f, 1.0f));
        if (theta <= PATH_EPSILON || std::fabs(theta - PI) <= PATH_EPSILON) {
            append(p);
            continue;
        }
        const float t = std::tan(theta / 2.0f);
        // The arc takes r / t from a leg, so this bound limits the cut to 95% of the shorter one.
        const float r = std::min(max_radius, std::min(li, lo) * t * 0.95f);
        const Vec2 bisector = -i + o;
        if (t <= PATH_EPSILON || r <= PATH_EPSILON || bisector.length() <= PATH_EPSILON) {
            append(p);
            continue;
        }
        const Vec2 s = p - i * (r / t);
        const Vec2 e = p + o * (r / t);
        const Vec2 z = p + bisector.normalized() * (r / std::sin(theta / 2.0f));
        const float alpha = (s - z).angle();
        float beta = (e - z).angle();
        // The turn's side decides which way round the arc runs, and beta is shifted by full turns
        // to match. With alpha 180° and beta -90° on a positive turn, beta becomes 270° and the
        // middle 225°; averaging the raw angles would give 45°, on the far side of the circle.
        if (i.cross(o) > 0.0f) {
            while (beta < alpha) beta += TAU;
        } else {
            while (beta > alpha) beta -= TAU;
        }
        append(s);
        append(z + Vec2::from_angle((alpha + beta) / 2.0f) * r);
        append(z + Vec2::from_angle(beta) * r);
    }
    append(path.back());
    return out;
}

// The counter starts at -1, so the first number handed out is 0.
int SpawnPoint::get_spawn_index() { return ++spawn_index_counter; }

LevelInterface::EnemyPath SpawnPoint::get_path_for_enemy(const Enemy& enemy, int index_override) {
    const Enemies::Types type = enemy.type;
    const Tiles* tiles = find_map_layer();
    if (tiles && tiles->level == LevelType::LEVEL_7 && type == Enemies::Types::LEAPER_BOSS) {
        if (!leaper_boss_path.empty()) return {leaper_boss_path, 0};
        engine::log_warning("SpawnPoint at " + cell_text(coords) +
                            ": no leaper boss path here (not a leaper spawn point?); the boss takes a leaper path");
    }
    const std::vector<Path>* list = &rounded_paths;
    if (Enemies::is_enemy_leaper(type)) list = &leaper_paths;
    else if (Enemies::is_enemy_runner(type)) list = &paths;
    if (list->empty()) {
        // Never hand out an empty path while another list has one.
        for (const std::vector<Path>* other : {&rounded_paths, &paths, &leaper_paths}) {
            if (!other->empty()) {
                engine::log_warning("SpawnPoint at " + cell_text(coords) + ": no path of the kind " +
                                    std::string(Enemies::type_name(type)) + " walks; it takes another list's");
                list = other;
                break;
            }
        }
    }
    if (list->empty()) {
        engine::log_warning("SpawnPoint at " + cell_text(coords) + ": no paths at all");
        return {};
    }
    // An override of -1 means "none", so it cannot ask for the last path; other negatives wrap,
    // and -2 with three paths picks index 1. Running numbers 0, 1, 2, 3 take paths 0, 1, 2, 0.
    return pick(*list, index_override != -1 ? index_override : enemy.spawn_index_for_spawn_point);
}

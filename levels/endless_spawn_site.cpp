/*
 * Builds the spawn point answers from a catalogue row: the points are split into regular and
 * leaper places, the row's own rotations replace those defaults where set, and a callback picks
 * from them. The callback owns copies of both rotations, so the site does not depend on the
 * config's lifetime.
 */
#include "levels/endless_spawn_site.h"

#include <algorithm>

#include "levels/level_config.h"

namespace {
bool is_leaper(Enemies::Types type) {
    return type == Enemies::Types::LEAPER || type == Enemies::Types::LEAPER_ELITE ||
           type == Enemies::Types::LEAPER_BOSS;
}

int pick(const std::vector<int>& rotation, std::int64_t spawn_index) {
    if (rotation.empty()) return 0;
    std::int64_t n = static_cast<std::int64_t>(rotation.size());
    // Keeps the index in 0..n-1 for negative input too: with n = 3, -1 gives (-1 + 3) % 3 = 2.
    std::int64_t i = ((spawn_index % n) + n) % n;
    return rotation[static_cast<size_t>(i)];
}
} // namespace

EndlessSpawnSite EndlessSpawnSite::from_config(const LevelConfig& config) {
    int total = std::max(1, config.spawn_point_count);
    // With 5 points of which 2 are leaper ones, regular becomes 0, 1, 2 and leaper 3, 4.
    int leapers = std::clamp(config.leaper_spawn_point_count, 0, total);
    std::vector<int> regular, leaper;
    for (int i = 0; i < total; ++i) (i < total - leapers ? regular : leaper).push_back(i);

    std::vector<int> rotation = config.rotating_spawn_point_indices.value_or(regular);
    std::vector<int> leaper_rotation = config.rotating_leaper_spawn_point_indices.value_or(leaper);

    EndlessSpawnSite site;
    site.regular_spawn_point_indices = regular;
    site.implicit_spawn_point_index = [rotation, leaper_rotation](Enemies::Types type, std::int64_t spawn_index) {
        if (is_leaper(type) && !leaper_rotation.empty()) return pick(leaper_rotation, spawn_index);
        return pick(rotation, spawn_index);
    };
    return site;
}

#pragma once
// Shared pieces of the endless tests: one catalogue read from the content
// files, and a site with a spawn rotation the tests can predict.

#include <cstdint>

#include "levels/endless_spawn_site.h"
#include "levels/levels.h"

inline const Levels& catalogue() {
    static const Levels levels;
    return levels;
}

/// Regular spawn points `regular`; the implicit index encodes type and spawn
/// index so a test can tell which ones the generator asked for.
inline EndlessSpawnSite probe_site(std::vector<int> regular = {0}) {
    EndlessSpawnSite site;
    site.regular_spawn_point_indices = std::move(regular);
    site.implicit_spawn_point_index = [](Enemies::Types type, std::int64_t spawn_index) {
        return static_cast<int>(type) * 10000 + static_cast<int>(spawn_index);
    };
    return site;
}

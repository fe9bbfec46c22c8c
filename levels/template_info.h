#pragma once
// What the endless templates record about the template they picked: the
// generator keeps the latest one and the level prints it when a run is lost.

#include <string>

struct TemplateInfo {
    int index = 0;          ///< row number in the template table (0..31)
    std::string id;
    int wave_index = 0;     ///< the wave index the gates were tested with
    int level_index = 0;    ///< the level's place in the level order
    std::string description;
    std::string counts;     ///< "GRUNT:12, GRUNT_ELITE:1"
    bool operator==(const TemplateInfo&) const = default;
};

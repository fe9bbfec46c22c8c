#pragma once
// The properties added to every analytics event: who (the install and the
// save), which build, and how long this save has been played.

#include <cstdint>
#include <string>

struct AnalyticsCommonProperties {
    std::string distinct_id;
    std::string save_distinct_id;
    std::string game_version;
    std::int64_t play_time = 0;
    bool valid_save = true;
    bool is_web = false;
    std::string hostname;
    std::string game_language;
    bool is_demo = false;
};

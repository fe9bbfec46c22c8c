/*
 * Stores bus settings and pool sizes in plain vectors, whose indices serve as the bus and pool
 * numbers handed to callers.
 */
#include "effects/null_audio_output.h"

NullAudioOutput::NullAudioOutput() : buses{{"Master"}, {"Music"}, {"SFX"}, {"SideChainer"}} {}

int NullAudioOutput::find_bus(std::string_view name) const {
    for (size_t i = 0; i < buses.size(); ++i)
        if (buses[i].name == name) return static_cast<int>(i);
    return -1;
}

void NullAudioOutput::set_bus_volume_db(int bus, float db) {
    // Numbers outside the list are ignored, including the -1 that find_bus gives for an unknown
    // name.
    if (bus >= 0 && bus < static_cast<int>(buses.size())) buses[bus].volume_db = db;
}

void NullAudioOutput::set_bus_mute(int bus, bool mute) {
    if (bus >= 0 && bus < static_cast<int>(buses.size())) buses[bus].mute = mute;
}

int NullAudioOutput::add_pool(const std::string& sound, int size, const std::string& bus, float max_distance) {
    // A negative size is stored as 0, which makes play return -1 for that pool.
    pools_.push_back(size < 0 ? 0 : size);
    return static_cast<int>(pools_.size()) - 1;
}

int NullAudioOutput::pool_size(int pool) const {
    return pool >= 0 && pool < static_cast<int>(pools_.size()) ? pools_[pool] : 0;
}

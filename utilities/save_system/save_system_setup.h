#pragma once
// What a SaveSystem is made with besides the services it saves: the edition,
// where its files go, the two save secrets and the play timer. Every field
// has a working default.

#include <functional>
#include <string>

#include "utilities/build.h"
#include "utilities/save_system/save_play_time_hooks.h"

struct SaveSystemSetup {
    /// Edition and platform; `release` picks the folder and the "dev" section.
    BuildFlags flags;
    /// The content hash suffix and the export key, read at each use (the
    /// game reads Settings); empty getters use the Settings defaults.
    std::function<std::string()> save_hash_suffix;
    std::function<std::string()> web_save_key;
    /// The developer damage-meter switch kept in the "dev" section.
    std::function<bool()> damage_meter_enabled;
    std::function<void(bool)> set_damage_meter_enabled;
    SavePlayTimeHooks play_time;
    /// Folders inside the per-user data folder: release builds (and
    /// development builds of the full editions on mobile) use the first,
    /// other development builds the second, so test saves never mix with
    /// the player's. "" is the data folder itself.
    std::string release_folder;
    std::string development_folder = "development";
};

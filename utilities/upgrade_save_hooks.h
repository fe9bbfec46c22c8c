#pragma once
// What Upgrades asks of the save system for build presets.

#include <functional>
#include <string_view>

/// The save system's side of build presets. The real save system implements
/// these over its slot file; tests use an in-memory fake.
struct UpgradeSaveHooks {
    /// Writes at once any save still waiting in the save debounce.
    std::function<void()> flush_pending_save;
    /// Applies preset `index` from the loaded save, running the respec first
    /// when asked (it ends in Upgrades::load_preset_section).
    std::function<void(int index, bool reset_before_loading)> load_upgrade_preset;
    /// Writes the current slot; true on success.
    std::function<bool()> save_game;
    /// The level saved for `upgrade_name` in preset `index` of the loaded
    /// save; 0 when the section or the key is missing.
    std::function<int(int index, std::string_view upgrade_name)> loaded_preset_level;
};

#pragma once
// Shared pieces of the progression tests: the game catalogue loaded once, a
// small fixture catalogue, and an in-memory save that plays the save system.

#include "engine/io/config_text.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/upgrades.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace progression_test {

/// The game's catalogue rows (loaded once per test program).
const std::vector<UpgradeDefinition>& game_catalogue();

/// Seven rows: the root; STARTING_GEMS (3 levels: 10, 20, 40 BASIC) with
/// CORE_HEALTH (2 levels: 5, 7 BASIC) and CORE_HEALTH_2 (1 TIME) below it;
/// ARROW_TOWER_DAMAGE (2 levels: 3, 4 ADVANCED); the milestone
/// TOWER_UPGRADE_UNLOCK (250 BASIC) with the paid TARGETTING (1 level, 5 BASIC) below.
std::vector<UpgradeDefinition> fixture_catalogue();

/// Plays the save system for the presets: writes the slot as sectioned config
/// text (a section per preset, token totals by kind name, the active preset),
/// reads it back as the loaded save, and keeps a debounce that
/// `flush_pending_save` writes out.
class FakeSave {
public:
    static std::string section_key(int index) { return index == 0 ? "upgrades" : "upgrades_" + std::to_string(index + 1); }

    /// Wires the hooks of `upgrades`, and the debounce to its signals.
    void attach(Upgrades& upgrades, Tokens& tokens);
    bool save_game();
    void load_upgrade_preset(int index, bool reset_before_loading);
    /// Loads the slot into fresh services as the save system does.
    void load_slot(Upgrades& upgrades, Tokens& tokens);

    /// The preset's section of the loaded save, in its key order.
    std::optional<UpgradeBuild> loaded_section(int index) const;

    std::string text;           ///< the slot as written
    engine::ConfigText loaded;  ///< the slot as read back
    int upgrades_version = Upgrades::UPGRADES_SAVE_VERSION;
    bool pending = false;
    int saves = 0;

private:
    Upgrades* upgrades_ = nullptr; // test-only: the services outlive the fake in every test
    Tokens* tokens_ = nullptr;
};

/// A translation table for description tests; missing keys answer themselves.
std::function<std::string(std::string_view)> translator(std::map<std::string, std::string, std::less<>> table);

} // namespace progression_test

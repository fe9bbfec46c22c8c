#pragma once
// A save world of a test's own: a data folder, a scene tree, fresh token
// wallets, the game's upgrade tree and level catalogue, and a SaveSystem
// under the tree's root. Two worlds on one folder play two runs of the game.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/user_files.h"
#include "engine/scene/scene_tree.h"
#include "levels/levels.h"
#include "support/temp_dir.h"
#include "utilities/save_system/save_system.h"
#include "utilities/settings.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/upgrades.h"

namespace save_test {

inline const std::vector<UpgradeDefinition>& game_catalogue() {
    static const std::vector<UpgradeDefinition> rows = UpgradeCatalogueLoader::load_default().rows;
    return rows;
}

inline BuildFlags full_flags() { return {}; }
inline BuildFlags demo_flags() {
    BuildFlags f;
    f.demo_build = true;
    return f;
}

/// One run of the game on the data folder `root` (the world keeps no folder of its own).
struct SaveWorld {
    explicit SaveWorld(const std::filesystem::path& root, BuildFlags flags = full_flags(), bool ready = true) {
        engine::user_files::set_user_data_root(root);
        tokens = std::make_unique<Tokens>(flags.demo_build);
        upgrades = std::make_unique<Upgrades>(*tokens, game_catalogue(), UpgradeEdition{flags.demo_build, flags.mobile});
        levels = std::make_unique<Levels>(LevelEdition{flags.demo_build, flags.mobile, flags.release});
        tree = std::make_unique<engine::SceneTree>();
        SaveSystemSetup setup;
        setup.flags = flags;
        setup.save_hash_suffix = [this] { return hash_suffix; };
        setup.web_save_key = [this] { return web_key; };
        setup.damage_meter_enabled = [this] { return damage_meter; };
        setup.set_damage_meter_enabled = [this](bool on) { damage_meter = on; };
        save = tree->get_root()->make_child<SaveSystem>(*tokens, *upgrades, *levels, std::move(setup));
        if (ready) save->ready_step();
    }
    ~SaveWorld() { tree.reset(); }

    /// Runs game time: fixed steps, each followed by a frame.
    void run_seconds(double seconds) {
        int ticks = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < ticks; ++i) {
            tree->step_physics();
            tree->step_process(engine::SceneTree::PHYSICS_STEP);
        }
    }

    /// The bytes of a file of the data folder ("" when missing).
    static std::string bytes(const std::string& path) { return engine::user_files::read_file(path).value_or(""); }

    std::string hash_suffix = std::string(Settings::DEFAULT_SAVE_HASH_SUFFIX);
    std::string web_key = std::string(Settings::DEFAULT_WEB_SAVE_KEY);
    bool damage_meter = false;

    std::unique_ptr<Tokens> tokens;
    std::unique_ptr<Upgrades> upgrades;
    std::unique_ptr<Levels> levels;
    std::unique_ptr<engine::SceneTree> tree;
    SaveSystem* save = nullptr;  // owned by the tree, which this world outlives
};

/// A data folder that is the user data root while it lives.
struct SaveFolder {
    SaveFolder() { engine::user_files::set_user_data_root(dir.path()); }
    ~SaveFolder() { engine::user_files::set_user_data_root({}); }
    const std::filesystem::path& path() const { return dir.path(); }
    test_support::TempDir dir;
};

} // namespace save_test

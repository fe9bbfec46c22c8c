#pragma once
// The save system the save fuzz targets write through: a user data folder of
// its own under the temporary folder, the default upgrade catalogue and one
// save system in a scene tree, made once per fuzzing process.

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/io/user_files.h"
#include "fuzz/fuzz_common.h"
#include "engine/scene/scene_tree.h"
#include "levels/levels.h"
#include "utilities/save_system/save_system.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_catalogue_loader.h"
#include "utilities/upgrades.h"

namespace fuzz {

struct SaveWorld {
    explicit SaveWorld(const std::string& folder_prefix) {
        folder = std::filesystem::temp_directory_path() / (folder_prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::user_files::set_user_data_root(folder);
        tokens = std::make_unique<Tokens>(false);
        upgrades = std::make_unique<Upgrades>(*tokens, UpgradeCatalogueLoader::load_default().rows, UpgradeEdition{});
        levels = std::make_unique<Levels>(LevelEdition{});
        tree = std::make_unique<engine::SceneTree>();
        save = tree->get_root()->make_child<SaveSystem>(*tokens, *upgrades, *levels);
        save->ready_step();
    }
    std::filesystem::path folder;
    std::unique_ptr<Tokens> tokens;
    std::unique_ptr<Upgrades> upgrades;
    std::unique_ptr<Levels> levels;
    std::unique_ptr<engine::SceneTree> tree;
    SaveSystem* save = nullptr;  // owned by the tree, which lives as long as the program
};

} // namespace fuzz

/// The target's one save world, `world()`, under a temporary folder named from
/// `prefix`, made quietly when the fuzzer starts.
#define FUZZ_SAVE_WORLD(prefix)                                   \
    namespace {                                                   \
    fuzz::SaveWorld& world() {                                    \
        static fuzz::SaveWorld w(prefix);                         \
        return w;                                                 \
    }                                                             \
    }                                                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {          \
        fuzz::silence_log();                                      \
        world();                                                  \
        return 0;                                                 \
    }

#pragma once
// A real Level on a small map of its own: a Services context with an
// UpgradeTable, token wallets, a level catalogue of one row, achievements,
// music and recording stand-ins for the dialogs and analytics. Tests give the
// row's waves (and anything else of the row), then start the level and drive
// its waves by hand or let them play out.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/level/level.h"
#include "levels/level_config.h"
#include "utilities/modal_service.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/upgrade_table.h"

class Levels;
class Tokens;
class MusicPlayer;

namespace test_support {

/// One spawn point on the left, five open cells, the core on the right.
inline const std::string FIVE_CELL_ROUTE = "[legend]\n. empty\n_ type=FLOOR\nR type=SPAWN_POINT direction=1,0\n"
                                           "C type=CORE\n# type=WALL\n[grid]\n#######\nR_____C\n#######\n";

class LevelFixture {
public:
    struct OpenedDialog {
        ModalService::ModalType type;
        engine::VariantMap properties;
    };
    struct TrackedEvent {
        std::string name;
        engine::VariantMap properties;
    };

    /// `row` is the only level of the catalogue (its `level` is the level played).
    /// `flags` are the edition's (a release build, mobile); the context gets a Build service from them.
    explicit LevelFixture(LevelConfig row, std::string map_text = FIVE_CELL_ROUTE, BuildFlags flags = {});
    ~LevelFixture();
    LevelFixture(const LevelFixture&) = delete;
    LevelFixture& operator=(const LevelFixture&) = delete;

    /// A row of `level` whose NORMAL block has `waves`.
    static LevelConfig row_with_waves(std::vector<Wave> waves, LevelType level = LevelType::LEVEL_1);
    /// A wave of `count` enemies of `type`, `cooldown` apart.
    static Wave wave_of(Enemies::Types type, int count, double cooldown = SpawnEntry::DEFAULT_SPAWN_COOLDOWN);

    /// Makes the level (set-up runs) in `mode`.
    Level& start(Mode mode = Mode::NORMAL, std::uint64_t seed = Level::DEFAULT_SEED);
    /// Physics steps, each with its frame.
    void ticks(int n) { tree->run_ticks(n); }
    void seconds(double s) { ticks(static_cast<int>(s * 60.0 + 0.5)); }
    /// Runs until the end's steps have run (or `max_seconds` of game time).
    bool run_to_end(double max_seconds = 600.0);
    /// Starts waves as soon as none is running, until the end (the replay's rule).
    bool play_out(double max_seconds = 600.0);

    /// Runs on the new Level before it enters the tree (a test adds its display here).
    std::function<void(Level&)> prepare;

    std::unique_ptr<engine::SceneTree> tree;
    std::unique_ptr<Services> services;
    UpgradeTable* upgrades = nullptr;
    Tokens* tokens = nullptr;
    Levels* levels = nullptr;
    MusicPlayer* music = nullptr;
    Level* level = nullptr;
    std::vector<OpenedDialog> dialogs;
    std::vector<TrackedEvent> events;
    int saves = 0;

private:
    std::string map_text_;
};

} // namespace test_support

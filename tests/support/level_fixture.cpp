/*
 * Builds the services a real Level runs on, with saves, analytics and dialogs replaced by
 * recorders that write into the fixture. The constructor makes the tree and then the services,
 * start() puts a Level into that tree, and the run methods advance it at 60 steps per game second.
 * Tests read the outcome from the fixture's public lists, counter and borrowed pointers. start()
 * has to come before run_to_end() and play_out(), which work on the level it sets.
 */
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include "effects/music_player.h"
#include "engine/core/task.h"
#include "engine/tiles/tile_map_parser.h"
#include "entities/combat_kinds.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/tiles/tiles.h"
#include "levels/levels.h"
#include "utilities/achievements.h"
#include "utilities/analytics_service.h"
#include "utilities/console.h"
#include "utilities/save_game_service.h"
#include "utilities/tokens.h"
#include "utilities/upgrade_values.h"

namespace test_support {

namespace {

// Like the two classes after it, holds a reference to the fixture that owns its context. The
// fixture cannot be copied, and its destructor drops the services before the lists they write to.
class RecordingModal : public ModalService {
public:
    explicit RecordingModal(LevelFixture& f) : f_(f) {}
    void open(ModalType type, const engine::VariantMap& properties) override { f_.dialogs.push_back({type, properties}); }

private:
    LevelFixture& f_;
};

class RecordingAnalytics : public AnalyticsService {
public:
    explicit RecordingAnalytics(LevelFixture& f) : f_(f) {}
    void track_event(const std::string& name, const engine::VariantMap& properties) override {
        f_.events.push_back({name, properties});
    }

private:
    LevelFixture& f_;
};

class CountingSaves : public SaveGameService {
public:
    explicit CountingSaves(LevelFixture& f) : f_(f) {}
    // Counts the request and reports success without writing a file, so callers go on as after a
    // save that worked.
    bool save_game() override {
        ++f_.saves;
        return true;
    }

private:
    LevelFixture& f_;
};

} // namespace

LevelFixture::LevelFixture(LevelConfig row, std::string map_text, BuildFlags flags) : map_text_(std::move(map_text)) {
    register_combat_kinds();
    tree = std::make_unique<engine::SceneTree>();
    ServicesConfig config;
    config.console_output = [](std::string_view) {};
    config.console_rich_output = [](std::string_view) {};
    Levels::Table table;
    const LevelType type = row.level;
    table[type] = std::move(row);
    // The Levels step's lambda shares ownership of the table and copies it when the step runs, so
    // the table does not depend on this scope.
    auto shared = std::make_shared<Levels::Table>(std::move(table));
    // Each step names the type its service is looked up by. The recorders are therefore registered
    // under their base classes, and game code reaches them through the usual interface.
    config.startup_order = std::vector<ServiceStep>{
        service_step<Build>("Build"),
        service_step<Console>("Console"),
        service_step<MusicPlayer>("MusicPlayer",
                                  [](Services& s) {
                                      auto m = std::make_unique<MusicPlayer>(s);
                                      Level::connect_music(*m);
                                      return m;
                                  }),
        service_step<Tokens>("Tokens", [](Services&) { return std::make_unique<Tokens>(false); }),
        service_step<UpgradeValues>("UpgradeValues",
                                    [this](Services&) -> std::unique_ptr<UpgradeValues> {
                                        auto t = std::make_unique<UpgradeTable>();
                                        // Kept here because the context receives the service as
                                        // its UpgradeValues base, while tests need the
                                        // UpgradeTable itself to edit it.
                                        upgrades = t.get();
                                        return t;
                                    }),
        service_step<Levels>("Levels",
                             [shared](Services&) {
                                 return std::make_unique<Levels>(LevelEdition{}, *shared, Levels::Table{});
                             }),
        service_step<Achievements>("Achievements", [](Services& s) { return std::make_unique<Achievements>(s); }),
        service_step<SaveGameService>("SaveSystem",
                                      [this](Services&) -> std::unique_ptr<SaveGameService> {
                                          return std::make_unique<CountingSaves>(*this);
                                      }),
        service_step<AnalyticsService>("PostHog",
                                       [this](Services&) -> std::unique_ptr<AnalyticsService> {
                                           return std::make_unique<RecordingAnalytics>(*this);
                                       }),
        service_step<ModalService>("Modal",
                                   [this](Services&) -> std::unique_ptr<ModalService> {
                                       return std::make_unique<RecordingModal>(*this);
                                   }),
    };
    services = std::make_unique<Services>(*tree, std::move(flags), std::move(config));
    // These pointers are borrowed from the context and end with it in the destructor.
    tokens = &services->get<Tokens>();
    levels = &services->get<Levels>();
    music = &services->get<MusicPlayer>();
    levels->progress().first_play = false;
}

// The order matters: the level goes while its services still exist, the services go before the
// tree they were built on, and the tasks still registered go last.
LevelFixture::~LevelFixture() {
    tree->set_paused(false);
    // Null when the test never called start().
    if (level) level->destroy();
    tree->flush();
    services.reset();
    tree.reset();
    engine::detail::TaskRegistry::destroy_all();
}

LevelConfig LevelFixture::row_with_waves(std::vector<Wave> waves, LevelType level) {
    LevelConfig row;
    row.level = level;
    // Only the NORMAL block gets waves; a test that starts another mode fills that block itself.
    row.mode[Mode::NORMAL].waves = std::move(waves);
    return row;
}

// Makes a wave with a single entry; for mixed enemies, append more entries to the result.
Wave LevelFixture::wave_of(Enemies::Types type, int count, double cooldown) {
    Wave w;
    SpawnEntry e;
    e.type = type;
    e.count = count;
    e.spawn_cooldown = cooldown;
    w.entries.push_back(e);
    return w;
}

Level& LevelFixture::start(Mode mode, std::uint64_t seed) {
    auto made = std::make_unique<Level>();
    // The catalogue holds one row, so its first key is the level under test.
    made->level = levels->levels().begin()->first;
    made->mode = mode;
    made->seed = seed;
    auto layer = engine::TileMapParser::parse(map_text_, "fixture.map", Tiles::layer_schema());
    // EXPECT records an unreadable map as a failure but does not stop the function, hence the
    // second check before the layer is used.
    EXPECT_TRUE(layer.has_value());
    auto tiles = std::make_unique<Tiles>();
    tiles->portrait_layout = false;
    tiles->jump_distance_lookup = [](LevelType, engine::Vec2i) { return std::vector<int>{}; };
    if (layer) tiles->set_layer(std::move(*layer));
    made->add_child(std::move(tiles));
    // The tiles are already attached at this point, so the hook can reach them, and mode and seed
    // are set.
    if (prepare) prepare(*made);
    // Ownership moves into the tree; the fixture keeps only a plain pointer, which the destructor
    // uses to destroy the level.
    level = static_cast<Level*>(tree->get_root()->add_child(std::move(made)));
    return *level;
}

// The cap keeps a level that never ends from hanging the test: the default 600 seconds allow 36000
// steps. Reaching it without an end gives false.
bool LevelFixture::run_to_end(double max_seconds) {
    const int cap = static_cast<int>(max_seconds * 60.0);
    for (int i = 0; i < cap && !level->end_sequence_finished; ++i) ticks(1);
    return level->end_sequence_finished;
}

// Works like run_to_end(), with the same cap, but before a step it presses the start button if no
// wave is running.
bool LevelFixture::play_out(double max_seconds) {
    const int cap = static_cast<int>(max_seconds * 60.0);
    for (int i = 0; i < cap && !level->end_sequence_finished; ++i) {
        // Game over and a finished end sequence are separate states. Between them the loop keeps
        // ticking, so the sequence can complete, but starts no more waves.
        if (!level->is_game_over() && !level->get_spawn_manager()->compute_any_wave_in_progress())
            level->_on_start_wave_button_pressed();
        ticks(1);
    }
    return level->end_sequence_finished;
}

} // namespace test_support

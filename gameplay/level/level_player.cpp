#include "gameplay/level/level_player.h"

#include "engine/core/log.h"
#include "gameplay/level/level.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "gameplay/tiles/level_maps.h"
#include "gameplay/tiles/tiles.h"
#include "levels/levels.h"
#include "ui/hud/level_hud.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LevelPlayer)

// The router sets a navigation's properties by these names.
void LevelPlayer::bind_properties(engine::ClassBuilder<LevelPlayer>& b) {
    b.property("level_index", &LevelPlayer::level_index);
    b.property("level_type", &LevelPlayer::level_type);
    b.property("level_props", &LevelPlayer::level_props);
    b.property("scenario_time_scale", &LevelPlayer::scenario_time_scale);
}

LevelPlayer::LevelPlayer() : engine::Node2D("LevelPlayer") {}

void LevelPlayer::_enter_tree() {
    if (started_) return;
    started_ = true;
    Services* s = Services::current();
    Levels* levels = s ? s->find<Levels>() : nullptr;
    LevelMaps* maps = s ? s->find<LevelMaps>() : nullptr;

    // 1-2: by its place in the order, or by its type.
    LevelType type = level_type;
    if (level_index >= 1 && level_index <= std::int64_t(Levels::level_order.size()))
        type = Levels::level_order[size_t(level_index - 1)];
    if (levels) levels->progress().last_played_level_index = Levels::get_level_order(type);

    auto level = std::make_unique<Level>();
    level->level = type;
    // 4: the route's properties, in their order, then the scenario.
    level->set_properties(level_props);
    if (!scenario.empty()) {
        level->scenario = scenario;
        if (scenario.seed && !level_props.has("seed")) level->seed = *scenario.seed;
    }
    // The level's map layer: the row's scene is its map.
    std::unique_ptr<Tiles> tiles;
    if (levels && maps) {
        const LevelConfig& row = levels->get_level_config(type);
        if (row.scene) tiles = maps->instantiate(row.scene->resource);
    }
    if (tiles) level->add_child(std::move(tiles));
    else engine::log_warning("LevelPlayer: no map for " + std::string(level_type_name(type)));
    // The display is part of the level scene: it wires itself once the set-up has run.
    if (show_hud) level->add_child(std::make_unique<LevelHud>());

    // 5: adding the scene runs the Level's set-up.
    level_ = engine::Handle<Level>(static_cast<Level*>(add_child(std::move(level))));

    // 6: the replay.
    if (!scenario.empty()) {
        auto player = std::make_unique<ScenarioPlayer>();
        player->scenario = scenario;
        player->time_scale = scenario_time_scale;
        ScenarioPlayer::running = true;
        scenario_player_ = engine::Handle<ScenarioPlayer>(static_cast<ScenarioPlayer*>(add_child(std::move(player))));
    }
}

void LevelPlayer::destroy() {
    if (Level* level = level_.get()) level->destroy();
    queue_free();
}

#pragma once
// LevelPlayer: the screen of the route LEVEL_PLAYER. It makes the level's
// scene (the Level with its map layer from the catalogue row), hands the
// Level the route's properties and any scenario, records the level as the
// last played one and starts the replay.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "engine/scene/node2d.h"
#include "gameplay/scenario_loader/scenario_record.h"
#include "levels/level_ids.h"

class Level;
class ScenarioPlayer;

class LevelPlayer : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(LevelPlayer, engine::Node2D)

public:
    LevelPlayer();

    /// Place in the level order, from 1; -1 means none given.
    std::int64_t level_index = -1;
    /// The level to play when `level_index` names none.
    LevelType level_type = LevelType::LEVEL_1;
    /// Set by name on the Level before its set-up (callers pass `mode`, and may pass `seed`).
    engine::VariantMap level_props;
    ScenarioRecord scenario;
    double scenario_time_scale = 5.0;
    /// The level gets its heads-up display (headless runs go without).
    bool show_hud = true;

    Level* get_level() const { return level_.get(); }
    ScenarioPlayer* get_scenario_player() const { return scenario_player_.get(); }

    /// The route is left: the level goes, then this screen.
    void destroy();

protected:
    void _enter_tree() override;

private:
    engine::Handle<Level> level_;
    engine::Handle<ScenarioPlayer> scenario_player_;
    bool started_ = false;
};

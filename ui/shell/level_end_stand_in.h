#pragma once
// LevelEndStandIn: the LEVEL_END and LEVEL_SELECT dialogs until their panels
// are registered in its place. At a level's end it says whether the run was
// won and leads back to the upgrade tree or restarts the level; as the level
// select it starts the first level. It says in the log that it stands in.

#include "engine/core/task.h"
#include "engine/widgets/margin_container.h"

class LevelEndStandIn : public engine::MarginContainer {
    ENGINE_CLASS_WITH_PROPERTIES(LevelEndStandIn, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<LevelEndStandIn>;
    LevelEndStandIn();
    void build_scene() override;

    // The level end dialog's properties; `level` is the level controller's id.
    bool did_win = false;
    engine::VariantMap rewards;
    std::int64_t level = 0;
    /// True when it stands in for the level select dialog.
    bool as_level_select = false;

    /// Leaves for the upgrade tree; the dialog closes and the game unpauses once the cover is up.
    void on_upgrades_pressed();
    void on_restart_pressed();

protected:
    void _ready() override;
};

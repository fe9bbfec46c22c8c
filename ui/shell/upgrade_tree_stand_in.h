#pragma once
// UpgradeTreeStandIn: holds the UPGRADE_TREE route until the upgrade tree
// screen is registered in its place. Its start button leads to the first
// level while none is completed and opens the level select dialog after;
// its menu button opens the in-game menu. It says in the log that it stands in.

#include "engine/widgets/control.h"

class UpgradeTreeStandIn : public engine::Control {
    ENGINE_CLASS(UpgradeTreeStandIn, engine::Control)

public:
    using Scene = engine::PackedScene<UpgradeTreeStandIn>;
    UpgradeTreeStandIn();
    void build_scene() override;

    bool show_endgame_unlocked_modal = false;
    void on_start_pressed();
    void on_menu_pressed();

protected:
    void _ready() override;
};

#pragma once
// EndgameUnlockedPanel: the notice after the credits of the first campaign clear, with the speedrun suggestion where the timer can be switched on.

#include "engine/widgets/margin_container.h"

class EndgameUnlockedPanel : public engine::MarginContainer {
    ENGINE_CLASS(EndgameUnlockedPanel, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<EndgameUnlockedPanel>;
    EndgameUnlockedPanel();
    void build_scene() override;
    void on_close_pressed();

protected:
    void _ready() override;
};

#pragma once
// SpeedrunTimer: the play clock on screen, shown exactly while the speedrun
// timer preference is on. Its warning tells that the save's time is not
// trusted (a hand-edited save), as it stood when the display became ready.

#include "engine/widgets/margin_container.h"

class SpeedrunTimer : public engine::MarginContainer {
    ENGINE_CLASS(SpeedrunTimer, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<SpeedrunTimer>;
    SpeedrunTimer();
    void build_scene() override;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
};

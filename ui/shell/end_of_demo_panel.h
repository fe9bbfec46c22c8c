#pragma once
// EndOfDemoPanel: the notice after the demo's last level: the full game carries the progress on.

#include "engine/widgets/control.h"

class EndOfDemoPanel : public engine::Control {
    ENGINE_CLASS(EndOfDemoPanel, engine::Control)

public:
    using Scene = engine::PackedScene<EndOfDemoPanel>;
    EndOfDemoPanel();
    void build_scene() override;
    void on_close_pressed();

protected:
    void _ready() override;
};

#pragma once
// EndOfDemoPanel: the notice after the demo's last level: the full game carries the progress on.

#include "engine/core/object.h"
#include "engine/widgets/margin_container.h"

class EndOfDemoPanel : public engine::MarginContainer {
    ENGINE_CLASS(EndOfDemoPanel, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<EndOfDemoPanel>;
    EndOfDemoPanel();
    void build_scene() override;
    void on_close_pressed();

protected:
    void _ready() override;

private:
    engine::Handle<engine::Control> steam_button_;
};

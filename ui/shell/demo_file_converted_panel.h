#pragma once
// DemoFileConvertedPanel: tells the player that the demo's save was carried over into slot 0.

#include "engine/widgets/margin_container.h"

class DemoFileConvertedPanel : public engine::MarginContainer {
    ENGINE_CLASS(DemoFileConvertedPanel, engine::MarginContainer)

public:
    using Scene = engine::PackedScene<DemoFileConvertedPanel>;
    DemoFileConvertedPanel();
    void build_scene() override;
    void on_close_pressed();

protected:
    void _ready() override;
};

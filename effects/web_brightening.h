#pragma once
// WebBrightening: lifts the whole picture by 15% on web builds, where the
// browser's colour handling makes the game look dull. Other builds keep the
// tint the scene gives.

#include "engine/core/object.h"
#include "engine/scene/node2d.h"

class CanvasTint;

class WebBrightening : public engine::Node2D {
    ENGINE_CLASS(WebBrightening, engine::Node2D)

public:
    using Scene = engine::PackedScene<WebBrightening>;
    static constexpr float INTENSITY = 1.15f;

    WebBrightening();
    /// Makes the `CanvasTint` child.
    void build_scene() override;
    CanvasTint* get_tint() const { return tint_.get(); }

protected:
    void _ready() override;

private:
    engine::Handle<CanvasTint> tint_;
};

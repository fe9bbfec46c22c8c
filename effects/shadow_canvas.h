#pragma once
// ShadowCanvas: the screen-wide shadow picture. Light occluders are drawn
// into an off-screen view; the GradientShadowTexture shows that view's
// picture under the scene. One canvas at a time is the active one, from its
// setup() until its destroy(); shadow_canvas_ready() waits for one.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/vertex.h"
#include "engine/scene/camera.h"
#include "engine/scene/node2d.h"

class GradientShadowTexture;
class OffscreenView;

class ShadowCanvas : public engine::Node2D {
    ENGINE_CLASS(ShadowCanvas, engine::Node2D)

public:
    using Scene = engine::PackedScene<ShadowCanvas>;

    struct StaticSignals {
        /// A canvas became the active one.
        engine::Signal<ShadowCanvas*> ready;
    };
    static StaticSignals static_signals;
    /// The active canvas, or null.
    static engine::Handle<ShadowCanvas> active_shadow_canvas;
    /// The active canvas, waiting for one to become active first when there is none.
    static engine::Task<engine::Handle<ShadowCanvas>> shadow_canvas_ready();

    ShadowCanvas();
    ~ShadowCanvas() override;
    /// Makes `ShadowViewport` (holding `Occluders`), `GradientShadowTexture` and `DummyOccluder`.
    void build_scene() override;

    /// Sizes the view and the picture, places them at `pos`, and becomes the active canvas.
    void setup(engine::Vec2 pos, engine::Vec2 size);
    /// The off-screen view's picture id (none before the first drawn frame).
    engine::TextureId get_viewport_texture() const;
    /// Adds an occluder of `polygon` that takes and then follows `transform_node`'s
    /// position, rotation and scale; returns it (owned by the canvas).
    engine::LightOccluder* create_occluder(const std::vector<engine::Vec2>& polygon, engine::Node2D* transform_node);
    /// Stops being the active canvas and frees itself.
    void destroy();

    engine::Vec2 texture_size;
    engine::Vec2 texture_position;

    OffscreenView* get_viewport() const { return viewport_.get(); }
    engine::Node2D* get_occluder_container() const { return occluders_.get(); }
    GradientShadowTexture* get_shadow_texture() const { return texture_.get(); }
    engine::LightOccluder* get_dummy_occluder() const { return dummy_.get(); }

protected:
    void _physics_process(double delta) override;

private:
    void on_view_texture_changed(engine::TextureId texture);

    struct Follower {
        engine::Handle<engine::LightOccluder> occluder;
        engine::Handle<engine::Node2D> node;
    };

    engine::Handle<OffscreenView> viewport_;
    engine::Handle<engine::Node2D> occluders_;
    engine::Handle<GradientShadowTexture> texture_;
    engine::Handle<engine::LightOccluder> dummy_;
    std::vector<Follower> followers_;
};

#pragma once
// Development scene of the renderer: shapes, wide lines, markup text with an
// inline icon, a glowing orb for the bloom and a light whose occluder casts a
// shadow. Draws only through the engine's Canvas.

#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"

class RenderDemo {
public:
    static constexpr engine::Vec2 DESIGN_SIZE{1280, 720};
    static constexpr int WORLD_LAYER = 0;
    static constexpr int UI_LAYER = 1;

    /// Registers the scene's icon pictures and its stripes material.
    RenderDemo(engine::TextureStore& textures, engine::ShaderRegistry& shaders);
    /// Draws one frame at `time` seconds (0 gives the still picture of the tests).
    void draw(engine::Canvas& canvas, float time) const;

private:
    engine::TextureRegion icon_;
    engine::MaterialId stripes_ = engine::NO_MATERIAL;
};

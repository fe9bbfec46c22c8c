#pragma once
// OpenGL 3.3 core back end: batches, off-screen targets, 2x multisampling,
// point lights with occluder shadows (stencil shadow volumes) and bloom.
// Needs a current context (Window::create, or any other).

#include <memory>
#include <string>
#include "engine/math/rect2.h"
#include "engine/render/render_backend.h"

namespace engine {

class GlBackend final : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    /// False when the built-in shaders failed to compile; error() says why.
    bool ok() const;
    const std::string& error() const;

    /// Where the screen goes: the default framebuffer's size and the letterboxed viewport
    /// in it (pixels). With `present` false the frame stays off-screen (screenshots).
    void set_output(Vec2i framebuffer_size, const Rect2& viewport, bool present = true);
    /// Time in seconds that materials read as u_time (fixed in tests for stable pictures).
    void set_shader_time(float seconds);
    /// Compiles every shader again with the GLSL ES 3.00 prelude; true when all pass
    /// (or when the driver cannot compile that dialect: `skipped` is then set).
    bool check_es_dialect(std::string& error, bool& skipped);

    const char* name() const override { return "gl33"; }
    void warm_up(const ShaderRegistry& shaders) override;
    void set_shaders(const ShaderRegistry& shaders) override;
    bool render(const DrawData& frame, TextureStore& textures) override;
    void set_settings(const RenderSettings& settings) override;
    const RenderSettings& settings() const override;
    Image read_screen() override;
    size_t last_draw_calls() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

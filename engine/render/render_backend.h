#pragma once
// What draws a finished frame: the GL back end, or the recording one for tests.

#include <cstddef>
#include "engine/render/draw_data.h"
#include "engine/render/image.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_registry.h"
#include "engine/render/texture_store.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    /// Compiles every material of `shaders` now, so none stalls its first use in play.
    virtual void warm_up(const ShaderRegistry& shaders) = 0;
    /// Takes the materials of `shaders` without compiling them: each compiles
    /// when a frame first draws with it (or at warm_up). For a quick start, the
    /// first frame then compiles only what it shows. Back ends with nothing to
    /// compile take them as warm_up does.
    virtual void set_shaders(const ShaderRegistry& shaders) { warm_up(shaders); }
    /// Draws the frame (uploading changed textures first); false when it could not.
    virtual bool render(const DrawData& frame, TextureStore& textures) = 0;
    virtual void set_settings(const RenderSettings& settings) = 0;
    virtual const RenderSettings& settings() const = 0;
    /// The last rendered screen as RGBA8 rows from the top; empty where not supported.
    virtual Image read_screen() = 0;
    /// Draw calls of the last frame, effects included.
    virtual size_t last_draw_calls() const = 0;
};

} // namespace engine

#pragma once
#include "engine/render/render_backend.h"

namespace engine {

/// Keeps the last frame's sorted, merged batches instead of drawing (tests, headless tools).
class RecordingBackend final : public RenderBackend {
public:
    const char* name() const override { return "recording"; }
    void warm_up(const ShaderRegistry& shaders) override { warmed_shaders_ = shaders.size(); }
    bool render(const DrawData& frame, TextureStore& textures) override;
    void set_settings(const RenderSettings& settings) override { settings_ = settings; }
    const RenderSettings& settings() const override { return settings_; }
    Image read_screen() override { return {}; }
    size_t last_draw_calls() const override { return last_.draw_calls(); }

    /// The last frame as it was handed in.
    const DrawData& last_frame() const { return last_; }
    int frames() const { return frames_; }
    size_t warmed_shaders() const { return warmed_shaders_; }

private:
    DrawData last_;
    RenderSettings settings_;
    int frames_ = 0;
    size_t warmed_shaders_ = 0;
};

} // namespace engine

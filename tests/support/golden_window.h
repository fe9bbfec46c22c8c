#pragma once
// The hidden window and GL context the golden picture tests draw into:
// 640x360 pixels (or the size given, a portrait one) with SDL's video up for as long as it lives.

#include <memory>
#include <string>

#include "engine/math/vec2.h"

namespace engine {
class GlBackend;
class Window;
}

namespace test_support {

class GoldenWindow {
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 360;

    explicit GoldenWindow(engine::Vec2 design_size, engine::Vec2i window_size = {WIDTH, HEIGHT});
    ~GoldenWindow();
    GoldenWindow(const GoldenWindow&) = delete;
    GoldenWindow& operator=(const GoldenWindow&) = delete;

    /// Null when the window could not be made; `error` says why.
    engine::Window* window() const { return window_.get(); }
    const std::string& error() const { return error_; }

    /// Points `gl` at the whole window with the shader clock at 0, so pictures repeat.
    static void prepare(engine::GlBackend& gl, engine::Vec2i window_size = {WIDTH, HEIGHT});

private:
    std::string error_;
    std::unique_ptr<engine::Window> window_;
};

} // namespace test_support

#pragma once
// ShaderCache: the start-up warm-up of the game's shader materials. The
// nine materials are registered with the renderer's shader registry (whose
// back end compiles every registered material when it warms up); the node
// then draws one 8 x 8 rectangle with each, waits one frame so each has
// really been used once, and frees itself.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/material_params.h"
#include "engine/scene/node2d.h"

namespace engine {
class ShaderRegistry;
}

class ShaderCache : public engine::Node2D {
    ENGINE_CLASS(ShaderCache, engine::Node2D)

public:
    static constexpr int SHADER_COUNT = 9;
    static constexpr float RECT_SIZE = 8.0f;

    struct ShaderEntry {
        std::string_view role;
        std::string_view name;
        std::string_view source;
    };

    /// The game's shaders, in warm-up order.
    static const std::array<ShaderEntry, SHADER_COUNT>& shaders();
    /// The registry name of a shader, by its place in the list.
    static std::string_view name_of(int index);
    /// Registers each shader that `registry` does not know yet and returns all nine ids in order.
    static std::vector<engine::MaterialId> register_shaders(engine::ShaderRegistry& registry);

    /// Warms `materials` (usually register_shaders' result) once it enters the tree.
    explicit ShaderCache(std::vector<engine::MaterialId> materials = {});
    const std::vector<engine::MaterialId>& get_materials() const { return materials_; }
    /// Frames drawn so far (the warm-up frees itself after the first).
    int get_draw_count() const { return draw_count_; }

    void _draw(engine::Canvas& canvas) override;

protected:
    void _ready() override;

private:
    engine::Task<> free_after_a_frame();

    std::vector<engine::MaterialId> materials_;
    int draw_count_ = 0;
};

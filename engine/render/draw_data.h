#pragma once
// A finished frame: sorted, merged batches ready for any back end.

#include <cstdint>
#include <vector>
#include "engine/math/rect2.h"
#include "engine/render/light_2d.h"
#include "engine/render/material_params.h"
#include "engine/render/vertex.h"

namespace engine {

/// One draw call: a range of the frame's index array with one render state.
struct DrawBatch {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    TextureId texture = NO_TEXTURE;
    MaterialId material = NO_MATERIAL;
    int params = -1;  ///< index into DrawData::params, -1 for none
    int clip = -1;    ///< index into DrawData::clips, -1 for none
    BlendMode blend = BlendMode::MIX;
    int first_layer = 0; ///< canvas layer of the batch's first command
    std::uint32_t command_count = 0;
};

/// Everything drawn into one target. Batches before `effects_end` get the lights
/// and bloom; the rest are drawn on top unaffected (interface layers).
struct DrawPass {
    TextureId target = SCREEN_TARGET;
    Vec2 size;                       ///< design size of the target, pixels
    Color clear_color{0, 0, 0, 1};
    std::vector<DrawBatch> batches;
    size_t effects_end = 0;
    std::vector<PointLight2D> lights; ///< in target coordinates
    std::vector<LightOccluder2D> occluders;
    Color ambient{1, 1, 1, 1};        ///< light where no light reaches (lights on only)
};

struct DrawData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawPass> passes; ///< off-screen targets first, the screen last
    std::vector<MaterialParams> params;
    std::vector<Rect2> clips;     ///< in target coordinates
    std::uint32_t command_count = 0;

    /// Number of batches over all passes (draw calls before effects).
    size_t draw_calls() const {
        size_t n = 0;
        for (const DrawPass& p : passes) n += p.batches.size();
        return n;
    }
};

} // namespace engine

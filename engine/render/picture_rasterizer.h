#pragma once
// PictureRasterizer: draws what a Canvas drew into a CPU picture, for small
// pictures made of vector shapes (inline icons) that must exist before any
// frame reaches a GPU, and the same way without one. Triangles are filled
// with their vertex colours times their texture (nearest texel, so shapes,
// which sample the white texel, come out in their own colour) and mixed over
// a transparent picture; edges are smoothed by `samples` × `samples` points
// per pixel. Materials are not run: their batches draw as plain shapes.

#include <functional>
#include "engine/math/vec2.h"
#include "engine/render/draw_data.h"
#include "engine/render/image.h"
#include "engine/render/texture_store.h"

namespace engine {

class Canvas;

class PictureRasterizer {
public:
    /// Fills an empty picture of `size` pixels with the screen pass of `frame`
    /// (one design unit = one pixel), sampling textures from `textures`.
    static Image rasterize(const DrawData& frame, const TextureStore& textures, Vec2i size, int samples = 4);
    /// Lets `paint` draw on a canvas of `size` units and returns the picture.
    static Image draw(Vec2i size, const std::function<void(Canvas&)>& paint, int samples = 4);
};

} // namespace engine

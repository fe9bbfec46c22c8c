#pragma once
// Growing vertex and index arrays that the shape makers append to.

#include <cstdint>
#include <vector>
#include "engine/render/vertex.h"

namespace engine {

struct MeshBuilder {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Adds a vertex and returns its index.
    std::uint32_t add(Vec2 p, Vec2 uv, const Color& c) {
        vertices.push_back({p, uv, c});
        return std::uint32_t(vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

} // namespace engine

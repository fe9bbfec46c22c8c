#pragma once
// Commands of one item kept in the item's own coordinates, so an item that did
// not ask for a redraw replays them each frame without drawing again.

#include <cstdint>
#include <vector>
#include "engine/render/material_params.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class DrawRecording {
public:
    struct Piece {
        TextureId texture = NO_TEXTURE;
        MaterialId material = NO_MATERIAL;
        MaterialParams params;
        BlendMode blend = BlendMode::MIX;
        std::uint32_t first_vertex = 0, vertex_count = 0, first_index = 0, index_count = 0;
    };

    /// Forgets everything recorded.
    void clear() {
        mesh_.clear();
        pieces_.clear();
    }
    bool empty() const { return mesh_.indices.empty(); }
    const MeshBuilder& mesh() const { return mesh_; }
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    friend class Canvas;
    MeshBuilder mesh_;
    std::vector<Piece> pieces_;
};

} // namespace engine

#pragma once
// TurnPoint: the hidden marker on a turn, split or jump cell. Path building
// reads the cells, not the markers; the markers only show where routes bend.

#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class TurnPoint : public engine::Node2D {
    ENGINE_CLASS(TurnPoint, engine::Node2D)

public:
    /// The cell's direction, already turned by the map's portrait flip.
    engine::Vec2 direction{1.0f, 0.0f};
    bool split_point = false;
    bool jump_point = false;
    /// The cell (set on turn markers only).
    engine::Vec2i coords;
    /// Jump lengths in cells that leapers take in turn (jump markers).
    std::vector<int> cycled_jump_tile_distances{2};

    void _enter_tree() override;
};

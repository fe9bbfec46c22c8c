#pragma once
// OffscreenView: a node whose subtree is drawn into a picture of its own
// instead of the screen. The renderer owns the picture and puts its id in
// `texture` (none until the first frame draws it).

#include "engine/render/vertex.h"
#include "engine/scene/node.h"
#include "engine/math/vec2.h"

class OffscreenView : public engine::Node {
    ENGINE_CLASS(OffscreenView, engine::Node)

public:
    using Node::Node;

    /// Picture size in pixels.
    engine::Vec2 size{512, 512};
    engine::TextureId texture = engine::NO_TEXTURE;
};

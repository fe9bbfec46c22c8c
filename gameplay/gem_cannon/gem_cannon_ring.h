#pragma once
// GemCannonRing: a ring line the gem cannon draws on the ground of the level
// (where a shot was aimed, or where a charged shot will land). It pops in: its
// scale springs from 0 to 1 while it fades in over 0.1 s. Subclasses say how
// long it stays and how it goes.

#include <memory>
#include <string>

#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class GemStash;
class LineNode;
class Spring;
class Transition;

class GemCannonRing : public engine::Node2D {
    ENGINE_CLASS(GemCannonRing, engine::Node2D)

public:
    static constexpr int SEGMENTS = 32;
    static constexpr double FADE = 0.1;

    ~GemCannonRing() override;

    LineNode* get_ring() const;

protected:
    explicit GemCannonRing(std::string name);

    /// Builds the closed ring line ("Ring") of `width` in `color`.
    void build_ring(float width, engine::Color color);
    /// Lays the ring out at `radius` on the ground layer and starts the pop-in.
    void pop_in(float radius);
    /// Adds `ring` to `owner`'s level at world point `target_position`; null
    /// (and `ring` dropped) where the stash is not in a level.
    static engine::Node* add_to_level(GemStash& owner, engine::Vec2 target_position,
                                      std::unique_ptr<GemCannonRing> ring);

    engine::Handle<LineNode> ring_;
    engine::Handle<Spring> scale_spring_;
    engine::Handle<Transition> opacity_;
};

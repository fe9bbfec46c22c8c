#pragma once
// PickArea: a shape on a world object that the pointer can hover and click
// (the hover area of a build point, the core or a tower). It only holds the
// shape and announces what the WorldPicker finds; it takes part in no physics.
//
// An area takes pointer input only while it is pickable, visible in the tree
// and able to process (a pausable area rests while the tree is paused).

#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/node2d.h"

namespace engine {

class InputEvent;

class PickArea : public Node2D {
    ENGINE_CLASS(PickArea, Node2D)

public:
    /// The group every area in a tree joins; the picker walks it.
    static constexpr const char* GROUP = "_pick_areas";

    PickArea();
    explicit PickArea(std::string name);

    /// A circle of this radius about the origin, used while `polygon` is empty.
    float radius = 0.0f;
    /// A simple polygon in local coordinates (any winding); replaces the circle when set.
    std::vector<Vec2> polygon;
    /// Off: the area is skipped by picking and hover.
    bool input_pickable = true;

    /// Whether a point in this area's local coordinates lies inside its shape.
    bool has_point(Vec2 local_point) const;
    /// Whether the area can be picked now (pickable, visible in the tree, processing).
    bool is_pickable_now() const;
    /// Whether the pointer is over the area (as of the last pointer event or frame).
    bool is_mouse_inside() const { return mouse_inside_; }

    Signal<> mouse_entered;
    Signal<> mouse_exited;
    /// A pointer event (screen coordinates) that nothing before the world took, on the
    /// topmost area under the pointer only: each event reaches one area once.
    Signal<const InputEvent&> input_event;

protected:
    void _exit_tree() override;

private:
    friend class WorldPicker;
    bool mouse_inside_ = false;
};

} // namespace engine

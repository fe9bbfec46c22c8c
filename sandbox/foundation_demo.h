#pragma once
// Development scene of the interface kit: the game's buttons (plain, held
// part way, disabled), an open tooltip, a panel with its long shadow, an
// extruded shape, a circle pulse half way out and a charge pop. pose() steps
// it into the still picture the golden image shows.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"

namespace engine {
class Node;
class SceneTree;
class TextShaper;
}  // namespace engine

class CirclePulse;
class HoldButton;
class ProjectButton;
class Tooltip;

class FoundationDemo {
public:
    static constexpr engine::Vec2 DESIGN_SIZE{1280, 720};
    static constexpr int UI_LAYER = 1;

    /// Builds the scene under `parent`; `outlines` (may be null) gives the title's glyph outlines.
    FoundationDemo(engine::Node& parent, engine::TextShaper* outlines = nullptr);

    /// Runs `tree` until the tooltip is open, the pulse is half way and the hold bar part filled.
    void pose(engine::SceneTree& tree);

    /// The centre of the tooltip's hover button, in screen coordinates.
    engine::Vec2 info_button_centre() const;

private:
    engine::Handle<engine::Node> parent_;
    engine::Handle<ProjectButton> info_;
    engine::Handle<HoldButton> hold_;
    engine::Handle<CirclePulse> pulse_;
    engine::Handle<Tooltip> tooltip_;
};

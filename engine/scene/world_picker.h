#pragma once
// WorldPicker: the last stage of input. Added once under the tree's root, it
// installs itself as the tree's pick hook and:
//   - converts the pointer's screen position into each canvas layer's
//     coordinates through the current camera (zoom, offset and shake), so
//     world objects are picked where they are drawn;
//   - hands a pointer event that no earlier stage handled to the topmost
//     pickable PickArea under the pointer (canvas layer, then z, then the
//     later tree entry), once;
//   - tracks hover (mouse_entered / mouse_exited) on every pointer event and
//     every frame, so areas that move, hide or come under a moving camera
//     update without the pointer moving. A pointer over a widget hovers no
//     world object.
//
// Screen coordinates are the view's units, the ones the widgets use (events
// arrive in them); `view_size` is the design size the cameras centre on.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"

namespace engine {

class CanvasLayer;
class InputEvent;
class PickArea;

class WorldPicker : public Node {
    ENGINE_CLASS(WorldPicker, Node)

public:
    /// The group the picker joins; a tree has one picker.
    static constexpr const char* GROUP = "_world_picker";

    WorldPicker();
    ~WorldPicker() override;

    /// The picker in `tree`, or null.
    static WorldPicker* of(const SceneTree* tree);

    void set_view_size(Vec2 size) { view_size_ = size; }
    Vec2 get_view_size() const { return view_size_; }

    /// A screen point in the coordinates of `layer` (null: the world layer). Layers that
    /// follow the camera, and the world, go through the current camera.
    Vec2 screen_to_canvas(Vec2 screen_point, const CanvasLayer* layer) const;
    /// A screen point in world coordinates under the current camera.
    Vec2 screen_to_world(Vec2 screen_point) const { return screen_to_canvas(screen_point, nullptr); }
    /// A world point on the screen under the current camera.
    Vec2 world_to_screen(Vec2 world_point) const;

    /// Pickable areas under a screen point, topmost first.
    std::vector<PickArea*> get_areas_at(Vec2 screen_point) const;
    /// Re-checks hover at the last pointer position (every frame does this too).
    void refresh_hover();
    /// The last pointer position seen, in screen coordinates.
    Vec2 get_pointer_position() const { return pointer_; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    void on_input(const InputEvent& event, bool handled);
    void update_hover(const std::vector<PickArea*>& under);

    Vec2 view_size_{1280, 720};
    Vec2 pointer_;
    bool has_pointer_ = false;
    /// The last pointer event was taken before the world (a widget is under the pointer).
    bool blocked_ = false;
    std::vector<Handle<PickArea>> hovered_;
};

} // namespace engine

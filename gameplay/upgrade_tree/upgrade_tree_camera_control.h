#pragma once
// UpgradeTreeCameraControl: how the tree screen's camera answers the player:
// drag panning, wheel and gesture zoom about a point, key panning with
// inertia and two-finger pinches. It works on the camera it is given and
// knows nothing of dialogs; the screen decides when input reaches it.

#include <map>

#include "engine/core/object.h"
#include "engine/math/rect2.h"
#include "engine/math/vec2.h"

class LevelCamera;

class UpgradeTreeCameraControl {
public:
    static constexpr double MIN_ZOOM = 0.25;
    static constexpr double MAX_ZOOM = 1.0;
    static constexpr double ZOOM_RATE = 0.05;
    static constexpr double PAN_SPEED = 1.0;
    static constexpr double KEYBOARD_PAN_SPEED = 2500.0;
    static constexpr float CAMERA_LIMIT_MARGIN = 2000.0f;
    /// Key velocity below this (world units per second) stops the glide.
    static constexpr double MIN_KEY_SPEED = 25.0;
    static constexpr double KEY_DAMPING = 0.88;

    void set_camera(LevelCamera* camera);
    LevelCamera* camera() const { return camera_.get(); }
    /// The view's size in screen units.
    void set_view_size(engine::Vec2 size) { view_size_ = size; }
    engine::Vec2 view_size() const { return view_size_; }

    /// Limits from the bounding box of the tiles' places (each scaled by 2.5) plus the margin.
    void set_limits_from_bounds(const engine::Rect2& bounds);
    const engine::Rect2& limits() const { return limits_; }

    /// Moves by `v` world units, kept so the view stays inside the limits.
    void pan(engine::Vec2 v);
    /// Zoom by (1 - f), clamped to [MIN_ZOOM, MAX_ZOOM], keeping the world point under
    /// screen point `c` where it is on the screen.
    void zoom_about(double f, engine::Vec2 c = {});
    /// The world point at screen point `c`.
    engine::Vec2 world_at(engine::Vec2 c) const;

    // --- drag --------------------------------------------------------------------
    void begin_drag(engine::Vec2 pointer);
    void drag_to(engine::Vec2 pointer);
    void end_drag() { is_panning_ = false; }
    bool is_panning() const { return is_panning_; }

    // --- keys (one physics step of `dt` seconds with the pressed direction) ---------
    void key_step(engine::Vec2 direction, double dt);
    engine::Vec2 key_velocity() const { return key_velocity_; }
    void stop_keys() { key_velocity_ = {}; }

    // --- touch -----------------------------------------------------------------------
    void touch(int index, bool pressed, engine::Vec2 position);
    void touch_drag(int index, engine::Vec2 position);
    bool is_pinching() const { return last_pinch_dist_ >= 0; }

private:
    void update_pinch();
    double zoom() const;

    engine::Handle<LevelCamera> camera_;
    engine::Vec2 view_size_{1920, 1080};
    engine::Rect2 limits_{-1e6f, -1e6f, 2e6f, 2e6f};
    bool is_panning_ = false;
    engine::Vec2 last_mouse_position_;
    engine::Vec2 key_velocity_;
    std::map<int, engine::Vec2> touches_;
    double last_pinch_dist_ = -1.0;
    engine::Vec2 pinch_center_;
    engine::Vec2 pinch_world_center_;
};

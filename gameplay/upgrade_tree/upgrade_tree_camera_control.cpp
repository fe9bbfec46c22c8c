/*
 * Turns drags, zooms, key steps and touches into moves of one LevelCamera, working in world units
 * while the input arrives in screen units. Drag and key movement both go through pan, which holds
 * the view inside limits_; pinches go through zoom_about, which corrects the position after
 * changing the zoom. The conversion from screen to world is in world_at and depends on view_size_,
 * so the view size and limits have to be set before input gives sensible results. Without a
 * camera, movement and zoom do nothing.
 */
#include "gameplay/upgrade_tree/upgrade_tree_camera_control.h"

#include <algorithm>
#include <cmath>

#include "gameplay/level/level_camera.h"

using engine::Vec2;

void UpgradeTreeCameraControl::set_camera(LevelCamera* camera) { camera_ = engine::Handle<LevelCamera>(camera); }

double UpgradeTreeCameraControl::zoom() const { return camera_ ? camera_->zoom.x : 1.0; }

void UpgradeTreeCameraControl::set_limits_from_bounds(const engine::Rect2& bounds) {
    limits_ = engine::Rect2(bounds.position.x - CAMERA_LIMIT_MARGIN, bounds.position.y - CAMERA_LIMIT_MARGIN,
                            bounds.size.x + 2 * CAMERA_LIMIT_MARGIN, bounds.size.y + 2 * CAMERA_LIMIT_MARGIN);
}

// The camera position plus its offset is the world point at the middle of the view, so the
// distance from the middle is divided by the zoom. With a 1920 wide view at zoom 0.5, screen x
// 1160 lies 200 to the right of the middle and 400 world units from the centre.
Vec2 UpgradeTreeCameraControl::world_at(Vec2 c) const {
    if (!camera_) return c;
    const Vec2 centre = camera_->get_global_position() + camera_->offset;
    return centre + (c - view_size_ * 0.5f) / static_cast<float>(zoom());
}

void UpgradeTreeCameraControl::pan(Vec2 v) {
    LevelCamera* cam = camera_.get();
    if (!cam) return;
    Vec2 p = cam->get_position() + v;
    // std::clamp needs lo <= hi. When the limits are narrower than the view, lo passes hi and the
    // camera rests on the middle of the limits instead.
    auto keep = [](float value, float lo, float hi) { return lo <= hi ? std::clamp(value, lo, hi) : (lo + hi) * 0.5f; };
    // Half the view in world units grows as the zoom shrinks: 1920 wide at zoom 0.25 gives 3840.
    const float half_w = view_size_.x * 0.5f / cam->zoom.x, half_h = view_size_.y * 0.5f / cam->zoom.y;
    p.x = keep(p.x, limits_.position.x + half_w, limits_.position.x + limits_.size.x - half_w);
    p.y = keep(p.y, limits_.position.y + half_h, limits_.position.y + limits_.size.y - half_h);
    cam->pan_to(p);
}

void UpgradeTreeCameraControl::zoom_about(double f, Vec2 c) {
    LevelCamera* cam = camera_.get();
    if (!cam) return;
    const double old_zoom = cam->zoom.x;
    const double new_zoom = std::clamp(old_zoom * (1.0 - f), MIN_ZOOM, MAX_ZOOM);
    // The same screen point is converted before and after the zoom change; the difference is how
    // far the world slid beneath it, and moving the camera by that puts it back. Both readings are
    // needed in this order, since world_at uses the camera's current zoom.
    const Vec2 before = world_at(c);
    cam->zoom_to(new_zoom);
    const Vec2 after = world_at(c);
    cam->pan_to(cam->get_position() + (before - after));
}

void UpgradeTreeCameraControl::begin_drag(Vec2 pointer) {
    is_panning_ = true;
    last_mouse_position_ = pointer;
}

void UpgradeTreeCameraControl::drag_to(Vec2 pointer) {
    if (!is_panning_) return;
    // The minus sign makes the world follow the pointer. At zoom 0.5 a drag of 10 screen units
    // moves the camera 20 world units the other way.
    pan((pointer - last_mouse_position_) * static_cast<float>(-PAN_SPEED / zoom()));
    last_mouse_position_ = pointer;
}

void UpgradeTreeCameraControl::key_step(Vec2 direction, double dt) {
    key_velocity_ += direction * static_cast<float>(KEYBOARD_PAN_SPEED * dt * 10.0);
    // Damping applies once per call, not per second, so the glide depends on the step rate.
    // Released at 2500, the velocity falls below 25 after about 37 steps.
    key_velocity_ *= static_cast<float>(KEY_DAMPING);
    const float speed = key_velocity_.length();
    if (speed > KEYBOARD_PAN_SPEED) key_velocity_ *= static_cast<float>(KEYBOARD_PAN_SPEED / speed);
    if (key_velocity_.length() < MIN_KEY_SPEED) {
        key_velocity_ = {};
        return;
    }
    // Zoomed out, keys cover more world per step, up to double: below zoom 0.5 the divisor stays
    // at 0.5.
    pan(key_velocity_ * static_cast<float>(dt / std::clamp(zoom(), 0.5, 1.0)));
}

void UpgradeTreeCameraControl::touch(int index, bool pressed, Vec2 position) {
    if (pressed) {
        touches_[index] = position;
    } else {
        touches_.erase(index);
        if (touches_.size() < 2) last_pinch_dist_ = -1.0;
    }
    update_pinch();
}

void UpgradeTreeCameraControl::touch_drag(int index, Vec2 position) {
    touches_[index] = position;
    update_pinch();
}

void UpgradeTreeCameraControl::update_pinch() {
    if (touches_.size() != 2 || !camera_) return;
    const Vec2 a = touches_.begin()->second, b = std::next(touches_.begin())->second;
    const double d = (a - b).length();
    const Vec2 m = (a + b) * 0.5f;
    // A negative distance means no pinch is under way, so the first call with two fingers only
    // records the start and the world point to hold.
    if (last_pinch_dist_ < 0) {
        last_pinch_dist_ = d;
        pinch_center_ = m;
        pinch_world_center_ = world_at(m);
        return;
    }
    // Fingers that met in one point leave a distance of 0, which cannot be divided by.
    if (last_pinch_dist_ <= 0.0) {
        last_pinch_dist_ = d;
        return;
    }
    const double delta = d / last_pinch_dist_ - 1.0;
    last_pinch_dist_ = d;
    const Vec2 centre = camera_->get_global_position() + camera_->offset;
    // This is world_at reversed: it finds where the held world point is on the screen now. Fingers
    // going from 100 to 110 apart give a delta of 0.1, and passing -0.1 multiplies the zoom by
    // 1.1.
    zoom_about(-delta, view_size_ * 0.5f + (pinch_world_center_ - centre) * static_cast<float>(zoom()));
}

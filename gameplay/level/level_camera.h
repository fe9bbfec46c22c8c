#pragma once
// LevelCamera: the camera of every level scene, and of the upgrade tree
// screen. Beside a plain camera it has a springy shake of its offset and
// zoom, an instant zoom and an instant pan, each announced one frame later.
//
// The shake springs rest at the offset and zoom the camera has when it
// enters the tree; `zoom_to` moves the zoom spring's rest point, so a shake
// settles back at the last zoom asked for.

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene/camera.h"

class Spring;

class LevelCamera : public engine::Camera {
    ENGINE_CLASS(LevelCamera, engine::Camera)

public:
    static constexpr double SHAKE_STIFFNESS = 200.0;
    static constexpr double SHAKE_DAMPING = 10.0;
    /// A shake of intensity i kicks the zoom by -(1, 1) x i / ZOOM_SHAKE_DIVISOR per step.
    static constexpr double ZOOM_SHAKE_DIVISOR = 3000.0;

    LevelCamera();
    ~LevelCamera() override;

    /// A zoom set by zoom_to, one frame after the call.
    engine::Signal<engine::Vec2> zoom_changed;
    /// A position set by pan_to, one frame after the call (the position at that moment).
    engine::Signal<engine::Vec2> pan_changed;

    /// Kicks the offset by `direction` x `intensity` and the zoom by -(1, 1) x intensity / 3000
    /// (per-step impulses); both swing back. Nothing while the camera-shake preference is off.
    void shake(engine::Vec2 direction, double intensity);
    /// The zoom becomes (factor, factor) at once and shakes settle back to it.
    void zoom_to(double zoom_factor);
    /// The position becomes `pos` at once.
    void pan_to(engine::Vec2 pos);

    Spring* get_shake_spring() const;
    Spring* get_shake_zoom_spring() const;

protected:
    void _enter_tree() override;

private:
    void make_springs();
    engine::Task<> announce_zoom(engine::Vec2 zoom);
    engine::Task<> announce_pan();

    engine::Handle<Spring> shake_spring_;
    engine::Handle<Spring> shake_zoom_spring_;
};

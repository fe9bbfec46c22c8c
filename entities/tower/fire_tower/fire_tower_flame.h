#pragma once
// FireTowerFlame: the flame a fire tower's area shot shows, a visual only.
// It faces the target point, plays FLAME, fades in over 0.15 s and goes after
// 2.0 s; the burn never waits for it. Drawn by our own code: the animation
// "fire", "frostfire" (ICE enchant) or "poison" (EARTH), a cone of flame
// tongues that rises and dies down over FRAME_COUNT frames.

#include <string>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class Tower;
namespace engine {
class Canvas;
}

class FireTowerFlame : public engine::Node2D {
    ENGINE_CLASS(FireTowerFlame, engine::Node2D)

public:
    using Scene = engine::PackedScene<FireTowerFlame>;

    static constexpr double LIFETIME = 2.0;
    static constexpr double FADE_IN = 0.15;
    static constexpr int FRAME_COUNT = 24;
    static constexpr double FRAMES_PER_SECOND = 12.0;

    FireTowerFlame();

    engine::Handle<Tower> tower;
    /// World point the flame reaches for.
    engine::Vec2 target_position;

    /// "fire", "frostfire" or "poison", chosen from the tower's enchant when ready.
    const std::string& get_animation() const { return animation_; }
    int get_frame() const { return frame_; }
    /// The colour of its animation.
    static engine::Color animation_color(const std::string& animation);

protected:
    void _ready() override;
    void _process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    engine::Task<> live();

    std::string animation_ = "fire";
    int frame_ = 0;
    double age_ = 0.0;
};

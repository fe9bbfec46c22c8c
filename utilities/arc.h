#pragma once
// The parabola of lobbed projectiles: a straight flight raised by a bump that
// is 0 at both ends and `max_height` at the middle (upward is -y on screen).

#include "engine/math/vec2.h"

class Arc {
public:
    /// 4t(1 - t): 0 at both ends, 1 at t = 0.5.
    static constexpr float get_height_factor(float t) { return 4.0f * t * (1.0f - t); }
    /// The point at `t` (0..1) of the flight from `start` to `end` whose top is `max_height` above the midpoint.
    static constexpr engine::Vec2 get_arc_position(engine::Vec2 start, engine::Vec2 end, float max_height, float t) {
        engine::Vec2 p = start.lerp(end, t);
        return {p.x, p.y - max_height * get_height_factor(t)};
    }
};

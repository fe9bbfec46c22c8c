#pragma once
// The runner: fast on the sharp-cornered paths; its picture faces where it
// runs and its body swings into each turn.

#include <string_view>

#include "entities/enemy/enemy.h"

class Runner : public Enemy {
    ENGINE_CLASS(Runner, Enemy)

public:
    using Scene = engine::PackedScene<Runner>;

    void configure() override;

    /// The picture for a walking direction: right, left, down or up facing.
    static std::string_view picture_for(engine::Vec2 direction);
    std::string_view get_picture() const { return picture_; }
    /// The body's swing into the last turn, radians; settles back to 0.
    float get_swing() const;

private:
    void on_direction_changed(engine::Vec2 old_direction, engine::Vec2 new_direction);

    std::string_view picture_ = "right";
    class Spring* rotation_spring_ = nullptr;
};

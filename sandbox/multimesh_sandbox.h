#pragma once
// MultimeshSandbox, a sandbox scene: a stress test of instanced sprites.
// 1,000 copies of one textured square sit at random offsets (a random
// direction, 0 to 200 units) around a shared point that rises 300 units per
// second, one move per physics step, and are drawn in one instanced call. A
// left mouse press puts them all back at the start without gliding there.

#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class MultimeshSandbox : public engine::Node2D {
    ENGINE_CLASS(MultimeshSandbox, engine::Node2D)

public:
    static constexpr int INSTANCE_COUNT = 1000;
    static constexpr float MAX_OFFSET = 200.0f;
    /// Units per second, upward.
    static constexpr float RISE_SPEED = 300.0f;
    static constexpr float SQUARE_SIZE = 24.0f;
    static constexpr engine::Vec2 START{1280.0f, 1200.0f};

    explicit MultimeshSandbox(std::uint64_t seed = 1);

    /// Each instance's offset from the shared point.
    const std::vector<engine::Vec2>& offsets() const { return offsets_; }
    /// Back to the start at once, without interpolating the jump.
    void restart();

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _unhandled_input(const engine::InputEvent& event) override;
    void _draw(engine::Canvas& canvas) override;

private:
    std::vector<engine::Vec2> offsets_;
};

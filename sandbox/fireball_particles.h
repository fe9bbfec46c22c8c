#pragma once
// FireballParticles: a small burning-ball particle effect, drawn by our own
// code: a hot core that sheds embers which rise, shrink, cool from white-hot
// yellow through orange to a dark red, and fade. Frame-based (it advances by
// each frame's time), seeded, so an export of its frames is the same each run.

#include <cstdint>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/random/rng.h"
#include "engine/scene/node2d.h"

class FireballParticles : public engine::Node2D {
    ENGINE_CLASS(FireballParticles, engine::Node2D)

public:
    /// Embers per second while emitting.
    static constexpr double EMIT_RATE = 90.0;
    static constexpr float CORE_RADIUS = 26.0f;

    struct Particle {
        engine::Vec2 position;
        engine::Vec2 velocity;
        float radius = 0.0f;
        double age = 0.0;
        double lifetime = 1.0;
    };

    explicit FireballParticles(std::uint64_t seed = 1);

    /// Starts emitting (the core shows from now on).
    void start();
    bool is_emitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void _ready() override;
    void _process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    void emit_one();

    engine::Rng rng_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    double emit_debt_ = 0.0;
    double time_ = 0.0;
};

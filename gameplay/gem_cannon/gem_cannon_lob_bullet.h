#pragma once
// GemCannonLobBullet: the charge mode's shot. It flies from where it was made
// to a point fixed at launch on an arc 250 units high, for exactly 1.0 s of
// game time, looking 3.5 times larger at the top, then announces its landing
// and goes. It hurts nobody itself: the charge mode explodes it.

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class GemStash;
class Spring;
namespace engine {
class Canvas;
}

class GemCannonLobBullet : public engine::Node2D {
    ENGINE_CLASS(GemCannonLobBullet, engine::Node2D)

public:
    using Scene = engine::PackedScene<GemCannonLobBullet>;

    static constexpr double DURATION = 1.0;
    static constexpr double MAX_SCALE_INCREASE = 3.5;
    static constexpr float ARC_HEIGHT = 250.0f;

    /// Class-wide signals; listeners connect once.
    struct StaticSignals {
        /// A lob landed at this world point; the id is the stash that fired it, so a charge mode
        /// hears only its own level's lobs.
        engine::Signal<engine::Vec2, engine::ObjectId> landed;
    };
    static inline StaticSignals static_signals;

    GemCannonLobBullet();
    ~GemCannonLobBullet() override;

    /// Makes a lob of `shooter` at world point `from`, adds it to the shooter's level and
    /// launches it at `target` (world). Null outside a level.
    static GemCannonLobBullet* fire(GemStash& shooter, engine::Vec2 from, engine::Vec2 target);

    engine::Handle<GemStash> shooter_node;
    /// World point where the flight starts (the bullet's place when it became ready).
    engine::Vec2 start_pos;
    engine::Vec2 target_position;
    double time_elapsed = 0.0;

    engine::Signal<> landed;

    /// Sets the landing point (world) and launches.
    void shoot_at(engine::Vec2 pos);

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    engine::Handle<Spring> scale_spring_;
    bool launched_ = false;
    bool landed_ = false;
};

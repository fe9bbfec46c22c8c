#pragma once
// GemStashLook: what the player sees of the gem wallet: the pile (its
// `SpriteContainer`, scaled and raised by the wallet's springs), the counter
// below it and, for the rail mode, the cooldown ring. It is a child of its
// GemStash until the heads-up display carries it to the wallet's place on
// screen; the wallet itself, with its rules, stays where it is in the level,
// so what is drawn where never changes what happens. Without its wallet it
// draws nothing.

#include "engine/scene/node2d.h"

class GemStash;
namespace engine {
class Canvas;
}

class GemStashLook : public engine::Node2D {
    ENGINE_CLASS(GemStashLook, engine::Node2D)

public:
    explicit GemStashLook(GemStash* wallet = nullptr);
    ~GemStashLook() override;

    GemStash* get_wallet() const { return wallet_.get(); }

protected:
    void _draw(engine::Canvas& canvas) override;

private:
    engine::Handle<GemStash> wallet_;
};

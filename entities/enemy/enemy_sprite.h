#pragma once
// The enemy's body as drawn: a tinted disc with a darker rim. It moves with
// its node; only a change of colour or size records it again.

#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class EnemySprite : public engine::Node2D {
    ENGINE_CLASS(EnemySprite, engine::Node2D)

public:
    EnemySprite();

    void set_tint(engine::Color tint);
    engine::Color get_tint() const { return tint_; }
    float radius = 14.0f;

    void _draw(engine::Canvas& canvas) override;

private:
    engine::Color tint_{1, 1, 1, 1};
};

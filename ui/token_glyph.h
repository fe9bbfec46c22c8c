#pragma once
// TokenGlyph: a token kind's icon, drawn as a flat shape in the kind's colour
// so that every screen shows the same coin for the same kind: BASIC a round
// coin, ADVANCED a diamond, STAR a star, TIME a stopwatch face, CHALLENGE a
// target and ARTIFACT a hexagon. It fills its rect, keeping its aspect.

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/widgets/control.h"
#include "utilities/tokens.h"

class TokenGlyph : public engine::Control {
    ENGINE_CLASS(TokenGlyph, engine::Control)

public:
    explicit TokenGlyph(Tokens::Types type = Tokens::Types::BASIC);

    void set_token_type(Tokens::Types type);
    Tokens::Types get_token_type() const { return type_; }
    /// The kind's colour.
    static engine::Color color_of(Tokens::Types type);

    void _draw(engine::Canvas& canvas) override;

private:
    Tokens::Types type_;
};

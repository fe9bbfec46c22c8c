#pragma once
// TokenGlyph: a token kind's icon, drawn with the vector icon glyphs in the
// kind's colour so that every screen (the token panel, the upgrade tree's
// tooltips, the level dialogs) shows the same picture for the same kind:
// BASIC a token, ADVANCED a gem, STAR a star, TIME an hourglass, CHALLENGE a
// flag, ARTIFACT an orb. It fills its rect, keeping its aspect.

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/widgets/control.h"
#include "ui/icon_glyphs.h"
#include "utilities/tokens.h"

class TokenGlyph : public engine::Control {
    ENGINE_CLASS(TokenGlyph, engine::Control)

public:
    explicit TokenGlyph(Tokens::Types type = Tokens::Types::BASIC);

    void set_token_type(Tokens::Types type);
    Tokens::Types get_token_type() const { return type_; }
    /// The kind's picture and colour.
    static IconGlyphs::Glyph glyph_of(Tokens::Types type);
    static engine::Color color_of(Tokens::Types type);
    /// Draws the kind's icon filling a box of `size` at the origin, keeping its aspect.
    static void draw(engine::Canvas& canvas, Tokens::Types type, engine::Vec2 size);

    void _draw(engine::Canvas& canvas) override;

private:
    Tokens::Types type_;
};

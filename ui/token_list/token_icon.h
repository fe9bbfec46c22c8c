#pragma once
// TokenIcon: the picture of a token kind, drawn with vector glyphs in the
// kind's colour: BASIC a token, ADVANCED a gem, STAR a star, TIME an
// hourglass, CHALLENGE a flag, ARTIFACT a diamond.

#include "engine/widgets/control.h"
#include "ui/icon_glyphs.h"
#include "utilities/tokens.h"

class TokenIcon : public engine::Control {
    ENGINE_CLASS(TokenIcon, engine::Control)

public:
    TokenIcon();

    static IconGlyphs::Glyph glyph_of(Tokens::Types kind);
    static engine::Color color_of(Tokens::Types kind);

    void set_kind(Tokens::Types kind);
    Tokens::Types get_kind() const { return kind_; }
    void _draw(engine::Canvas& canvas) override;

private:
    Tokens::Types kind_ = Tokens::Types::BASIC;
};

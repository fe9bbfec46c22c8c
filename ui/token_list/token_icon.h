#pragma once
// TokenIcon: the picture of a token kind in the token panel and the upgrade
// tree, drawn as every screen draws it (TokenGlyph).

#include "engine/widgets/control.h"
#include "utilities/tokens.h"

class TokenIcon : public engine::Control {
    ENGINE_CLASS(TokenIcon, engine::Control)

public:
    TokenIcon();

    void set_kind(Tokens::Types kind);
    Tokens::Types get_kind() const { return kind_; }
    void _draw(engine::Canvas& canvas) override;

private:
    Tokens::Types kind_ = Tokens::Types::BASIC;
};

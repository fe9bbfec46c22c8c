/*
 * Stores a token kind and leaves the drawing to TokenGlyph::draw, asking for a redraw when the
 * kind is set.
 */
#include "ui/token_list/token_icon.h"

#include "ui/token_glyph.h"

ENGINE_REGISTER_CLASS(TokenIcon)

TokenIcon::TokenIcon() {
    set_custom_minimum_size({40, 40});
    set_mouse_filter(MouseFilter::IGNORE);
}

void TokenIcon::set_kind(Tokens::Types kind) {
    kind_ = kind;
    queue_redraw();
}

void TokenIcon::_draw(engine::Canvas& canvas) { TokenGlyph::draw(canvas, kind_, get_size()); }

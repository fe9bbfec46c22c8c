/*
 * Maps a token kind to a glyph and a colour and draws the two together. The static draw() does the
 * work for any canvas, so other widgets can share it; the widget itself only adds a stored kind
 * and its own size.
 */
#include "ui/token_glyph.h"

#include <algorithm>

#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(TokenGlyph)

using engine::Color;
using engine::Vec2;

TokenGlyph::TokenGlyph(Tokens::Types type) : type_(type) {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size({32, 32});
}

void TokenGlyph::set_token_type(Tokens::Types type) {
    type_ = type;
    queue_redraw();
}

IconGlyphs::Glyph TokenGlyph::glyph_of(Tokens::Types type) {
    switch (type) {
        case Tokens::Types::BASIC: return IconGlyphs::Glyph::TOKEN;
        case Tokens::Types::ADVANCED: return IconGlyphs::Glyph::GEM;
        case Tokens::Types::STAR: return IconGlyphs::Glyph::STAR;
        case Tokens::Types::TIME: return IconGlyphs::Glyph::HOURGLASS;
        case Tokens::Types::CHALLENGE: return IconGlyphs::Glyph::FLAG;
        case Tokens::Types::ARTIFACT: return IconGlyphs::Glyph::ORB;
    }
    // Reached only by a value outside the listed kinds; a new kind needs a case in both switches,
    // or it shows as a white token.
    return IconGlyphs::Glyph::TOKEN;
}

Color TokenGlyph::color_of(Tokens::Types type) {
    switch (type) {
        case Tokens::Types::BASIC: return ProjectColors::TILE_TOP;
        case Tokens::Types::ADVANCED: return ProjectColors::HIGHLIGHTED_TILE_TOP_ADVANCED;
        case Tokens::Types::STAR: return ProjectColors::HIGHLIGHTED_TILE_TOP_STAR;
        case Tokens::Types::TIME: return ProjectColors::HIGHLIGHTED_TILE_TOP_TIME;
        case Tokens::Types::CHALLENGE: return ProjectColors::HIGHLIGHTED_TILE_TOP_CHALLENGE;
        case Tokens::Types::ARTIFACT: return ProjectColors::LIGHT_ENCHANT;
    }
    return Color{1, 1, 1, 1};
}

void TokenGlyph::draw(engine::Canvas& canvas, Tokens::Types type, Vec2 size) {
    const float side = std::min(size.x, size.y);
    // An empty or negative rect draws nothing.
    if (side <= 0.0f) return;
    // A 40 x 32 box gives side 32: the glyph is centred at (20, 16) with size 28.8, leaving a
    // small margin.
    IconGlyphs::draw(canvas, glyph_of(type), size * 0.5f, side * 0.9f, color_of(type));
}

void TokenGlyph::_draw(engine::Canvas& canvas) { draw(canvas, type_, get_size()); }

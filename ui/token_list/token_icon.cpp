#include "ui/token_list/token_icon.h"

#include <algorithm>

#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(TokenIcon)

TokenIcon::TokenIcon() {
    set_custom_minimum_size({40, 40});
    set_mouse_filter(MouseFilter::IGNORE);
}

IconGlyphs::Glyph TokenIcon::glyph_of(Tokens::Types kind) {
    switch (kind) {
        case Tokens::Types::BASIC: return IconGlyphs::Glyph::TOKEN;
        case Tokens::Types::ADVANCED: return IconGlyphs::Glyph::GEM;
        case Tokens::Types::STAR: return IconGlyphs::Glyph::STAR;
        case Tokens::Types::TIME: return IconGlyphs::Glyph::HOURGLASS;
        case Tokens::Types::CHALLENGE: return IconGlyphs::Glyph::FLAG;
        case Tokens::Types::ARTIFACT: return IconGlyphs::Glyph::ORB;
    }
    return IconGlyphs::Glyph::TOKEN;
}

engine::Color TokenIcon::color_of(Tokens::Types kind) {
    switch (kind) {
        case Tokens::Types::BASIC: return ProjectColors::TILE_TOP;
        case Tokens::Types::ADVANCED: return ProjectColors::HIGHLIGHTED_TILE_TOP_ADVANCED;
        case Tokens::Types::STAR: return ProjectColors::HIGHLIGHTED_TILE_TOP_STAR;
        case Tokens::Types::TIME: return ProjectColors::HIGHLIGHTED_TILE_TOP_TIME;
        case Tokens::Types::CHALLENGE: return ProjectColors::HIGHLIGHTED_TILE_TOP_CHALLENGE;
        case Tokens::Types::ARTIFACT: return ProjectColors::LIGHT_ENCHANT;
    }
    return engine::Color{1, 1, 1, 1};
}

void TokenIcon::set_kind(Tokens::Types kind) {
    kind_ = kind;
    queue_redraw();
}

void TokenIcon::_draw(engine::Canvas& canvas) {
    const engine::Vec2 size = get_size();
    IconGlyphs::draw(canvas, glyph_of(kind_), size * 0.5f, std::min(size.x, size.y) * 0.9f, color_of(kind_));
}

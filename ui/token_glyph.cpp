#include "ui/token_glyph.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/canvas.h"
#include "ui/color_utils.h"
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

Color TokenGlyph::color_of(Tokens::Types type) {
    switch (type) {
        case Tokens::Types::BASIC: return ProjectColors::HIGHLIGHTED_FOREGROUND;
        case Tokens::Types::ADVANCED: return ProjectColors::HIGHLIGHTED_FOREGROUND_3;
        case Tokens::Types::STAR: return ProjectColors::HIGHLIGHTED_FOREGROUND_2;
        case Tokens::Types::TIME: return ProjectColors::TIME_CHALLENGE_COLOR;
        case Tokens::Types::CHALLENGE: return ProjectColors::LEVEL_CHALLENGE_COLOR;
        case Tokens::Types::ARTIFACT: return ProjectColors::CORE;
    }
    return ProjectColors::FOREGROUND;
}

namespace {
std::vector<Vec2> ring(Vec2 c, float r, int corners, float turn, float inner = 0.0f) {
    std::vector<Vec2> out;
    const int n = inner > 0.0f ? corners * 2 : corners;
    for (int i = 0; i < n; ++i) {
        const float a = turn + 2.0f * std::numbers::pi_v<float> * float(i) / float(n);
        const float rr = inner > 0.0f && (i % 2) ? inner : r;
        out.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
    }
    return out;
}
} // namespace

void TokenGlyph::_draw(engine::Canvas& canvas) {
    const Vec2 size = get_size();
    const float r = std::min(size.x, size.y) * 0.5f;
    if (r <= 0.0f) return;
    const Vec2 c{size.x * 0.5f, size.y * 0.5f};
    const Color color = color_of(type_);
    const Color dark = ColorUtils::darkened_hue_shift(color, 0.35);
    const float up = -std::numbers::pi_v<float> / 2.0f;
    switch (type_) {
        case Tokens::Types::BASIC:
            canvas.draw_circle(c, r, dark);
            canvas.draw_circle(c, r * 0.8f, color);
            canvas.draw_circle(c, r * 0.38f, dark);
            break;
        case Tokens::Types::ADVANCED:
            canvas.draw_polygon(ring(c, r, 4, up), dark);
            canvas.draw_polygon(ring(c, r * 0.74f, 4, up), color);
            break;
        case Tokens::Types::STAR:
            canvas.draw_polygon(ring(c, r, 5, up, r * 0.48f), dark);
            canvas.draw_polygon(ring(c, r * 0.78f, 5, up, r * 0.36f), color);
            break;
        case Tokens::Types::TIME:
            canvas.draw_circle(c, r, dark);
            canvas.draw_circle(c, r * 0.8f, color);
            canvas.draw_line(c, {c.x, c.y - r * 0.55f}, dark, std::max(2.0f, r * 0.14f));
            canvas.draw_line(c, {c.x + r * 0.4f, c.y}, dark, std::max(2.0f, r * 0.14f));
            break;
        case Tokens::Types::CHALLENGE:
            canvas.draw_circle(c, r, dark);
            canvas.draw_circle(c, r * 0.8f, color);
            canvas.draw_circle(c, r * 0.55f, dark);
            canvas.draw_circle(c, r * 0.3f, color);
            break;
        case Tokens::Types::ARTIFACT:
            canvas.draw_polygon(ring(c, r, 6, up), dark);
            canvas.draw_polygon(ring(c, r * 0.76f, 6, up), color);
            break;
    }
}

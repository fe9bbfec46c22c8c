/*
 * Draws one of several simple symbols from polygons, lines and circles. The setters store their
 * value and queue a redraw; _draw then places every point relative to the control's centre, in
 * fractions of half its shorter side, so a symbol keeps its proportions in a box of any shape.
 */
#include "ui/hud/hud_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/canvas.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(HudIcon)

using engine::Vec2;

HudIcon::HudIcon(Shape shape, Vec2 size) : shape_(shape), color_(ProjectColors::FOREGROUND) {
    set_name("HudIcon");
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size(size);
}

void HudIcon::set_shape(Shape shape) {
    shape_ = shape;
    queue_redraw();
}

void HudIcon::set_color(engine::Color color) {
    color_ = color;
    queue_redraw();
}

void HudIcon::_draw(engine::Canvas& canvas) {
    const Vec2 size = get_size();
    // A box of 40 by 24 gives s = 12 around the centre (20, 12).
    const float s = std::min(size.x, size.y) * 0.5f;
    const Vec2 c = size * 0.5f;
    auto triangle = [&](float left, float right) {
        const std::vector<Vec2> points = {c + Vec2{left, -s * 0.8f}, c + Vec2{right, 0}, c + Vec2{left, s * 0.8f}};
        canvas.draw_polygon(points, color_);
    };
    switch (shape_) {
        case Shape::PLAY: triangle(-s * 0.55f, s * 0.75f); break;
        case Shape::FAST_FORWARD:
            // The two triangles overlap by a tenth of s in the middle, so no gap shows between
            // them.
            triangle(-s * 0.9f, s * 0.05f);
            triangle(-s * 0.05f, s * 0.9f);
            break;
        case Shape::GEM: {
            const std::vector<Vec2> points = {c + Vec2{0, -s * 0.9f}, c + Vec2{s * 0.7f, -s * 0.2f},
                                              c + Vec2{0, s * 0.9f}, c + Vec2{-s * 0.7f, -s * 0.2f}};
            canvas.draw_polygon(points, color_);
            // The lighter facet shares the gem's top and right corners and is drawn second to lie
            // over the body.
            const std::vector<Vec2> shine = {c + Vec2{0, -s * 0.9f}, c + Vec2{s * 0.7f, -s * 0.2f}, c + Vec2{0, -s * 0.05f}};
            canvas.draw_polygon(shine, ColorUtils::lightened(color_, 0.35));
            break;
        }
        case Shape::CLOCK:
            // Line widths have a floor of 2: at s = 10 the rim would be only 1.6 wide.
            canvas.draw_circle_outline(c, s * 0.8f, color_, std::max(2.0f, s * 0.16f), 32);
            canvas.draw_line(c, c + Vec2{0, -s * 0.5f}, color_, std::max(2.0f, s * 0.14f));
            canvas.draw_line(c, c + Vec2{s * 0.4f, 0}, color_, std::max(2.0f, s * 0.14f));
            break;
        case Shape::STAR: {
            std::vector<Vec2> points;
            for (int i = 0; i < 10; ++i) {
                const float r = (i % 2 == 0) ? s * 0.9f : s * 0.4f;
                // Points are 36 degrees apart, starting at -90, which is straight up as y grows
                // downwards. Even ones are tips, odd ones the notches between.
                const float a = float(-M_PI / 2 + i * M_PI / 5);
                points.push_back(c + Vec2{r * std::cos(a), r * std::sin(a)});
            }
            canvas.draw_polygon(points, color_);
            break;
        }
    }
}

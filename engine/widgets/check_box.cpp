/*
 * Adds a box to the left of the Button's text: leading_width reserves the room, and _draw paints
 * the frame and the mark over what Button has drawn.
 */
#include "engine/widgets/check_box.h"

#include <cmath>

#include "engine/render/canvas.h"

namespace engine {

ENGINE_REGISTER_CLASS(CheckBox)

CheckBox::CheckBox() {
    // Toggle mode makes is_pressed report the lasting on/off state instead of whether the button
    // is held.
    set_toggle_mode(true);
    set_text_alignment(HorizontalAlignment::LEFT);
}

CheckBox::CheckBox(std::string text) : CheckBox() { set_text(std::move(text)); }

float CheckBox::leading_width() const {
    float box = static_cast<float>(get_theme_constant("check_size"));
    return get_text().empty() ? box : box + static_cast<float>(get_theme_constant("h_separation"));
}

void CheckBox::_draw(Canvas& canvas) {
    Button::_draw(canvas);
    float size = static_cast<float>(get_theme_constant("check_size"));
    // Centred vertically on a whole pixel: height 31 with a box of 16 gives 7.
    Rect2 frame{{get_theme_stylebox("normal").get_margin(StyleBox::SIDE_LEFT), std::floor((get_size().y - size) * 0.5f)},
                {size, size}};
    Color color = get_theme_color("check_color");
    if (is_disabled()) color = color.with_alpha(color.a * 0.5f);
    canvas.draw_rounded_rect(frame, 3.0f, color, false, 2.0f);
    if (is_pressed()) canvas.draw_rounded_rect(frame.grow(-4.0f), 2.0f, color);
}

} // namespace engine

/*
 * Shows one text, given directly or resolved from a translation key, and reports the space it
 * needs. Both ways in end in show_text, which requests a new minimum size only when the string
 * really changed. With autowrap the height depends on the width, so a resize asks for a fresh
 * measurement at the new width. Drawing uses the same font size and wrap width as measuring, so
 * placement matches what is drawn.
 */
#include "engine/widgets/label.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Label)

void Label::bind_properties(ClassBuilder<Label>& b) {
    b.property(
        "text", [](Label& l, const Variant& v) { std::string x; return variant_to(v, x) ? (l.set_text(x), true) : false; },
        [](const Label& l) { return l.get_text(); });
}

// Labels ignore the mouse, so picking passes them over and the pointer reaches the control below.
Label::Label() { set_mouse_filter(MouseFilter::IGNORE); }

Label::Label(std::string text) : text_(std::move(text)) { set_mouse_filter(MouseFilter::IGNORE); }

void Label::set_text(std::string text) {
    // The key goes first; otherwise the next language change would replace this plain text.
    text_key_ = {};
    show_text(std::move(text));
}

void Label::set_text_key(std::string key, Placeholders values, TextKey::Format format) {
    text_key_ = {std::move(key), std::move(values), std::move(format)};
    show_text(text_key_.resolve(*this));
}

void Label::_translation_changed() {
    if (!text_key_.empty()) show_text(text_key_.resolve(*this));
}

void Label::show_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    update_minimum_size();
}

void Label::set_autowrap(bool autowrap) {
    if (autowrap_ == autowrap) return;
    autowrap_ = autowrap;
    update_minimum_size();
}

float Label::get_font_size() const { return static_cast<float>(get_theme_font_size("font_size")); }

Vec2 Label::get_text_size() const {
    return get_text_measurer().measure(text_, get_font_size(), autowrap_ ? get_size().x : 0.0f, false);
}

Vec2 Label::get_minimum_size() const {
    if (!autowrap_) return get_text_measurer().measure(text_, get_font_size(), 0.0f, false);
    // Wrapped text needs no width of its own; its height follows the width it is given.
    return {0.0f, get_text_size().y};
}

void Label::_resized() {
    // Only a new width matters: reacting to height as well would let the height requested here
    // trigger another request. The initial -1 makes the first real width count as new.
    if (autowrap_ && get_size().x != measured_width_) {
        measured_width_ = get_size().x;
        update_minimum_size();
    }
}

Vec2 Label::get_text_position() const {
    Vec2 text = get_text_size();
    Vec2 size = get_size();
    Vec2 p;
    // Wrapped text is laid out over the label's width, which places each line
    // as the alignment asks; only unwrapped text is placed here.
    if (!autowrap_ && h_align_ == HorizontalAlignment::CENTER) p.x = std::floor((size.x - text.x) * 0.5f);
    else if (!autowrap_ && h_align_ == HorizontalAlignment::RIGHT) p.x = size.x - text.x;
    // Flooring keeps the offset whole: text 15 high in a label 40 high gives 12.5, so 12. Text
    // larger than the label gets a negative offset.
    if (v_align_ == VerticalAlignment::CENTER) p.y = std::floor((size.y - text.y) * 0.5f);
    else if (v_align_ == VerticalAlignment::BOTTOM) p.y = size.y - text.y;
    return p;
}

void Label::_draw(Canvas& canvas) {
    TextAlign align = h_align_ == HorizontalAlignment::CENTER ? TextAlign::CENTER
                      : h_align_ == HorizontalAlignment::RIGHT ? TextAlign::RIGHT
                                                                : TextAlign::LEFT;
    const float wrap = autowrap_ ? get_size().x : 0.0f;
    // A shadow under the text keeps it readable over a busy, light background.
    if (has_theme_color("font_shadow_color")) {
        const Color shadow = get_theme_color("font_shadow_color");
        if (shadow.a > 0.0f) {
            // The offset grows with the font but stays at least 1: size 40 gives 2.5, rounded to
            // 3.
            const float d = std::max(1.0f, std::round(get_font_size() / 16.0f));
            draw_plain_text(canvas, text_, get_text_position() + Vec2{d, d}, get_font_size(), shadow, wrap, align);
        }
    }
    draw_plain_text(canvas, text_, get_text_position(), get_font_size(), get_theme_color("font_color"), wrap, align);
}

} // namespace engine

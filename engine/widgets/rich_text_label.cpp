/*
 * Shows markup that is either given directly or resolved from a translation key. Both ways end in
 * show_text, which skips unchanged text and otherwise asks for a new minimum size. The key stays
 * stored beside the resolved text, so a language change can resolve it again.
 */
#include "engine/widgets/rich_text_label.h"

#include "engine/render/canvas.h"
#include "engine/widgets/text_measurer.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(RichTextLabel)

void RichTextLabel::bind_properties(ClassBuilder<RichTextLabel>& b) {
    b.property(
        "text",
        [](RichTextLabel& l, const Variant& v) { std::string x; return variant_to(v, x) ? (l.set_text(x), true) : false; },
        [](const RichTextLabel& l) { return l.get_text(); });
}

RichTextLabel::RichTextLabel() { set_mouse_filter(MouseFilter::PASS); }

void RichTextLabel::set_text(std::string markup) {
    // The key goes first; otherwise the next language change would replace this text with the old
    // translation.
    text_key_ = {};
    show_text(std::move(markup));
}

void RichTextLabel::set_text_key(std::string key, Placeholders values, TextKey::Format format) {
    text_key_ = {std::move(key), std::move(values), std::move(format)};
    show_text(text_key_.resolve(*this));
}

void RichTextLabel::_translation_changed() {
    if (!text_key_.empty()) show_text(text_key_.resolve(*this));
}

void RichTextLabel::show_text(std::string markup) {
    if (markup == text_) return;
    text_ = std::move(markup);
    update_minimum_size();
}

void RichTextLabel::set_fit_content(bool fit) {
    fit_content_ = fit;
    update_minimum_size();
}

void RichTextLabel::set_autowrap(bool autowrap) {
    autowrap_ = autowrap;
    update_minimum_size();
}

Vec2 RichTextLabel::get_content_size() const {
    return get_text_measurer().measure(text_, get_font_size(), autowrap_ ? get_size().x : 0.0f, true);
}

Vec2 RichTextLabel::get_minimum_size() const {
    if (!fit_content_) return {};
    Vec2 c = get_content_size();
    // A wrapped label asks for no width, because its content is measured at the width it already
    // has; asking for that width would keep it from shrinking.
    return {autowrap_ ? 0.0f : c.x, c.y};
}

void RichTextLabel::_resized() {
    // Wrapped height depends on the width alone, so only a new width asks for a new minimum size.
    // The height change that may follow comes back here with the same width and stops.
    if (fit_content_ && autowrap_ && get_size().x != measured_width_) {
        measured_width_ = get_size().x;
        update_minimum_size();
    }
}

void RichTextLabel::_draw(Canvas& canvas) {
    TextStyle style;
    style.font_size = get_font_size();
    style.color = get_theme_color("default_color");
    canvas.draw_markup(text_, {}, style, autowrap_ ? get_size().x : 0.0f);
}

} // namespace engine

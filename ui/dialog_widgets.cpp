/*
 * Builds the widgets through named(), which makes each one a child of the given parent, so callers
 * only borrow the returned pointer. Sizes, colours and gaps are set as overrides on the single
 * widget, which leaves the shared theme alone. flat() differs: it returns a style by value and
 * adds no node.
 */
#include "ui/dialog_widgets.h"

engine::Label* DialogWidgets::label(engine::Node* parent, std::string_view name, const std::string& text, int size,
                                    engine::Color color) {
    auto* l = named<engine::Label>(parent, name);
    l->set_text(text);
    l->add_theme_font_size_override("font_size", size);
    l->add_theme_color_override("font_color", color);
    // A label over a button would otherwise take the click meant for the button.
    l->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    return l;
}

engine::BoxContainer* DialogWidgets::box(engine::Node* parent, std::string_view name, bool vertical, int separation) {
    auto* b = named<engine::BoxContainer>(parent, name, vertical);
    b->add_theme_constant_override("separation", separation);
    b->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    return b;
}

engine::MarginContainer* DialogWidgets::margins(engine::Node* parent, std::string_view name, int margin) {
    auto* m = named<engine::MarginContainer>(parent, name);
    // The margin is four separate theme constants, so each side is set on its own.
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        m->add_theme_constant_override(side, margin);
    m->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    return m;
}

engine::StyleBox DialogWidgets::flat(engine::Color color, float radius, float content_margin) {
    return engine::StyleBox::make_flat(color, radius, content_margin);
}

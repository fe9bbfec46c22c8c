/*
 * Stores style items in four ordered maps, one for each kind of value, and builds the default
 * theme. Setters and finders share one key order, type first and then name, and a lookup matches
 * just that exact pair. A miss gives null, which leaves the choice of another type or theme to the
 * caller. The default theme is filled through the same public setters and then shared by every
 * caller of get_default.
 */
#include "engine/widgets/theme.h"

namespace engine {

// Returns a pointer into the map, not a copy. Adding other items leaves it valid, and setting the
// same item again changes the value it points to; clear makes it dangle.
template <class T>
const T* Theme::find(const Table<T>& table, std::string_view name, std::string_view type) {
    auto it = table.find(Key{std::string(type), std::string(name)});
    return it == table.end() ? nullptr : &it->second;
}

void Theme::set_color(std::string_view name, std::string_view type, Color value) {
    colors_[{std::string(type), std::string(name)}] = value;
}
void Theme::set_constant(std::string_view name, std::string_view type, int value) {
    constants_[{std::string(type), std::string(name)}] = value;
}
void Theme::set_font_size(std::string_view name, std::string_view type, int value) {
    font_sizes_[{std::string(type), std::string(name)}] = value;
}
void Theme::set_stylebox(std::string_view name, std::string_view type, const StyleBox& value) {
    styleboxes_[{std::string(type), std::string(name)}] = value;
}

const Color* Theme::find_color(std::string_view name, std::string_view type) const { return find(colors_, name, type); }
const int* Theme::find_constant(std::string_view name, std::string_view type) const {
    return find(constants_, name, type);
}
const int* Theme::find_font_size(std::string_view name, std::string_view type) const {
    return find(font_sizes_, name, type);
}
const StyleBox* Theme::find_stylebox(std::string_view name, std::string_view type) const {
    return find(styleboxes_, name, type);
}

// Empties the tables but leaves default_font_size_ as it was. Pointers from earlier find calls
// must not be used afterwards.
void Theme::clear() {
    colors_.clear();
    constants_.clear();
    font_sizes_.clear();
    styleboxes_.clear();
}

namespace {
// Sets no font sizes, so find_font_size on this theme gives null and get_default_font_size
// supplies the 16.
std::shared_ptr<Theme> make_default_theme() {
    auto t = std::make_shared<Theme>();
    const Color text{0.95f, 0.95f, 0.95f};
    const Color text_disabled{0.95f, 0.95f, 0.95f, 0.4f};
    const Color panel{0.16f, 0.17f, 0.2f};
    const Color normal{0.24f, 0.26f, 0.3f};
    const Color hover{0.3f, 0.33f, 0.38f};
    const Color pressed{0.18f, 0.2f, 0.24f};
    const Color accent{0.45f, 0.65f, 0.95f};

    // Builds a flat box with margin_x on the left and right and margin_y on the top and bottom.
    // For example, box(normal, 4, 8, 4) has radius 4, 8 at each side and 4 above and below.
    auto box = [](Color bg, float radius, float margin_x, float margin_y) {
        StyleBox s = StyleBox::make_flat(bg, radius);
        s.content_margin[StyleBox::SIDE_LEFT] = s.content_margin[StyleBox::SIDE_RIGHT] = margin_x;
        s.content_margin[StyleBox::SIDE_TOP] = s.content_margin[StyleBox::SIDE_BOTTOM] = margin_y;
        return s;
    };

    t->set_color("font_color", "Label", text);
    t->set_color("default_color", "RichTextLabel", text);

    t->set_stylebox("panel", "Panel", box(panel, 4, 0, 0));
    t->set_stylebox("panel", "PanelContainer", box(panel, 4, 0, 0));
    t->set_stylebox("panel", "PopupPanel", box(panel, 4, 4, 4));
    t->set_stylebox("panel", "PopupMenu", box(panel, 4, 4, 4));
    // No content margin here, unlike the popup's own panel, which keeps 4 on every side.
    t->set_stylebox("hover", "PopupMenu", box(hover, 2, 0, 0));
    t->set_color("font_color", "PopupMenu", text);
    t->set_color("font_hover_color", "PopupMenu", text);
    t->set_color("font_disabled_color", "PopupMenu", text_disabled);
    t->set_constant("item_separation", "PopupMenu", 4);
    t->set_constant("item_margin", "PopupMenu", 8);

    // find does not know that these widgets are related, so each type gets its own full set of
    // entries.
    for (const char* type : {"Button", "OptionButton", "CheckBox"}) {
        t->set_stylebox("normal", type, box(normal, 4, 8, 4));
        t->set_stylebox("hover", type, box(hover, 4, 8, 4));
        t->set_stylebox("pressed", type, box(pressed, 4, 8, 4));
        // The same box as pressed, so a pressed button keeps its look while the pointer is over
        // it.
        t->set_stylebox("hover_pressed", type, box(pressed, 4, 8, 4));
        // The normal box with its alpha at 0.5, with the same margins as the other states, so
        // disabling a button does not shift its content.
        t->set_stylebox("disabled", type, box(normal.with_alpha(0.5f), 4, 8, 4));
        StyleBox focus = StyleBox::make_empty();
        focus.border_color = accent;
        t->set_stylebox("focus", type, focus);
        t->set_color("font_color", type, text);
        t->set_color("font_hover_color", type, text);
        t->set_color("font_pressed_color", type, text);
        t->set_color("font_hover_pressed_color", type, text);
        t->set_color("font_disabled_color", type, text_disabled);
        t->set_constant("h_separation", type, 4);
    }
    t->set_constant("check_size", "CheckBox", 16);
    t->set_color("check_color", "CheckBox", accent);
    t->set_constant("arrow_size", "OptionButton", 12);

    // Normal and focus are equal, so taking focus changes neither the box nor the space for the
    // text. TextEdit below does the same.
    t->set_stylebox("normal", "LineEdit", box(pressed, 4, 6, 4));
    t->set_stylebox("focus", "LineEdit", box(pressed, 4, 6, 4));
    t->set_color("font_color", "LineEdit", text);
    t->set_color("font_placeholder_color", "LineEdit", text.with_alpha(0.5f));
    t->set_color("caret_color", "LineEdit", text);
    t->set_constant("minimum_character_width", "LineEdit", 4);
    t->set_constant("caret_width", "LineEdit", 1);
    // Half transparent, so that what lies beneath the highlight can show through.
    t->set_color("selection_color", "LineEdit", accent.with_alpha(0.5f));
    t->set_stylebox("normal", "TextEdit", box(pressed, 4, 6, 4));
    t->set_stylebox("focus", "TextEdit", box(pressed, 4, 6, 4));
    t->set_color("font_color", "TextEdit", text);
    t->set_color("font_placeholder_color", "TextEdit", text.with_alpha(0.5f));
    t->set_color("caret_color", "TextEdit", text);
    t->set_color("selection_color", "TextEdit", accent.with_alpha(0.5f));
    t->set_constant("caret_width", "TextEdit", 1);
    t->set_constant("minimum_character_width", "TextEdit", 12);
    t->set_constant("minimum_lines", "TextEdit", 3);

    // The track and its filled part share a vertical margin of 3, which adds up to 6 across both
    // sides.
    t->set_stylebox("slider", "HSlider", box(pressed, 2, 0, 3));
    t->set_stylebox("grabber_area", "HSlider", box(accent, 2, 0, 3));
    t->set_color("grabber_color", "HSlider", text);
    t->set_constant("grabber_size", "HSlider", 16);

    t->set_stylebox("background", "ProgressBar", box(pressed, 2, 0, 0));
    t->set_stylebox("fill", "ProgressBar", box(accent, 2, 0, 0));

    t->set_constant("separation", "BoxContainer", 4);
    t->set_constant("h_separation", "GridContainer", 4);
    t->set_constant("v_separation", "GridContainer", 4);
    // Explicit zeros make the lookup succeed: find_constant returns a pointer to 0 here, where a
    // missing entry would return null.
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        t->set_constant(side, "MarginContainer", 0);

    t->set_color("scroll_color", "ScrollContainer", text.with_alpha(0.35f));
    t->set_constant("scrollbar_width", "ScrollContainer", 6);
    return t;
}
} // namespace

// Built on the first call; C++ makes the initialisation of a local static run once even when
// threads race. The pointer is const but the Theme is not, so a change made through it reaches
// every user of the default theme.
const std::shared_ptr<Theme>& Theme::get_default() {
    static const std::shared_ptr<Theme> theme = make_default_theme();
    return theme;
}

} // namespace engine

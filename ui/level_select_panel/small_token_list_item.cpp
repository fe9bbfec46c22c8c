/*
 * Shows a token icon beside up to three labels: value, slash and total. The constructor creates
 * all of them, and from then on they are only retexted, shown or hidden. The setters store a field
 * and refresh the widgets, and text() reads the result back from the labels.
 */
#include "ui/level_select_panel/small_token_list_item.h"

#include "ui/color_utils.h"
#include "ui/dialog_widgets.h"
#include "ui/project_colors.h"
#include "ui/token_glyph.h"

ENGINE_REGISTER_CLASS(SmallTokenListItem)

namespace {
constexpr engine::Color INVALID_COLOR = ColorUtils::mix_colors(engine::Color(1, 1, 1, 1), engine::Color(1, 0, 0, 1), 0.75);
}

SmallTokenListItem::SmallTokenListItem(Tokens::Types type) : engine::BoxContainer(false), token_type(type) {
    set_name("SmallTokenListItem");
    add_theme_constant_override("separation", 6);
    set_mouse_filter(MouseFilter::IGNORE);
    icon_ = DialogWidgets::named<TokenGlyph>(this, "Icon", type);
    icon_->set_custom_minimum_size({34, 34});
    value_label_ = DialogWidgets::label(this, "ValueLabel", "0", 30, ProjectColors::FOREGROUND);
    slash_ = DialogWidgets::label(this, "Slash", "/", 30, ProjectColors::SUBTLE_FOREGROUND_2);
    total_label_ = DialogWidgets::label(this, "TotalLabel", "0", 30, ProjectColors::SUBTLE_FOREGROUND);
}

// Writing the public field directly changes nothing on screen until update_display() runs; the
// setter does both.
void SmallTokenListItem::set_value(std::int64_t v) {
    value = v;
    update_display();
}
void SmallTokenListItem::set_total(std::int64_t t) {
    total = t;
    update_display();
}
void SmallTokenListItem::set_display_type(DisplayType type) {
    display_type = type;
    update_display();
}
// The colour is applied only here. update_display() leaves it alone, so assigning status directly
// would not recolour the value.
void SmallTokenListItem::set_status(StatusType s) {
    status = s;
    value_label_->add_theme_color_override("font_color",
                                           s == StatusType::INVALID ? INVALID_COLOR : ProjectColors::FOREGROUND);
}

void SmallTokenListItem::set_text_size(int size) {
    for (engine::Label* l : {value_label_.get(), slash_.get(), total_label_.get()})
        l->add_theme_font_size_override("font_size", size);
}

// With value 3 and total 5, SHOW_BOTH gives "3/5", SHOW_TOTAL "5" and SHOW_VALUE "3". Hidden
// labels get their text too, so a later change of display type has nothing stale to show.
void SmallTokenListItem::update_display() {
    icon_->set_token_type(token_type);
    value_label_->set_text(std::to_string(value));
    total_label_->set_text(std::to_string(total));
    value_label_->set_visible(display_type != DisplayType::SHOW_TOTAL);
    slash_->set_visible(display_type == DisplayType::SHOW_BOTH);
    total_label_->set_visible(display_type != DisplayType::SHOW_VALUE);
}

// Built from the visible labels rather than the fields, so it reflects the last update_display().
std::string SmallTokenListItem::text() const {
    std::string out;
    if (value_label_->is_visible()) out += value_label_->get_text();
    if (slash_->is_visible()) out += "/";
    if (total_label_->is_visible()) out += total_label_->get_text();
    return out;
}

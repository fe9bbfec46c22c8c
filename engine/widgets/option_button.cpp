/*
 * Keeps the items in a child PopupMenu and adds only the selected index and the button's text. A
 * press opens the menu; its index_pressed comes back to select the row and emit item_selected, and
 * its popup_hide hands the focus back. The menu is held through a Handle and can be freed by
 * others, so list() is checked for null before use.
 */
#include "engine/widgets/option_button.h"

#include <algorithm>

#include "engine/widgets/gui_root.h"
#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS(OptionButton)

OptionButton::OptionButton() {
    set_action_mode(ActionMode::BUTTON_PRESS);
    set_text_alignment(HorizontalAlignment::LEFT);
    auto* menu = make_child<PopupMenu>();
    menu->set_name("Popup");
    menu->index_pressed.connect(this, &OptionButton::on_index_pressed);
    menu->popup_hide.connect(this, &OptionButton::on_popup_hide);
    popup_ = Handle<PopupMenu>(menu);
}

void OptionButton::on_popup_hide() {
    PopupMenu* menu = list();
    // If the focus has already gone elsewhere, it is left there.
    if (!menu || !menu->has_focus()) return;
    if (get_focus_mode() != FocusMode::NONE && is_visible_in_tree()) grab_focus();
    else menu->release_focus();
}

void OptionButton::add_item(std::string text, int id) {
    if (!list()) return;
    list()->add_item(std::move(text), id);
    // Whenever nothing is selected this picks item 0, which is the new item only if the list was
    // empty. No item_selected is emitted.
    if (selected_ < 0) select(0);
    update_minimum_size();
}

void OptionButton::clear() {
    if (list()) list()->clear();
    select(-1);
    update_minimum_size();
}

void OptionButton::remove_item(int index) {
    if (index < 0 || index >= get_item_count()) return;
    list()->remove_item(index);
    // The item that moves into the gap becomes selected, or the new last one: removing 2 of 0..2
    // selects 1. Removing the only item gives min(0, -1), which selects nothing.
    if (selected_ == index) select(std::min(index, get_item_count() - 1));
    else if (selected_ > index) select(selected_ - 1);
    // Refreshed even when the selection stays, because the longest item sets the button's width.
    update_minimum_size();
}

void OptionButton::set_item_text(int index, std::string text) {
    if (!list()) return;
    list()->set_item_text(index, std::move(text));
    if (index == selected_) set_text(list()->get_item_text(index));
    update_minimum_size();
}

void OptionButton::select(int index) {
    if (index < 0 || index >= get_item_count()) {
        selected_ = -1;
        set_text("");
        return;
    }
    selected_ = index;
    set_text(get_item_text(index));
}

void OptionButton::on_index_pressed(int index) {
    select(index);
    item_selected.emit(index);
}

void OptionButton::_pressed() { show_popup(); }

void OptionButton::show_popup() {
    PopupMenu* menu = list();
    if (!menu || get_item_count() == 0) return;
    Rect2 r = get_global_rect();
    Vec2 size{std::max(r.size.x, menu->get_combined_minimum_size().x), menu->get_combined_minimum_size().y};
    Vec2 pos{r.position.x, r.position.y + r.size.y};
    // Open upward when the list would run off the bottom and fits above.
    if (GuiRoot* root = get_gui_root()) {
        // With no canvas transform, a button at y 560 and 30 high with a list 200 high ends at
        // 790; in a viewport 600 high the list opens at 360 instead.
        float bottom = root->canvas_to_viewport(this).xform(pos + Vec2{0, size.y}).y;
        if (bottom > root->get_viewport_size().y && r.position.y - size.y >= 0.0f) pos.y = r.position.y - size.y;
    }
    // Handlers of about_to_popup may free or close the menu, so it is checked again before taking
    // the focus.
    Handle<PopupMenu> h(menu);
    menu->set_focused_item(selected_);
    menu->popup({pos, size});
    // The list takes the keys while open (arrows, Enter) and hands them back after.
    if (h && h->is_open()) h->grab_focus();
}

void OptionButton::_draw(Canvas& canvas) {
    Button::_draw(canvas);
    float arrow = static_cast<float>(get_theme_constant("arrow_size"));
    StyleBox style = get_theme_stylebox("normal");
    float right = get_size().x - style.get_margin(StyleBox::SIDE_RIGHT);
    Rect2 r{right - arrow, (get_size().y - arrow) * 0.5f, arrow, arrow};
    draw_down_arrow(canvas, r, get_theme_color(is_disabled() ? "font_disabled_color" : "font_color"));
}

float OptionButton::trailing_width() const {
    return static_cast<float>(get_theme_constant("arrow_size") + get_theme_constant("h_separation"));
}

Vec2 OptionButton::text_size_for_minimum() const {
    // As wide as the longest item, so choosing one never resizes the button.
    Vec2 m;
    for (int i = 0; i < get_item_count(); ++i) {
        Vec2 t = get_text_measurer().measure(get_item_text(i), font_size(), 0.0f, false);
        m = {std::max(m.x, t.x), std::max(m.y, t.y)};
    }
    // Without any text to measure, one line's height keeps the button from collapsing.
    if (m.y == 0.0f) m.y = get_text_measurer().line_height(font_size());
    return m;
}

} // namespace engine

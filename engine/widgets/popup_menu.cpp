/*
 * Holds rows of text and turns pointer and key events into a highlighted index and then into a
 * choice. Drawing and hit testing both take their rows from get_item_rect(), so what is seen is
 * what is hit. A pointer release, Enter and Space all end in choose(), which closes the menu and
 * then emits index_pressed and id_pressed. Indices shift when an item is removed, while ids stay
 * with their items.
 */
#include "engine/widgets/popup_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS(PopupMenu)

PopupMenu::PopupMenu() {
    set_focus_mode(FocusMode::ALL);
    // A press is forgotten when the menu closes, so a release after reopening cannot choose an
    // item by itself.
    popup_hide.connect([this] { press_inside_ = false; }, this);
}

void PopupMenu::add_item(std::string text, int id) {
    // The size is read before the item goes in, so the default id equals the new index: the fourth
    // item gets 3.
    items_.push_back({std::move(text), id < 0 ? static_cast<int>(items_.size()) : id, false});
    update_minimum_size();
}

void PopupMenu::clear() {
    items_.clear();
    focused_ = -1;
    update_minimum_size();
}

std::string PopupMenu::get_item_text(int index) const { return valid(index) ? items_[index].text : std::string(); }
int PopupMenu::get_item_id(int index) const { return valid(index) ? items_[index].id : -1; }
bool PopupMenu::is_item_disabled(int index) const { return valid(index) && items_[index].disabled; }

int PopupMenu::get_item_index(int id) const {
    // Ids are not checked for duplicates; the lowest index wins.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].id == id) return static_cast<int>(i);
    return -1;
}

void PopupMenu::set_item_text(int index, std::string text) {
    if (!valid(index)) return;
    items_[index].text = std::move(text);
    update_minimum_size();
}

void PopupMenu::set_item_disabled(int index, bool disabled) {
    if (!valid(index)) return;
    items_[index].disabled = disabled;
    queue_redraw();
}

void PopupMenu::remove_item(int index) {
    if (!valid(index)) return;
    items_.erase(items_.begin() + index);
    if (focused_ >= get_item_count()) focused_ = -1;
    update_minimum_size();
}

void PopupMenu::set_focused_item(int index) {
    int next = valid(index) ? index : -1;
    // Pointer motion calls this constantly, so an unchanged row costs no redraw.
    if (next == focused_) return;
    focused_ = next;
    queue_redraw();
}

float PopupMenu::row_height() const {
    float fs = static_cast<float>(get_theme_font_size("font_size"));
    return get_text_measurer().line_height(fs) + static_cast<float>(get_theme_constant("item_separation"));
}

Rect2 PopupMenu::get_item_rect(int index) const {
    StyleBox panel = get_theme_stylebox("panel");
    Vec2 off = panel.get_offset();
    float width = get_size().x - panel.get_minimum_size().x;
    // With an offset of 4 and rows 20 high, item 2 starts at y 44. The index is not checked here.
    return {off.x, off.y + row_height() * static_cast<float>(index), width, row_height()};
}

int PopupMenu::get_item_at(Vec2 local) const {
    for (int i = 0; i < get_item_count(); ++i)
        if (get_item_rect(i).has_point(local)) return i;
    return -1;
}

Vec2 PopupMenu::get_minimum_size() const {
    float fs = static_cast<float>(get_theme_font_size("font_size"));
    float widest = 0.0f;
    for (const Item& it : items_) widest = std::max(widest, get_text_measurer().measure(it.text, fs, 0.0f, false).x);
    float margin = static_cast<float>(get_theme_constant("item_margin"));
    Vec2 panel = get_theme_stylebox("panel").get_minimum_size();
    // The item margin counts twice, left and right of the text; the height must use the same
    // row_height() as get_item_rect(), or rows would not fit the panel.
    return {widest + 2.0f * margin + panel.x, row_height() * static_cast<float>(items_.size()) + panel.y};
}

void PopupMenu::choose(int index) {
    if (!valid(index) || items_[index].disabled) return;
    // Copied now, because handlers run by close() or index_pressed may change the items or free
    // the menu; the Handle guards against the latter.
    int id = items_[index].id;
    Handle<PopupMenu> self(this);
    if (hide_on_select_) close();
    if (!self) return;
    index_pressed.emit(index);
    if (!self) return;
    id_pressed.emit(id);
}

void PopupMenu::_gui_input(const InputEvent& event) {
    using T = InputEvent::Type;
    if (event.type == T::MOUSE_MOTION || event.type == T::TOUCH_DRAG) {
        set_focused_item(get_item_at(event.position));
        // Off the rows get_item_at() returns -1, which clears the highlight.
        accept_event();
        return;
    }
    const bool pointer = (event.type == T::MOUSE_BUTTON && event.button == MouseButton::LEFT) || event.type == T::TOUCH;
    if (pointer) {
        accept_event();
        int at = get_item_at(event.position);
        if (event.pressed) {
            press_inside_ = true;
            set_focused_item(at);
        } else if (press_inside_) {
            // A release counts only after a press in this menu. Released off the rows or on a
            // disabled item, choose() does nothing and the menu stays open.
            press_inside_ = false;
            choose(at);
        }
        return;
    }
    if (event.type == T::KEY && event.pressed) {
        int n = get_item_count();
        if (n == 0) return;
        if (event.key == Key::DOWN || event.key == Key::UP) {
            int step = event.key == Key::DOWN ? 1 : -1;
            int i = focused_;
            // Next enabled item, wrapping around.
            for (int tries = 0; tries < n; ++tries) {
                // With 3 items, Down from 2 gives (2+1+3)%3 = 0 and Up from 0 gives 2; adding n
                // keeps the remainder from going negative. Without a highlight, Down starts at the
                // first item and Up at the last.
                i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
                if (!items_[i].disabled) break;
            }
            // If all items are disabled, the loop ends after n tries on a disabled row, which is
            // drawn without a highlight and refused by choose().
            set_focused_item(i);
            accept_event();
        } else if (event.key == Key::ENTER || event.key == Key::SPACE) {
            accept_event();
            choose(focused_);
        }
    }
}

void PopupMenu::_draw(Canvas& canvas) {
    get_theme_stylebox("panel").draw(canvas, {{}, get_size()});
    float fs = static_cast<float>(get_theme_font_size("font_size"));
    float margin = static_cast<float>(get_theme_constant("item_margin"));
    float sep = static_cast<float>(get_theme_constant("item_separation"));
    for (int i = 0; i < get_item_count(); ++i) {
        Rect2 r = get_item_rect(i);
        if (i == focused_ && !items_[i].disabled) get_theme_stylebox("hover").draw(canvas, r);
        const char* color = items_[i].disabled ? "font_disabled_color" : (i == focused_ ? "font_hover_color" : "font_color");
        // Half the separation goes above the text, rounded down to a whole unit: 5 gives 2 above
        // and leaves 3 below.
        draw_plain_text(canvas, items_[i].text, {r.position.x + margin, r.position.y + std::floor(sep * 0.5f)}, fs,
                        get_theme_color(color));
    }
}

} // namespace engine

/*
 * Ties being open to being visible. popup() sizes, places and shows the control and registers it
 * with the GuiRoot; hiding it leads to on_visibility(), which takes the registration back and
 * emits popup_hide, so close() needs to do no more than hide.
 */
#include "engine/widgets/popup.h"

#include <algorithm>

#include "engine/widgets/gui_root.h"

namespace engine {

ENGINE_REGISTER_CLASS(Popup)

Popup::Popup() : Popup(std::string()) {}

Popup::Popup(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::STOP);
    set_as_top_level(true);
    set_z_as_relative(false);
    set_z_index(POPUP_Z);
    set_visible(false);
    visibility_changed.connect(this, &Popup::on_visibility);
}

void Popup::popup(const Rect2& rect) {
    Handle<Popup> self(this);
    about_to_popup.emit();
    // A handler of about_to_popup may free this pop-up. The minimum size is read afterwards, so
    // items added by a handler count.
    if (!self) return;
    Vec2 min = get_combined_minimum_size();
    Vec2 size = rect.size == Vec2{} ? min : Vec2{std::max(rect.size.x, min.x), std::max(rect.size.y, min.y)};
    set_global_position(rect.position);
    set_size(size);
    open_ = true;
    show();
    if (GuiRoot* root = get_gui_root()) root->push_popup(this);
    queue_sort();
}

void Popup::popup_at(Vec2 position) { popup({position, get_size()}); }

void Popup::close() { hide(); }

void Popup::on_visibility() {
    // Hiding a pop-up that was not opened through popup() emits nothing.
    if (is_visible() || !open_) return;
    // Cleared before the signal, so handlers see is_open() as false.
    open_ = false;
    if (GuiRoot* root = get_gui_root()) root->remove_popup(this);
    popup_hide.emit();
}

Vec2 Popup::get_minimum_size() const {
    Vec2 m;
    for (Control* c : get_sortable_children()) {
        Vec2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m + content_margins();
}

void Popup::_sort_children() {
    Rect2 r = content_rect();
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, r);
}

} // namespace engine

#pragma once
// OptionButton: a button showing the chosen one of its items; pressing it
// opens a PopupMenu of the items below it (above, when there is no room).

#include <string>

#include "engine/widgets/button.h"
#include "engine/widgets/popup_menu.h"

namespace engine {

class OptionButton : public Button {
    ENGINE_CLASS(OptionButton, Button)

public:
    OptionButton();

    /// Adds an item; `id` -1 uses its index. The first item added is selected.
    void add_item(std::string text, int id = -1);
    void clear();
    void remove_item(int index);
    int get_item_count() const { return list() ? list()->get_item_count() : 0; }
    std::string get_item_text(int index) const { return list() ? list()->get_item_text(index) : std::string(); }
    int get_item_id(int index) const { return list() ? list()->get_item_id(index) : -1; }
    int get_item_index(int id) const { return list() ? list()->get_item_index(id) : -1; }
    void set_item_text(int index, std::string text);
    void set_item_disabled(int index, bool disabled) {
        if (list()) list()->set_item_disabled(index, disabled);
    }

    /// Selects without a signal; -1 (or an index out of range) selects nothing.
    void select(int index);
    int get_selected() const { return selected_; }
    int get_selected_id() const { return get_item_id(selected_); }

    /// The list that opens (a child); style it or move it after about_to_popup. Null if freed.
    PopupMenu* get_popup() const { return list(); }
    /// Opens the list now (a press does it).
    void show_popup();

    /// The user chose an item (also when it was already selected).
    Signal<int> item_selected;

    void _draw(Canvas& canvas) override;

protected:
    void _pressed() override;
    float trailing_width() const override;
    Vec2 text_size_for_minimum() const override;

private:
    void on_index_pressed(int index);
    void on_popup_hide();

    PopupMenu* list() const { return popup_.get(); }

    Handle<PopupMenu> popup_;
    int selected_ = -1;
};

} // namespace engine

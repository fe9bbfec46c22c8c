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
    int get_item_count() const { return popup_->get_item_count(); }
    std::string get_item_text(int index) const { return popup_->get_item_text(index); }
    int get_item_id(int index) const { return popup_->get_item_id(index); }
    int get_item_index(int id) const { return popup_->get_item_index(id); }
    void set_item_text(int index, std::string text);
    void set_item_disabled(int index, bool disabled) { popup_->set_item_disabled(index, disabled); }

    /// Selects without a signal; -1 (or an index out of range) selects nothing.
    void select(int index);
    int get_selected() const { return selected_; }
    int get_selected_id() const { return get_item_id(selected_); }

    /// The list that opens; style it or move it after about_to_popup.
    PopupMenu* get_popup() const { return popup_; }
    /// Opens the list now (a press does it).
    void show_popup();

    /// The user chose an item (also when it was already selected).
    Signal<int> item_selected;

protected:
    void _pressed() override;
    float trailing_width() const override;
    Vec2 text_size_for_minimum() const override;

private:
    void on_index_pressed(int index);

    PopupMenu* popup_ = nullptr;
    int selected_ = -1;
};

} // namespace engine

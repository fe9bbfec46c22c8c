#pragma once
// PopupMenu: a pop-up list of text items. The item under the pointer is
// highlighted; releasing over an enabled item (after a press in the menu)
// or Enter on the highlighted one chooses it, and the menu closes.

#include <string>
#include <vector>

#include "engine/widgets/popup.h"

namespace engine {

class PopupMenu : public Popup {
    ENGINE_CLASS(PopupMenu, Popup)

public:
    PopupMenu();

    /// Adds an item; `id` -1 uses its index.
    void add_item(std::string text, int id = -1);
    void clear();
    int get_item_count() const { return static_cast<int>(items_.size()); }
    /// "" / -1 / false for an index out of range.
    std::string get_item_text(int index) const;
    int get_item_id(int index) const;
    int get_item_index(int id) const;
    bool is_item_disabled(int index) const;
    void set_item_text(int index, std::string text);
    void set_item_disabled(int index, bool disabled);
    void remove_item(int index);

    /// Highlighted item, or -1.
    int get_focused_item() const { return focused_; }
    void set_focused_item(int index);
    /// Close after an item is chosen (default on).
    void set_hide_on_item_selection(bool hide) { hide_on_select_ = hide; }

    /// The item at a local point, or -1.
    int get_item_at(Vec2 local) const;
    /// Local rect of one item's row.
    Rect2 get_item_rect(int index) const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

    Signal<int> index_pressed;
    Signal<int> id_pressed;

protected:
    void _gui_input(const InputEvent& event) override;
    void _mouse_exited() override { set_focused_item(-1); }

private:
    struct Item {
        std::string text;
        int id = -1;
        bool disabled = false;
    };
    float row_height() const;
    void choose(int index);
    bool valid(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }

    std::vector<Item> items_;
    int focused_ = -1;
    bool hide_on_select_ = true;
    bool press_inside_ = false;
};

} // namespace engine

#pragma once
// TextSelection: the caret of a text box and, while text is selected, the
// selection's fixed end (the anchor), both as positions in characters (code
// points). LineEdit and TextEdit each keep one; it knows nothing of the text
// but its length, so the boxes agree on how the caret moves and selects.

#include <utility>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class TextSelection {
public:
    int caret() const { return caret_; }
    bool has_selection() const { return anchor_ >= 0 && anchor_ != caret_; }
    /// The selection's ends in text order; both the caret without a selection.
    int from() const;
    int to() const;

    /// Puts the caret at `position` (kept within [0, length]) and drops the selection.
    void place(int position, int length);
    /// Moves the caret; with `extend` the selection grows from where the caret was.
    void move(int position, int length, bool extend);
    /// A press of the pointer: moves the caret as `move` does; without `extend`
    /// the anchor stays where it landed, for a drag to select from.
    void press(int position, int length, bool extend);
    /// Selects [from, to) (either order, kept within [0, length]); the caret goes to `to`.
    void select(int from, int to, int length);
    void deselect() { anchor_ = -1; }
    /// The caret after an edit: at `position`, nothing selected.
    void collapse_to(int position);
    /// Left (-1) or Right (+1): a selection collapses to that end unless
    /// `extend`, else the caret moves one character as `move` does.
    void step(int direction, int length, bool extend);
    /// What Backspace (-1) or Delete (+1) removes: the selection, else the
    /// character before or after the caret (the range may reach past the text).
    std::pair<int, int> erase_span(int direction) const;

    /// The index of the caret stop nearest `x` (0 for none).
    static int nearest_stop(const std::vector<float>& stops, float x);

    /// Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V on a text box: select all, copy, cut, paste.
    template <class Box>
    static void apply_shortcut(Box& box, Key key) {
        if (key == key_of('a')) box.select_all();
        else if (key == key_of('c')) box.copy_selection();
        else if (key == key_of('x')) box.cut_selection();
        else if (key == key_of('v')) box.paste_from_clipboard();
    }

private:
    int caret_ = 0;
    /// The fixed end of the selection, -1 for none.
    int anchor_ = -1;
};

} // namespace engine

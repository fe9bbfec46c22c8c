#pragma once
// LineEdit: one line of text entry. Takes text events while focused, moves
// the caret with the arrow keys, Home and End (with Shift they select),
// selects with a drag of the pointer or Ctrl+A, copies, cuts and pastes with
// Ctrl+C, Ctrl+X and Ctrl+V through the clipboard, deletes with Backspace and
// Delete, and reports Enter as text_submitted. Typing replaces the selection.
// While focused it keeps key presses from reaching the game (except Tab and
// Escape). A secret line never copies or cuts.

#include <string>

#include "engine/widgets/control.h"
#include "engine/widgets/text_selection.h"

namespace engine {

class LineEdit : public Control {
    ENGINE_CLASS_WITH_PROPERTIES(LineEdit, Control)

public:
    LineEdit();

    /// Replaces the text (cut to the maximum length); no text_changed.
    void set_text(std::string text);
    const std::string& get_text() const { return text_; }
    void set_placeholder(std::string text) { placeholder_ = std::move(text); queue_redraw(); }
    const std::string& get_placeholder() const { return placeholder_; }
    /// Most characters (code points) the text may hold; 0 for no limit.
    void set_max_length(int length);
    int get_max_length() const { return max_length_; }
    void set_editable(bool editable) { editable_ = editable; queue_redraw(); }
    bool is_editable() const { return editable_; }
    /// Draw every character as '*'.
    void set_secret(bool secret) { secret_ = secret; queue_redraw(); }
    bool is_secret() const { return secret_; }

    /// Caret position in characters (code points) from the start.
    void set_caret_column(int column);
    int get_caret_column() const { return selection_.caret(); }
    /// Characters in the text.
    int get_length() const;
    /// Inserts at the caret as typing does (respects the maximum length, emits text_changed).
    void insert_text_at_caret(std::string_view text);
    void clear();

    // --- selection (positions in characters; the caret is one end) -------------
    /// Selects [from, to) (either order); the caret goes to `to`.
    void select(int from, int to);
    void select_all() { select(0, get_length()); }
    void deselect();
    bool has_selection() const { return selection_.has_selection(); }
    int get_selection_from() const { return selection_.from(); }
    int get_selection_to() const { return selection_.to(); }
    std::string get_selected_text() const;
    /// Removes the selected text (emits text_changed); nothing without a selection.
    void delete_selection();
    /// Clipboard operations, as the keys do them.
    void copy_selection() const;
    void cut_selection();
    void paste_from_clipboard();

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

    /// After the user changed the text.
    Signal<const std::string&> text_changed;
    /// Enter was pressed.
    Signal<const std::string&> text_submitted;
    /// Typing would have gone past the maximum length; the part left out.
    Signal<const std::string&> text_change_rejected;

protected:
    void _gui_input(const InputEvent& event) override;

private:
    std::string shown_text() const;
    int column_at(float x) const;
    void delete_range(int from, int to);
    /// Moves the caret; with `extend` the selection grows from where the caret was.
    void move_caret(int column, bool extend);
    float font_size() const { return static_cast<float>(get_theme_font_size("font_size")); }

    std::string text_;
    std::string placeholder_;
    TextSelection selection_;
    bool dragging_ = false;
    int max_length_ = 0;
    bool editable_ = true;
    bool secret_ = false;
};

} // namespace engine

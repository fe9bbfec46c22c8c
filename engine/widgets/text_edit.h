#pragma once
// TextEdit: a box of several lines of text entry (pasted save strings, the
// console's scripts). Positions are characters (code points) from the start
// of the whole text, line breaks included. Enter breaks the line; the arrow
// keys, Home and End move the caret (Up and Down keep the column where the
// line allows), Shift with them selects, as does a drag of the pointer;
// Ctrl+A selects all, Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through
// the clipboard. Typing replaces the selection. Lines longer than the box are
// clipped, not wrapped. While focused it keeps key presses from reaching the
// game (except Tab and Escape).

#include <string>
#include <vector>

#include "engine/widgets/control.h"
#include "engine/widgets/text_selection.h"

namespace engine {

class TextEdit : public Control {
    ENGINE_CLASS_WITH_PROPERTIES(TextEdit, Control)

public:
    TextEdit();

    /// Replaces the text; no text_changed. The caret stays where it can.
    void set_text(std::string text);
    const std::string& get_text() const { return text_; }
    void set_placeholder(std::string text) { placeholder_ = std::move(text); queue_redraw(); }
    const std::string& get_placeholder() const { return placeholder_; }
    void set_editable(bool editable) { editable_ = editable; queue_redraw(); }
    bool is_editable() const { return editable_; }

    /// Characters in the whole text.
    int get_length() const;
    int get_line_count() const;
    /// Line `line` without its break; empty past the end.
    std::string get_line(int line) const;

    void set_caret(int position);
    int get_caret() const { return selection_.caret(); }
    /// The caret's line and column (both from 0).
    int get_caret_line() const;
    int get_caret_column() const;

    /// Inserts at the caret as typing does, replacing the selection; emits text_changed.
    void insert_text_at_caret(std::string_view text);
    void clear();

    // --- selection (the caret is one end) ----------------------------------------
    void select(int from, int to);
    void select_all() { select(0, get_length()); }
    void deselect();
    bool has_selection() const { return selection_.has_selection(); }
    int get_selection_from() const { return selection_.from(); }
    int get_selection_to() const { return selection_.to(); }
    std::string get_selected_text() const;
    void delete_selection();
    void copy_selection() const;
    void cut_selection();
    void paste_from_clipboard();

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

    /// After the user changed the text.
    Signal<const std::string&> text_changed;

protected:
    void _gui_input(const InputEvent& event) override;

private:
    /// Character position of the start of each line.
    std::vector<int> line_starts() const;
    int position_of(int line, int column) const;
    int position_at(Vec2 local) const;
    void move_caret(int position, bool extend);
    void delete_range(int from, int to);
    float font_size() const { return static_cast<float>(get_theme_font_size("font_size")); }

    std::string text_;
    std::string placeholder_;
    TextSelection selection_;
    /// The column Up and Down aim for, -1 when the caret's own.
    int wanted_column_ = -1;
    bool editable_ = true;
    bool dragging_ = false;
};

} // namespace engine

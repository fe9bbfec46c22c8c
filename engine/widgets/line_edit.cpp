/*
 * Edits one line of text with a caret and a selection, both counted in code points and converted
 * to byte offsets only where the string is cut or joined. Pointer, key and text events arrive in
 * _gui_input, which moves the selection or calls the editing methods. User edits end in
 * insert_text_at_caret or delete_range, which emit text_changed; set_text and clear change the
 * text silently. A handler of that signal may free the field, so code that continues after an emit
 * checks a handle first.
 */
#include "engine/widgets/line_edit.h"

#include <algorithm>

#include <cmath>

#include "engine/core/utf8.h"
#include "engine/input/clipboard.h"
#include "engine/render/canvas.h"
#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LineEdit)

void LineEdit::bind_properties(ClassBuilder<LineEdit>& b) {
    // Each setter returns false and changes nothing when the variant does not convert. Text and
    // max_length may be set in either order: "abcdef" with a limit of 4 ends as "abcd" both ways.
    b.property(
        "text", [](LineEdit& l, const Variant& v) { std::string x; return variant_to(v, x) ? (l.set_text(x), true) : false; },
        [](const LineEdit& l) { return l.get_text(); });
    b.property(
        "max_length", [](LineEdit& l, const Variant& v) { int x; return variant_to(v, x) ? (l.set_max_length(x), true) : false; },
        [](const LineEdit& l) { return l.get_max_length(); });
    b.property(
        "placeholder_text",
        [](LineEdit& l, const Variant& v) { std::string x; return variant_to(v, x) ? (l.set_placeholder(x), true) : false; },
        [](const LineEdit& l) { return l.get_placeholder(); });
}

namespace {
using utf8::byte_of;
using utf8::length_of;

/// Keeps the first `count` code points of valid text.
std::string first_chars(std::string_view s, int count) { return std::string(s.substr(0, byte_of(s, count))); }

/// Pasted text on one line: line breaks become blanks, other control characters go.
std::string single_line(std::string_view text) {
    // Pasting "a\r\nb" gives "a b": the carriage return is dropped and the line feed becomes the
    // blank.
    std::string out;
    for (char c : text) {
        // Bytes of multi-byte characters are 0x80 and up; as a signed char they would be negative
        // and fail the test below.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\t') out.push_back(' ');
        else if (u >= 0x20 && u != 0x7F) out.push_back(c);
    }
    return out;
}
} // namespace

LineEdit::LineEdit() {
    set_focus_mode(FocusMode::ALL);
    set_mouse_filter(MouseFilter::STOP);
}

int LineEdit::get_length() const { return length_of(text_); }

void LineEdit::set_text(std::string text) {
    // The limit counts code points, not bytes, and 0 means no limit.
    if (max_length_ > 0 && length_of(text) > max_length_) text = first_chars(text, max_length_);
    text_ = std::move(text);
    // The caret is placed again because the new text may be shorter than its old column.
    selection_.place(selection_.caret(), get_length());
    queue_redraw();
}

void LineEdit::set_max_length(int length) {
    max_length_ = std::max(0, length);
    // Setting the text to itself applies the new limit to what is already there.
    if (max_length_ > 0 && get_length() > max_length_) set_text(text_);
}

void LineEdit::set_caret_column(int column) {
    selection_.place(column, get_length());
    queue_redraw();
}

void LineEdit::move_caret(int column, bool extend) {
    selection_.move(column, get_length(), extend);
    queue_redraw();
}

void LineEdit::clear() {
    text_.clear();
    selection_.collapse_to(0);
    queue_redraw();
}

void LineEdit::select(int from, int to) {
    selection_.select(from, to, get_length());
    queue_redraw();
}

void LineEdit::deselect() {
    selection_.deselect();
    queue_redraw();
}

std::string LineEdit::get_selected_text() const {
    return has_selection() ? utf8::slice(text_, get_selection_from(), get_selection_to()) : std::string();
}

void LineEdit::delete_selection() {
    if (!has_selection()) return;
    // The ends are read before deselecting, which would lose them.
    const int from = get_selection_from(), to = get_selection_to();
    selection_.deselect();
    delete_range(from, to);
}

void LineEdit::copy_selection() const {
    // A secret line (a password, a key) never leaves the field.
    if (secret_ || !has_selection()) return;
    Clipboard::current().set_text(get_selected_text());
}

void LineEdit::cut_selection() {
    // Checks secrecy itself: copy_selection would silently skip a secret line, and the deletion
    // would then lose the text.
    if (secret_ || !editable_ || !has_selection()) return;
    copy_selection();
    delete_selection();
}

void LineEdit::paste_from_clipboard() {
    if (!editable_) return;
    std::string text = single_line(Clipboard::current().get_text());
    if (text.empty()) return;
    // Deleting the selection emits text_changed, whose handler may free this field.
    Handle<LineEdit> self(this);
    delete_selection();
    if (self) insert_text_at_caret(text);
}

void LineEdit::insert_text_at_caret(std::string_view text) {
    std::string add(text);
    std::string rejected;
    if (max_length_ > 0) {
        // With a limit of 5 and 3 characters present, inserting "abcd" keeps "ab" and reports "cd"
        // as rejected.
        int room = std::max(0, max_length_ - get_length());
        if (length_of(add) > room) {
            std::string kept = first_chars(add, room);
            rejected = add.substr(kept.size());
            add = std::move(kept);
        }
    }
    Handle<LineEdit> self(this);
    if (has_selection()) {
        delete_selection();
        if (!self) return;
    }
    if (!add.empty()) {
        // The caret is read only now, since deleting the selection moved it.
        text_.insert(byte_of(text_, selection_.caret()), add);
        selection_.collapse_to(selection_.caret() + length_of(add));
        queue_redraw();
        text_changed.emit(text_);
        if (!self) return;
    }
    // Sent last, so handlers see the text with the accepted part already in it.
    if (!rejected.empty()) text_change_rejected.emit(rejected);
}

void LineEdit::delete_range(int from, int to) {
    // A span past the ends shrinks to fit: -1 to 0 becomes 0 to 0, which changes nothing and emits
    // nothing.
    from = std::clamp(from, 0, get_length());
    to = std::clamp(to, 0, get_length());
    if (from >= to) return;
    // In "aéb", columns 1 to 2 map to bytes 1 to 3, so both bytes of the accented letter go.
    size_t a = byte_of(text_, from), b = byte_of(text_, to);
    text_.erase(a, b - a);
    selection_.collapse_to(from);
    queue_redraw();
    // Stays last, as nothing here may touch the field once handlers have run.
    text_changed.emit(text_);
}

// One asterisk per code point keeps columns the same in the hidden and the real text.
std::string LineEdit::shown_text() const { return secret_ ? std::string(static_cast<size_t>(get_length()), '*') : text_; }

int LineEdit::column_at(float x) const {
    StyleBox s = get_theme_stylebox("normal");
    auto stops = get_text_measurer().caret_stops(shown_text(), font_size());
    return TextSelection::nearest_stop(stops, x - s.get_offset().x);
}

void LineEdit::_gui_input(const InputEvent& event) {
    using T = InputEvent::Type;
    // Pointer events come before the focus test, so a press places the caret even in an unfocused
    // field.
    if ((event.type == T::MOUSE_BUTTON && event.button == MouseButton::LEFT) || event.type == T::TOUCH) {
        if (event.pressed) {
            if (event.double_click) {
                select_all();
            } else {
                selection_.press(column_at(event.position.x), get_length(), event.shift);
                queue_redraw();
            }
        }
        // A double click starts no drag, so small movements after it cannot shrink the full
        // selection. A release ends the drag.
        dragging_ = event.pressed && !event.double_click;
        accept_event();
        return;
    }
    if ((event.type == T::MOUSE_MOTION || event.type == T::TOUCH_DRAG) && dragging_) {
        move_caret(column_at(event.position.x), true);
        accept_event();
        return;
    }
    if (!has_focus()) return;
    if (event.type == T::TEXT) {
        // Accepted before inserting, because a text_changed handler may free the field. A
        // read-only field takes the event too, but ignores the character.
        accept_event();
        uint32_t cp = event.text_codepoint;
        if (!editable_ || cp < 0x20 || cp == 0x7F || cp > 0x10FFFF) return;
        insert_text_at_caret(utf8::encode(cp));
        return;
    }
    // Tab and Escape stay unaccepted, leaving them to the GUI root for moving focus and closing
    // pop-ups.
    if (event.type != T::KEY || event.key == Key::TAB || event.key == Key::ESCAPE) return;
    // Releases are accepted as well, so no other control receives half of a key stroke handled
    // here.
    accept_event();
    if (!event.pressed) return;
    if (event.ctrl) {
        TextSelection::apply_shortcut(*this, event.key);
        return;
    }
    switch (event.key) {
        case Key::ENTER: text_submitted.emit(text_); break;
        case Key::BACKSPACE:
        case Key::DELETE:
            if (editable_) {
                // The span runs backward for Backspace and forward for Delete; delete_range clamps
                // it to the text.
                const auto [from, to] = selection_.erase_span(event.key == Key::BACKSPACE ? -1 : 1);
                delete_range(from, to);
            }
            break;
        case Key::LEFT:
        case Key::RIGHT:
            selection_.step(event.key == Key::LEFT ? -1 : 1, get_length(), event.shift);
            queue_redraw();
            break;
        case Key::HOME: move_caret(0, event.shift); break;
        case Key::END: move_caret(get_length(), event.shift); break;
        default: break;
    }
}

Vec2 LineEdit::get_minimum_size() const {
    StyleBox s = get_theme_stylebox("normal");
    // A negative constant would turn into a huge count in the cast to size_t below.
    int chars = std::max(0, get_theme_constant("minimum_character_width"));
    Vec2 t = get_text_measurer().measure(std::string(static_cast<size_t>(chars), 'M'), font_size(), 0.0f, false);
    float h = get_text_measurer().line_height(font_size());
    // The size depends on the theme and font, not on the text, so edits need only a redraw.
    return Vec2{t.x, h} + s.get_minimum_size();
}

void LineEdit::_draw(Canvas& canvas) {
    Rect2 box{{}, get_size()};
    StyleBox style = get_theme_stylebox(has_focus() ? "focus" : "normal");
    style.draw(canvas, box);
    Rect2 content = style.content_rect(box);
    float fs = font_size();
    float line = get_text_measurer().line_height(fs);
    // Centres the line on a whole offset: a 17 high line in 30 starts at 6, not 6.5.
    float y = content.position.y + std::floor((content.size.y - line) * 0.5f);
    if (has_selection()) {
        auto stops = get_text_measurer().caret_stops(shown_text(), fs);
        // Columns past the last stop use the last one, so the lookup stays inside the array.
        auto at = [&](int c) { return stops[std::min<size_t>(static_cast<size_t>(c), stops.size() - 1)]; };
        float x0 = content.position.x + at(get_selection_from()), x1 = content.position.x + at(get_selection_to());
        // Drawn before the text, which would otherwise be covered by the highlight.
        canvas.draw_rect({x0, y, x1 - x0, line}, get_theme_color("selection_color"));
    }
    if (text_.empty()) {
        draw_plain_text(canvas, placeholder_, {content.position.x, y}, fs, get_theme_color("font_placeholder_color"));
    } else {
        draw_plain_text(canvas, shown_text(), {content.position.x, y}, fs, get_theme_color("font_color"));
    }
    if (has_focus() && editable_) {
        auto stops = get_text_measurer().caret_stops(shown_text(), fs);
        float x = content.position.x + stops[std::min<size_t>(static_cast<size_t>(get_caret_column()), stops.size() - 1)];
        // The caret stays at least 1 wide even if the theme gives 0 or less.
        float w = static_cast<float>(std::max(1, get_theme_constant("caret_width")));
        canvas.draw_rect({x, y, w, line}, get_theme_color("caret_color"));
    }
}

} // namespace engine

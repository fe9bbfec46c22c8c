/*
 * Edits plain text of several lines, stored as one UTF-8 string. Carets, columns and selections
 * count code points and are turned into byte offsets only where the string is changed. Lines
 * aren't stored: line_starts derives them from the text on each call, and the line, caret and
 * drawing code builds on it. Typing, pasting and erasing pass through insert_text_at_caret or
 * delete_range, which emit text_changed as their last step, while set_text and clear change the
 * text without that signal.
 */
#include "engine/widgets/text_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/input/clipboard.h"
#include "engine/render/canvas.h"
#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(TextEdit)

void TextEdit::bind_properties(ClassBuilder<TextEdit>& b) {
    b.property(
        "text", [](TextEdit& t, const Variant& v) { std::string x; return variant_to(v, x) ? (t.set_text(x), true) : false; },
        [](const TextEdit& t) { return t.get_text(); });
    b.property(
        "placeholder_text",
        [](TextEdit& t, const Variant& v) { std::string x; return variant_to(v, x) ? (t.set_placeholder(x), true) : false; },
        [](const TextEdit& t) { return t.get_placeholder(); });
}

namespace {
/// Text fit for the box: carriage returns and other control characters go
/// (a pasted Windows text keeps one break per line), tabs become blanks.
std::string cleaned(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Bytes of multi-byte characters are 0x80 and above; as a signed char they would be
        // negative and fail the test for 0x20. For example, "a", carriage return, line break, tab,
        // "b" becomes "a", line break, blank, "b".
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n') out.push_back('\n');
        else if (c == '\t') out.push_back(' ');
        else if (u >= 0x20 && u != 0x7F) out.push_back(c);
    }
    return out;
}
} // namespace

TextEdit::TextEdit() {
    set_focus_mode(FocusMode::ALL);
    set_mouse_filter(MouseFilter::STOP);
}

int TextEdit::get_length() const { return utf8::length_of(text_); }

std::vector<int> TextEdit::line_starts() const {
    // Holds the code point index where each line begins. It is never empty: an empty text has one
    // line at 0, and a trailing break adds an empty last line.
    std::vector<int> starts{0};
    int n = 0;
    for (unsigned char c : text_) {
        // Continuation bytes have the form 10xxxxxx and belong to a code point already counted.
        if ((c & 0xC0) == 0x80) continue;
        ++n;
        if (c == '\n') starts.push_back(n);
    }
    return starts;
}

int TextEdit::get_line_count() const { return static_cast<int>(line_starts().size()); }

std::string TextEdit::get_line(int line) const {
    std::vector<int> starts = line_starts();
    if (line < 0 || line >= static_cast<int>(starts.size())) return {};
    // The next line's start less one leaves out the break itself; the last line has none and runs
    // to the end of the text.
    const int end = line + 1 < static_cast<int>(starts.size()) ? starts[line + 1] - 1 : get_length();
    return utf8::slice(text_, starts[line], end);
}

int TextEdit::get_caret_line() const {
    std::vector<int> starts = line_starts();
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), get_caret()) - starts.begin()) - 1;
}

int TextEdit::get_caret_column() const { return get_caret() - line_starts()[get_caret_line()]; }

int TextEdit::position_of(int line, int column) const {
    std::vector<int> starts = line_starts();
    line = std::clamp(line, 0, static_cast<int>(starts.size()) - 1);
    // The column stops at the line's own length, so a large column means the end of that line and
    // can't spill into the next.
    const int length = utf8::length_of(get_line(line));
    return starts[line] + std::clamp(column, 0, length);
}

void TextEdit::set_text(std::string text) {
    text_ = cleaned(text);
    // Places the caret again against the new length, since the old position may lie past the end
    // of a shorter text.
    selection_.place(get_caret(), get_length());
    wanted_column_ = -1;
    queue_redraw();
}

void TextEdit::set_caret(int position) {
    selection_.place(position, get_length());
    queue_redraw();
}

void TextEdit::move_caret(int position, bool extend) {
    selection_.move(position, get_length(), extend);
    queue_redraw();
}

void TextEdit::clear() {
    text_.clear();
    selection_.collapse_to(0);
    queue_redraw();
}

void TextEdit::select(int from, int to) {
    selection_.select(from, to, get_length());
    queue_redraw();
}

void TextEdit::deselect() {
    selection_.deselect();
    queue_redraw();
}

std::string TextEdit::get_selected_text() const {
    return has_selection() ? utf8::slice(text_, get_selection_from(), get_selection_to()) : std::string();
}

void TextEdit::delete_range(int from, int to) {
    from = std::clamp(from, 0, get_length());
    to = std::clamp(to, 0, get_length());
    if (from >= to) return;
    // Code points and bytes differ once the text leaves ASCII: in "aéb", the range 1 to 2 covers
    // bytes 1 to 3, so two bytes go.
    const size_t a = utf8::byte_of(text_, from), b = utf8::byte_of(text_, to);
    text_.erase(a, b - a);
    // The caret is put at the start of the gap before the signal, so handlers see text and caret
    // in agreement. Nothing touches the object after the emit, as a handler may free it.
    selection_.collapse_to(from);
    queue_redraw();
    text_changed.emit(text_);
}

void TextEdit::delete_selection() {
    if (!has_selection()) return;
    const int from = get_selection_from(), to = get_selection_to();
    delete_range(from, to);
}

void TextEdit::insert_text_at_caret(std::string_view text) {
    // Copies the text before anything is deleted, because the view may point into a string that
    // the deletion or its handlers change.
    std::string add = cleaned(text);
    Handle<TextEdit> self(this);
    if (has_selection()) {
        // Replacing a selection emits text_changed twice, first with the selection gone and then
        // with the new text in. The first emit may free this object, hence the check. Text that is
        // empty after cleaning still removes the selection.
        delete_selection();
        if (!self) return;
    }
    if (add.empty()) return;
    text_.insert(utf8::byte_of(text_, get_caret()), add);
    // The caret hasn't moved yet, so adding the code point count of the new text puts it right
    // behind the insertion.
    selection_.collapse_to(get_caret() + utf8::length_of(add));
    queue_redraw();
    text_changed.emit(text_);
}

void TextEdit::copy_selection() const {
    if (has_selection()) Clipboard::current().set_text(get_selected_text());
}

void TextEdit::cut_selection() {
    if (!editable_ || !has_selection()) return;
    // Must come before the deletion, which leaves nothing selected to copy.
    copy_selection();
    delete_selection();
}

void TextEdit::paste_from_clipboard() {
    if (!editable_) return;
    const std::string text = Clipboard::current().get_text();
    // An empty clipboard leaves the selection alone instead of deleting it.
    if (!text.empty()) insert_text_at_caret(text);
}

int TextEdit::position_at(Vec2 local) const {
    StyleBox s = get_theme_stylebox("normal");
    const float fs = font_size();
    const float line_h = get_text_measurer().line_height(fs);
    const Vec2 p = local - s.get_offset();
    const int line = std::clamp(static_cast<int>(std::floor(p.y / line_h)), 0, get_line_count() - 1);
    const auto stops = get_text_measurer().caret_stops(get_line(line), fs);
    // Caret stops are the x positions between characters, so the index of the nearest one serves
    // as the column.
    return position_of(line, TextSelection::nearest_stop(stops, p.x));
}

void TextEdit::_gui_input(const InputEvent& event) {
    using T = InputEvent::Type;
    // Pointer input is handled ahead of the focus check, so a press places the caret even without
    // focus.
    if ((event.type == T::MOUSE_BUTTON && event.button == MouseButton::LEFT) || event.type == T::TOUCH) {
        if (event.pressed) {
            selection_.press(position_at(event.position), get_length(), event.shift);
            queue_redraw();
            wanted_column_ = -1;
        }
        dragging_ = event.pressed;
        accept_event();
        return;
    }
    if ((event.type == T::MOUSE_MOTION || event.type == T::TOUCH_DRAG) && dragging_) {
        move_caret(position_at(event.position), true);
        accept_event();
        return;
    }
    if (!has_focus()) return;
    if (event.type == T::TEXT) {
        accept_event();
        const uint32_t cp = event.text_codepoint;
        // Control codes are swallowed here; line breaks and erasing arrive as key events further
        // down.
        if (!editable_ || cp < 0x20 || cp == 0x7F || cp > 0x10FFFF) return;
        // Reset before the insertion, whose signal may free this object.
        wanted_column_ = -1;
        insert_text_at_caret(utf8::encode(cp));
        return;
    }
    // Tab and Escape stay unaccepted, so others can use them. Other keys are accepted on release
    // too, even those that do nothing here.
    if (event.type != T::KEY || event.key == Key::TAB || event.key == Key::ESCAPE) return;
    accept_event();
    if (!event.pressed) return;
    if (event.ctrl) {
        TextSelection::apply_shortcut(*this, event.key);
        return;
    }
    const bool vertical = event.key == Key::UP || event.key == Key::DOWN;
    // Any key other than Up and Down forgets the remembered column.
    if (!vertical) wanted_column_ = -1;
    switch (event.key) {
        case Key::ENTER:
            if (editable_) insert_text_at_caret("\n");
            break;
        case Key::BACKSPACE:
        case Key::DELETE:
            if (editable_) {
                // The span comes from the selection state; an empty one makes delete_range return
                // without a signal.
                const auto [from, to] = selection_.erase_span(event.key == Key::BACKSPACE ? -1 : 1);
                delete_range(from, to);
            }
            break;
        case Key::LEFT:
        case Key::RIGHT:
            selection_.step(event.key == Key::LEFT ? -1 : 1, get_length(), event.shift);
            queue_redraw();
            break;
        case Key::UP:
        case Key::DOWN: {
            // Keeps the column from before the first vertical move. With lines of length 8, 3 and
            // 8, a caret in column 7 goes down to column 3 and then back to column 7, instead of
            // staying at 3.
            if (wanted_column_ < 0) wanted_column_ = get_caret_column();
            const int line = get_caret_line() + (event.key == Key::UP ? -1 : 1);
            int target = get_caret();
            // Up on the first line goes to the start of the text, and Down on the last line to its
            // end.
            if (line < 0) target = 0;
            else if (line >= get_line_count()) target = get_length();
            else target = position_of(line, wanted_column_);
            move_caret(target, event.shift);
            break;
        }
        case Key::HOME: move_caret(position_of(get_caret_line(), 0), event.shift); break;
        // The length of the whole text is never less than that of one line, so position_of clamps
        // it to the line's end.
        case Key::END: move_caret(position_of(get_caret_line(), get_length()), event.shift); break;
        default: break;
    }
}

Vec2 TextEdit::get_minimum_size() const {
    StyleBox s = get_theme_stylebox("normal");
    const int chars = std::max(0, get_theme_constant("minimum_character_width"));
    // At least one line of height is kept, whatever the theme says.
    const int lines = std::max(1, get_theme_constant("minimum_lines"));
    const Vec2 t = get_text_measurer().measure(std::string(static_cast<size_t>(chars), 'M'), font_size(), 0.0f, false);
    return Vec2{t.x, get_text_measurer().line_height(font_size()) * static_cast<float>(lines)} + s.get_minimum_size();
}

void TextEdit::_draw(Canvas& canvas) {
    const Rect2 box{{}, get_size()};
    StyleBox style = get_theme_stylebox(has_focus() ? "focus" : "normal");
    style.draw(canvas, box);
    const Rect2 content = style.content_rect(box);
    const float fs = font_size();
    const float line_h = get_text_measurer().line_height(fs);
    const std::vector<int> starts = line_starts();
    const int sel_from = get_selection_from(), sel_to = get_selection_to();
    if (text_.empty()) {
        draw_plain_text(canvas, placeholder_, content.position, fs, get_theme_color("font_placeholder_color"));
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        const float y = content.position.y + line_h * static_cast<float>(i);
        // A line that doesn't fit whole isn't drawn: content height 50 and line height 20 show two
        // lines, as a third would end at 60. The half pixel forgives rounding.
        if (y + line_h > content.position.y + content.size.y + 0.5f) break;  // clipped below the box
        const std::string line = get_line(static_cast<int>(i));
        const int start = starts[i], end = start + utf8::length_of(line);
        auto stops = get_text_measurer().caret_stops(line, fs);
        auto x_at = [&](int pos) {
            // Positions outside the line go to its first or last stop. This needs at least one
            // stop, even for an empty line.
            return content.position.x + stops[std::min<size_t>(static_cast<size_t>(std::max(0, pos - start)), stops.size() - 1)];
        };
        // A selection that starts right at the line's end still counts, as it covers the break. In
        // "ab", break, "cd", selecting 2 to 3 marks only the room after "ab"; the second line
        // starts at 3, where the selection has already ended.
        if (has_selection() && sel_from <= end && sel_to > start) {
            const float x0 = x_at(std::max(sel_from, start));
            // A selected line break shows as a little room after the text.
            const float x1 = sel_to > end ? x_at(end) + fs * 0.4f : x_at(sel_to);
            canvas.draw_rect({x0, y, x1 - x0, line_h}, get_theme_color("selection_color"));
        }
        if (!line.empty()) draw_plain_text(canvas, line, {content.position.x, y}, fs, get_theme_color("font_color"));
        const int caret = get_caret();
        // The caret belongs to a line up to and including its end. The next line starts one
        // further on, past the break, so just one line draws it.
        if (has_focus() && editable_ && caret >= start && caret <= end &&
            (i + 1 == starts.size() || caret < starts[i + 1])) {
            const float w = static_cast<float>(std::max(1, get_theme_constant("caret_width")));
            canvas.draw_rect({x_at(caret), y, w, line_h}, get_theme_color("caret_color"));
        }
    }
}

} // namespace engine

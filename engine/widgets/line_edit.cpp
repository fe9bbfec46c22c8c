#include "engine/widgets/line_edit.h"

#include <algorithm>

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LineEdit)

void LineEdit::bind_properties(ClassBuilder<LineEdit>& b) {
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
/// Byte offset of code point `column` in UTF-8 text (the end when past it).
size_t byte_of(const std::string& s, int column) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == column) return i;
            ++n;
        }
    }
    return s.size();
}

int length_of(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8_of(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x110000) {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

/// Keeps the first `count` code points of valid text.
std::string first_chars(std::string_view s, int count) {
    std::string tmp(s);
    return tmp.substr(0, byte_of(tmp, count));
}
} // namespace

LineEdit::LineEdit() {
    set_focus_mode(FocusMode::ALL);
    set_mouse_filter(MouseFilter::STOP);
}

int LineEdit::get_length() const { return length_of(text_); }

void LineEdit::set_text(std::string text) {
    if (max_length_ > 0 && length_of(text) > max_length_) text = first_chars(text, max_length_);
    text_ = std::move(text);
    caret_ = std::min(caret_, get_length());
    queue_redraw();
}

void LineEdit::set_max_length(int length) {
    max_length_ = std::max(0, length);
    if (max_length_ > 0 && get_length() > max_length_) set_text(text_);
}

void LineEdit::set_caret_column(int column) {
    caret_ = std::clamp(column, 0, get_length());
    queue_redraw();
}

void LineEdit::clear() {
    text_.clear();
    caret_ = 0;
    queue_redraw();
}

void LineEdit::insert_text_at_caret(std::string_view text) {
    std::string add(text);
    std::string rejected;
    if (max_length_ > 0) {
        int room = std::max(0, max_length_ - get_length());
        if (length_of(add) > room) {
            std::string kept = first_chars(add, room);
            rejected = add.substr(kept.size());
            add = std::move(kept);
        }
    }
    Handle<LineEdit> self(this);
    if (!add.empty()) {
        text_.insert(byte_of(text_, caret_), add);
        caret_ += length_of(add);
        queue_redraw();
        text_changed.emit(text_);
        if (!self) return;
    }
    if (!rejected.empty()) text_change_rejected.emit(rejected);
}

void LineEdit::delete_range(int from, int to) {
    from = std::clamp(from, 0, get_length());
    to = std::clamp(to, 0, get_length());
    if (from >= to) return;
    size_t a = byte_of(text_, from), b = byte_of(text_, to);
    text_.erase(a, b - a);
    caret_ = from;
    queue_redraw();
    text_changed.emit(text_);
}

std::string LineEdit::shown_text() const { return secret_ ? std::string(static_cast<size_t>(get_length()), '*') : text_; }

int LineEdit::column_at(float x) const {
    StyleBox s = get_theme_stylebox("normal");
    auto stops = get_text_measurer().caret_stops(shown_text(), font_size());
    float local = x - s.get_offset().x;
    int best = 0;
    float best_d = 1e30f;
    for (size_t i = 0; i < stops.size(); ++i) {
        float d = std::abs(stops[i] - local);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void LineEdit::_gui_input(const InputEvent& event) {
    using T = InputEvent::Type;
    if ((event.type == T::MOUSE_BUTTON && event.button == MouseButton::LEFT) || event.type == T::TOUCH) {
        if (event.pressed) set_caret_column(column_at(event.position.x));
        accept_event();
        return;
    }
    if (!has_focus()) return;
    if (event.type == T::TEXT) {
        accept_event();
        uint32_t cp = event.text_codepoint;
        if (!editable_ || cp < 0x20 || cp == 0x7F || cp > 0x10FFFF) return;
        insert_text_at_caret(utf8_of(cp));
        return;
    }
    if (event.type != T::KEY || event.key == Key::TAB || event.key == Key::ESCAPE) return;
    accept_event();
    if (!event.pressed) return;
    switch (event.key) {
        case Key::ENTER: text_submitted.emit(text_); break;
        case Key::BACKSPACE:
            if (editable_) delete_range(caret_ - 1, caret_);
            break;
        case Key::DELETE:
            if (editable_) delete_range(caret_, caret_ + 1);
            break;
        case Key::LEFT: set_caret_column(caret_ - 1); break;
        case Key::RIGHT: set_caret_column(caret_ + 1); break;
        case Key::HOME: set_caret_column(0); break;
        case Key::END: set_caret_column(get_length()); break;
        default: break;
    }
}

Vec2 LineEdit::get_minimum_size() const {
    StyleBox s = get_theme_stylebox("normal");
    int chars = std::max(0, get_theme_constant("minimum_character_width"));
    Vec2 t = get_text_measurer().measure(std::string(static_cast<size_t>(chars), 'M'), font_size(), 0.0f, false);
    float h = get_text_measurer().line_height(font_size());
    return Vec2{t.x, h} + s.get_minimum_size();
}

void LineEdit::_draw(Canvas& canvas) {
    Rect2 box{{}, get_size()};
    StyleBox style = get_theme_stylebox(has_focus() ? "focus" : "normal");
    style.draw(canvas, box);
    Rect2 content = style.content_rect(box);
    float fs = font_size();
    float line = get_text_measurer().line_height(fs);
    float y = content.position.y + std::floor((content.size.y - line) * 0.5f);
    if (text_.empty()) {
        draw_plain_text(canvas, placeholder_, {content.position.x, y}, fs, get_theme_color("font_placeholder_color"));
    } else {
        draw_plain_text(canvas, shown_text(), {content.position.x, y}, fs, get_theme_color("font_color"));
    }
    if (has_focus() && editable_) {
        auto stops = get_text_measurer().caret_stops(shown_text(), fs);
        float x = content.position.x + stops[std::min<size_t>(static_cast<size_t>(caret_), stops.size() - 1)];
        float w = static_cast<float>(std::max(1, get_theme_constant("caret_width")));
        canvas.draw_rect({x, y, w, line}, get_theme_color("caret_color"));
    }
}

} // namespace engine

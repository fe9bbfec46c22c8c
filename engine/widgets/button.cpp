/*
 * Turns pointer, key and shortcut input into press, toggle and signal events, and draws the
 * matching style. Pointer and key events run through on_press() and on_release(), which call
 * activate() on one of the two according to the action mode; a shortcut calls activate() directly.
 * pressing_ marks a press in progress and must be true for a release to count. Signal handlers may
 * destroy the button, so a Handle is tested after a callback before members are used again.
 */
#include "engine/widgets/button.h"

#include <algorithm>

#include <cmath>

#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Button)

void Button::bind_properties(ClassBuilder<Button>& b) {
    // A setter returns false, leaving the button unchanged, when the variant does not convert.
    b.property(
        "text", [](Button& x, const Variant& v) { std::string s; return variant_to(v, s) ? (x.set_text(s), true) : false; },
        [](const Button& x) { return x.get_text(); });
    b.property(
        "disabled", [](Button& x, const Variant& v) { bool f; return variant_to(v, f) ? (x.set_disabled(f), true) : false; },
        [](const Button& x) { return x.is_disabled(); });
    b.property(
        "toggle_mode",
        [](Button& x, const Variant& v) { bool f; return variant_to(v, f) ? (x.set_toggle_mode(f), true) : false; },
        [](const Button& x) { return x.is_toggle_mode(); });
    // Goes through set_pressed, which ignores the value outside toggle mode, so toggle_mode has to
    // be set before this property. True is returned even when the value was ignored.
    b.property(
        "button_pressed",
        [](Button& x, const Variant& v) { bool f; return variant_to(v, f) ? (x.set_pressed(f), true) : false; },
        [](const Button& x) { return x.is_pressed(); });
}

Button::Button() {
    set_focus_mode(FocusMode::ALL);
    // A button that leaves the tree or is hidden drops its press without button_up or pressed; a
    // later release finds pressing_ false and does nothing.
    tree_exiting.connect([this] { reset_press(); }, this);
    visibility_changed.connect([this] { if (!is_visible()) reset_press(); }, this);
}

Button::Button(std::string text) : Button() { text_ = std::move(text); }

void Button::set_text(std::string text) {
    // Clearing the key stops a later translation change from replacing this plain text.
    text_key_ = {};
    show_text(std::move(text));
}

void Button::set_text_key(std::string key, Placeholders values, TextKey::Format format) {
    text_key_ = {std::move(key), std::move(values), std::move(format)};
    show_text(text_key_.resolve(*this));
}

void Button::_translation_changed() {
    if (!text_key_.empty()) show_text(text_key_.resolve(*this));
}

void Button::show_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    update_minimum_size();
}

void Button::set_disabled(bool disabled) {
    if (disabled_ == disabled) return;
    disabled_ = disabled;
    if (disabled) reset_press();
    queue_redraw();
}

void Button::set_toggle_mode(bool toggle) {
    toggle_mode_ = toggle;
    // Leaving toggle mode switches the state off without emitting toggled.
    if (!toggle) toggled_on_ = false;
    queue_redraw();
}

void Button::set_pressed(bool on) {
    if (!toggle_mode_ || toggled_on_ == on) return;
    toggled_on_ = on;
    queue_redraw();
    Handle<Button> self(this);
    _toggled(on);
    if (!self) return;
    toggled.emit(on);
}

// Sets the state without the _toggled() hook or the toggled signal, so a handler can mirror a
// value without calling itself again.
void Button::set_pressed_no_signal(bool on) {
    if (!toggle_mode_) return;
    toggled_on_ = on;
    queue_redraw();
}

void Button::set_shortcut_action(std::string action) {
    shortcut_action_ = std::move(action);
    set_wants_shortcuts(!shortcut_action_.empty());
}

void Button::reset_press() {
    pressing_ = false;
    pressing_inside_ = false;
}

// Disabled wins over everything else. A press dragged off the button looks released unless
// keep_pressed_outside_ is set, while a toggled-on button looks pressed either way.
Button::DrawMode Button::get_draw_mode() const {
    if (disabled_) return DrawMode::DISABLED;
    bool down = pressing_ && (pressing_inside_ || keep_pressed_outside_);
    bool on = down || (toggle_mode_ && toggled_on_);
    if (on) return is_hovered() ? DrawMode::HOVER_PRESSED : DrawMode::PRESSED;
    return is_hovered() ? DrawMode::HOVER : DrawMode::NORMAL;
}

std::string_view Button::style_name() const {
    switch (get_draw_mode()) {
        case DrawMode::NORMAL: return "normal";
        case DrawMode::PRESSED: return "pressed";
        case DrawMode::HOVER: return "hover";
        case DrawMode::DISABLED: return "disabled";
        case DrawMode::HOVER_PRESSED: return "hover_pressed";
    }
    return "normal";
}

// The toggle state flips before the callbacks, so handlers read the new value. The order is
// _toggled(), toggled, _pressed(), pressed.
void Button::activate() {
    Handle<Button> self(this);
    if (toggle_mode_) {
        toggled_on_ = !toggled_on_;
        queue_redraw();
        _toggled(toggled_on_);
        if (!self) return;
        toggled.emit(toggled_on_);
        if (!self) return;
    }
    _pressed();
    if (!self) return;
    pressed.emit();
}

void Button::on_press() {
    pressing_ = true;
    pressing_inside_ = true;
    queue_redraw();
    Handle<Button> self(this);
    button_down.emit();
    // A button_down handler may destroy, disable or hide the button; the last two clear pressing_,
    // which cancels the activation.
    if (!self || !pressing_) return;
    if (action_mode_ == ActionMode::BUTTON_PRESS) activate();
}

void Button::on_release(bool inside) {
    if (!pressing_) return;
    // The flags are cleared before button_up, so its handlers see the press as over. disabled_ is
    // tested afterwards because such a handler may have set it.
    reset_press();
    queue_redraw();
    Handle<Button> self(this);
    button_up.emit();
    if (!self || disabled_) return;
    if (action_mode_ == ActionMode::BUTTON_RELEASE && inside) activate();
}

void Button::_gui_input(const InputEvent& event) {
    using T = InputEvent::Type;
    const bool pointer_button = (event.type == T::MOUSE_BUTTON && event.button == MouseButton::LEFT) || event.type == T::TOUCH;
    if (pointer_button) {
        if (event.pressed) {
            if (disabled_) return;
            accept_event();
            on_press();
        } else if (pressing_) {
            // A release is accepted only if the press began here; one that began elsewhere is left
            // alone.
            accept_event();
            on_release(is_event_over(event));
        }
        return;
    }
    if ((event.type == T::MOUSE_MOTION || event.type == T::TOUCH_DRAG) && pressing_) {
        bool inside = is_event_over(event);
        // Redraws only when the pointer crosses the edge, not on each motion.
        if (inside != pressing_inside_) {
            pressing_inside_ = inside;
            queue_redraw();
        }
        return;
    }
    if (event.type == T::KEY && (event.key == Key::ENTER || event.key == Key::SPACE) && !disabled_) {
        // Repeats from a held key are swallowed, so holding it does not press again. Keys have no
        // position, so their release counts as inside.
        if (event.echo) {
            accept_event();
            return;
        }
        accept_event();
        if (event.pressed) on_press();
        else on_release(true);
    }
}

bool Button::_shortcut_input(const InputEvent& event) {
    if (shortcut_action_.empty() || disabled_ || event.type == InputEvent::Type::TEXT) return false;
    if (!event.is_action_pressed(shortcut_action_)) return false;
    // No button_down or button_up is emitted here, and the action mode plays no part.
    activate();
    return true;
}

Vec2 Button::text_size_for_minimum() const {
    if (text_.empty()) return {};
    return get_text_measurer().measure(text_, font_size(), 0.0f, false);
}

Vec2 Button::get_minimum_size() const {
    Vec2 text = text_size_for_minimum();
    Vec2 m{text.x + leading_width() + trailing_width(), text.y};
    if (!flat_) {
        // The "normal" style is measured in every state, so hovering or pressing does not change
        // the minimum size.
        StyleBox s = get_theme_stylebox("normal");
        m = m + s.get_minimum_size();
    }
    return m;
}

void Button::_draw(Canvas& canvas) {
    Rect2 box{{}, get_size()};
    StyleBox style = get_theme_stylebox(style_name());
    if (!flat_) style.draw(canvas, box);
    if (has_focus()) get_theme_stylebox("focus").draw(canvas, box);
    Rect2 content = flat_ ? box : style.content_rect(box);
    content.position.x += leading_width();
    content.size.x = std::max(0.0f, content.size.x - leading_width() - trailing_width());
    std::string color_name = "font_color";
    switch (get_draw_mode()) {
        case DrawMode::PRESSED: color_name = "font_pressed_color"; break;
        case DrawMode::HOVER: color_name = "font_hover_color"; break;
        case DrawMode::HOVER_PRESSED: color_name = "font_hover_pressed_color"; break;
        case DrawMode::DISABLED: color_name = "font_disabled_color"; break;
        case DrawMode::NORMAL: break;
    }
    Vec2 text = text_.empty() ? Vec2{} : get_text_measurer().measure(text_, font_size(), 0.0f, false);
    float x = content.position.x;
    // Floor keeps the offset whole: content 100 wide and text 61 wide give 19. Text wider than the
    // content gets a negative offset and spills over both sides.
    if (text_align_ == HorizontalAlignment::CENTER) x += std::floor((content.size.x - text.x) * 0.5f);
    else if (text_align_ == HorizontalAlignment::RIGHT) x += content.size.x - text.x;
    float y = content.position.y + std::floor((content.size.y - text.y) * 0.5f);
    draw_plain_text(canvas, text_, {x, y}, font_size(), get_theme_color(color_name));
}

} // namespace engine

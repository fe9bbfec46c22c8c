#pragma once
// Button: a pressable control with a text. Pressed by the left mouse button,
// a finger, Enter or Space while focused, or its shortcut action.
//
// A press emits button_down and a release button_up. `pressed` comes on the
// press (ActionMode::BUTTON_PRESS) or on a release over the button
// (BUTTON_RELEASE, the default; a release outside cancels). In toggle mode the
// pressed state flips first and `toggled` reports it. A disabled button
// ignores presses but still blocks the pointer.

#include <string>

#include "engine/widgets/control.h"
#include "engine/widgets/text_key.h"
#include "engine/widgets/label.h"

namespace engine {

class Button : public Control {
    ENGINE_CLASS_WITH_PROPERTIES(Button, Control)

public:
    enum class ActionMode { BUTTON_PRESS, BUTTON_RELEASE };
    enum class DrawMode { NORMAL, PRESSED, HOVER, DISABLED, HOVER_PRESSED };

    Button();
    explicit Button(std::string text);

    void set_text(std::string text);
    /// Shows the translation of `key` (placeholders filled in, then `format` applied) and
    /// shows it anew on every language change; set_text drops the key.
    void set_text_key(std::string key, Placeholders values = {}, TextKey::Format format = {});
    const std::string& get_text_key() const { return text_key_.key; }
    const std::string& get_text() const { return text_; }
    void set_text_alignment(HorizontalAlignment a) { text_align_ = a; queue_redraw(); }
    HorizontalAlignment get_text_alignment() const { return text_align_; }
    /// No background styles; text only.
    void set_flat(bool flat) { flat_ = flat; queue_redraw(); }
    bool is_flat() const { return flat_; }

    void set_disabled(bool disabled);
    bool is_disabled() const { return disabled_; }
    void set_toggle_mode(bool toggle);
    bool is_toggle_mode() const { return toggle_mode_; }
    /// The toggle state; emits `toggled` when it changes (toggle mode only).
    void set_pressed(bool pressed);
    /// Sets the toggle state without any signal.
    void set_pressed_no_signal(bool pressed);
    bool is_pressed() const { return toggle_mode_ ? toggled_on_ : pressing_; }
    /// Held down right now (between button_down and button_up).
    bool is_pressing() const { return pressing_; }
    void set_action_mode(ActionMode mode) { action_mode_ = mode; }
    ActionMode get_action_mode() const { return action_mode_; }
    /// While held, still drawn pressed with the pointer outside.
    void set_keep_pressed_outside(bool keep) { keep_pressed_outside_ = keep; }
    /// An input action that presses the button when no control took the event ("" for none).
    void set_shortcut_action(std::string action);
    const std::string& get_shortcut_action() const { return shortcut_action_; }

    DrawMode get_draw_mode() const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

protected:
    /// Keyed texts re-resolve here; overrides call the base.
    void _translation_changed() override;
    void _gui_input(const InputEvent& event) override;
    bool _shortcut_input(const InputEvent& event) override;
    void _mouse_entered() override { queue_redraw(); }
    void _mouse_exited() override { queue_redraw(); }
    /// After `pressed` conditions are met, before the signal.
    virtual void _pressed() {}
    virtual void _toggled(bool on) {}
    /// Theme type names of the current state's style box and font colour.
    std::string_view style_name() const;
    /// Space on the left for subclasses' boxes and icons.
    virtual float leading_width() const { return 0.0f; }
    /// Space on the right (the option button's arrow).
    virtual float trailing_width() const { return 0.0f; }
    /// The text size the minimum size is made for (the option button uses its longest item).
    virtual Vec2 text_size_for_minimum() const;
    float font_size() const { return static_cast<float>(get_theme_font_size("font_size")); }

private:
    /// Shows `text` and keeps the key.
    void show_text(std::string text);
    TextKey text_key_;
    void on_press();
    void on_release(bool inside);
    void activate();
    void reset_press();

    std::string text_;
    HorizontalAlignment text_align_ = HorizontalAlignment::CENTER;
    bool flat_ = false;
    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool toggled_on_ = false;
    bool pressing_ = false;
    bool pressing_inside_ = false;
    bool keep_pressed_outside_ = false;
    ActionMode action_mode_ = ActionMode::BUTTON_RELEASE;
    std::string shortcut_action_;
};

} // namespace engine

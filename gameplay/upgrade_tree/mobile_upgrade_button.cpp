/*
 * Holds what the button shows and redraws it from those fields, so each setter stores its value
 * and queues a redraw. The state also drives the disabled flag, which in turn decides the text's
 * alpha and whether a press brightens the background.
 */
#include "gameplay/upgrade_tree/mobile_upgrade_button.h"

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/text/translation.h"
#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"
#include "ui/icon_glyphs.h"

ENGINE_REGISTER_CLASS(MobileUpgradeButton)

MobileUpgradeButton::MobileUpgradeButton() { set_custom_minimum_size({200, 120}); }

void MobileUpgradeButton::set_cost(int cost) {
    cost_ = cost;
    queue_redraw();
}
void MobileUpgradeButton::set_side(ButtonSide side) {
    side_ = side;
    queue_redraw();
}
void MobileUpgradeButton::set_show_cost(bool show) {
    show_cost_ = show;
    queue_redraw();
}
void MobileUpgradeButton::set_show_cost_when_affordable(bool show) {
    show_cost_when_affordable_ = show;
    queue_redraw();
}
void MobileUpgradeButton::set_state(State state) {
    state_ = state;
    // Text alpha and press feedback read the disabled flag, not the state, so the two must change
    // together.
    set_disabled(state != State::NORMAL);
    queue_redraw();
}
void MobileUpgradeButton::set_label(std::string label) {
    label_ = std::move(label);
    queue_redraw();
}
void MobileUpgradeButton::set_token_kind(int token_kind) {
    token_kind_ = token_kind;
    queue_redraw();
}
void MobileUpgradeButton::set_background_color(engine::Color c) {
    // The stored colour already includes the raise: passing get_background_color() back in would
    // add another 0.25.
    background_ = c.with_alpha(c.a + 0.25f);
    queue_redraw();
}

// MAXED never shows a cost. NORMAL needs both flags, while CANNOT_AFFORD and UNAVAILABLE need only
// show_cost_.
bool MobileUpgradeButton::is_cost_shown() const {
    if (!show_cost_ || state_ == State::MAXED) return false;
    return !(state_ == State::NORMAL && !show_cost_when_affordable_);
}

void MobileUpgradeButton::_gui_input(const engine::InputEvent& event) {
    using T = engine::InputEvent::Type;
    if ((event.type == T::MOUSE_BUTTON && event.button == engine::MouseButton::LEFT) || event.type == T::TOUCH) {
        // A release, or a press while disabled, falls back to the resting opacity.
        press_opacity_ = event.pressed && !is_disabled() ? 1.0f : REST_OPACITY;
        queue_redraw();
    }
    Button::_gui_input(event);
}

// Caption and cost don't count here, so a long translation won't widen the button.
engine::Vec2 MobileUpgradeButton::get_minimum_size() const { return get_custom_minimum_size(); }

void MobileUpgradeButton::_draw(engine::Canvas& canvas) {
    const engine::Vec2 size = get_size();
    const float r = 24.0f;
    // Opacity scales the background's own alpha: the default 0.25 draws as 0.1875 at rest and 0.25
    // while pressed.
    const engine::Color bg = background_.with_alpha(background_.a * press_opacity_);
    // The pair reads as one pill: the left button rounds its left end, the right one its right end.
    switch (side_) {
        case ButtonSide::BOTH: canvas.draw_rounded_rect({{}, size}, r, bg); break;
        case ButtonSide::LEFT:
            canvas.draw_rounded_rect({{}, size}, r, bg);
            canvas.draw_rect({{size.x - r, 0}, {r, size.y}}, bg);
            break;
        case ButtonSide::RIGHT:
            canvas.draw_rounded_rect({{}, size}, r, bg);
            canvas.draw_rect({{0, 0}, {r, size.y}}, bg);
            break;
    }
    const float fs = 40.0f;
    const engine::Color text{1, 1, 1, text_alpha()};
    const std::string caption = engine::tr(label_);
    const engine::Vec2 caption_size = get_text_measurer().measure(caption, fs, 0.0f, false);
    const bool cost = is_cost_shown();
    // With a cost the caption moves up to make room: at height 120 its middle is at 36 and the
    // amount's at 81.6; alone it sits at 60.
    const float caption_y = cost ? size.y * 0.3f - caption_size.y * 0.5f : (size.y - caption_size.y) * 0.5f;
    engine::draw_plain_text(canvas, caption, {(size.x - caption_size.x) * 0.5f, caption_y}, fs, text);
    if (cost) {
        const std::string amount = std::to_string(cost_);
        const engine::Vec2 amount_size = get_text_measurer().measure(amount, fs, 0.0f, false);
        // The 44 units leave room for the icon, so amount and icon are centred as one group: at
        // width 200 an amount 56 wide starts at 50 and the icon is placed at 130.
        const float x = (size.x - amount_size.x - 44.0f) * 0.5f;
        engine::draw_plain_text(canvas, amount, {x, size.y * 0.68f - amount_size.y * 0.5f}, fs, text);
        IconGlyphs::draw(canvas, IconGlyphs::Glyph::TOKEN, {x + amount_size.x + 24.0f, size.y * 0.68f}, 36.0f, text);
    }
}

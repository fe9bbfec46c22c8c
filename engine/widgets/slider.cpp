/*
 * Turns pointer, wheel and key input into values of a Range, and draws the track, the filled part
 * and a round grabber. A press starts a drag and jumps to the pointed value, motion follows it,
 * and the release reports whether the value ended up different. value_at and _draw use the same
 * geometry in opposite directions, so a change to one needs the matching change in the other.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace engine {

ENGINE_REGISTER_CLASS(Slider)

Slider::Slider(bool vertical) : vertical_(vertical) { set_focus_mode(FocusMode::ALL); }

double Slider::value_at(Vec2 local) const {
    float grabber = get_grabber_size();
    Vec2 size = get_size();
    // The grabber's centre travels from half a grabber inside one end to half inside the other.
    // With width 220, grabber 20 and range 0 to 100, x = 60 gives (60 - 10) / 200 = 0.25, so 25.
    // Points outside that path give an end value, and a track no longer than the grabber gives
    // min.
    float length = (vertical_ ? size.y : size.x) - grabber;
    float along = vertical_ ? (size.y - local.y) : local.x;  // vertical sliders grow upward
    double ratio = length > 0.0f ? std::clamp((along - grabber * 0.5f) / length, 0.0f, 1.0f) : 0.0;
    return get_min() + ratio * (get_max() - get_min());
}

double Slider::nudge() const {
    if (custom_step_ > 0.0) return custom_step_;
    if (get_step() > 0.0) return get_step();
    // Without any step, a range of 0 to 8 moves by 0.5.
    return (get_max() - get_min()) / 16.0;
}

void Slider::_gui_input(const InputEvent& event) {
    using T = InputEvent::Type;
    if (!editable_) return;
    Handle<Slider> self(this);
    if (event.type == T::MOUSE_BUTTON && event.pressed && event.button == MouseButton::WHEEL_UP) {
        set_value(get_value() + nudge());
        accept_event();
        return;
    }
    if (event.type == T::MOUSE_BUTTON && event.pressed && event.button == MouseButton::WHEEL_DOWN) {
        set_value(get_value() - nudge());
        accept_event();
        return;
    }
    const bool pointer = (event.type == T::MOUSE_BUTTON && event.button == MouseButton::LEFT) || event.type == T::TOUCH;
    if (pointer && event.pressed) {
        accept_event();
        dragging_ = true;
        // Taken before the jump to the pointer, so a plain click that changes the value also
        // counts as a change when the drag ends.
        drag_start_value_ = get_value();
        drag_started.emit();
        // A drag_started handler may free the slider.
        if (!self) return;
        set_value(value_at(event.position));
        return;
    }
    if (pointer && !event.pressed && dragging_) {
        accept_event();
        // Cleared before the signal, so handlers of drag_ended already see is_dragging() as false.
        dragging_ = false;
        drag_ended.emit(get_value() != drag_start_value_);
        return;
    }
    if ((event.type == T::MOUSE_MOTION || event.type == T::TOUCH_DRAG) && dragging_) {
        accept_event();
        set_value(value_at(event.position));
        return;
    }
    if (event.type == T::KEY && event.pressed) {
        Key less = vertical_ ? Key::DOWN : Key::LEFT;
        Key more = vertical_ ? Key::UP : Key::RIGHT;
        // Home and End still pass through set_value, so End stops at the last value that page and
        // step allow. Other keys return unaccepted.
        if (event.key == less) set_value(get_value() - nudge());
        else if (event.key == more) set_value(get_value() + nudge());
        else if (event.key == Key::HOME) set_value(get_min());
        else if (event.key == Key::END) set_value(get_max());
        else return;
        accept_event();
    }
}

Vec2 Slider::get_minimum_size() const {
    float g = get_grabber_size();
    StyleBox track = get_theme_stylebox("slider");
    // The track's thickness is its top plus bottom margins in both orientations; a vertical slider
    // uses the same sum as its width.
    float thick = std::max(g, track.get_minimum_size().y);
    return vertical_ ? Vec2{thick, g} : Vec2{g, thick};
}

void Slider::_draw(Canvas& canvas) {
    Vec2 size = get_size();
    float g = get_grabber_size();
    StyleBox track = get_theme_stylebox("slider");
    StyleBox filled = get_theme_stylebox("grabber_area");
    float ratio = static_cast<float>(get_as_ratio());
    float thick = track.get_minimum_size().y;
    if (!vertical_) {
        Rect2 bar{0, std::floor((size.y - thick) * 0.5f), size.x, thick};
        track.draw(canvas, bar);
        // The inverse of value_at: width 220, grabber 20 and ratio 0.25 put the centre at 10 +
        // 0.25 * 200 = 60.
        float at = g * 0.5f + ratio * (size.x - g);
        filled.draw(canvas, {bar.position, {at, thick}});
        canvas.draw_circle({at, size.y * 0.5f}, g * 0.5f, get_theme_color("grabber_color"));
    } else {
        Rect2 bar{std::floor((size.x - thick) * 0.5f), 0, thick, size.y};
        track.draw(canvas, bar);
        // Measured from the bottom, as the value grows upward: height 220 and ratio 0.25 give 220
        // - 60 = 160, and the fill covers the 60 pixels below.
        float at = size.y - (g * 0.5f + ratio * (size.y - g));
        filled.draw(canvas, {{bar.position.x, at}, {thick, size.y - at}});
        canvas.draw_circle({size.x * 0.5f, at}, g * 0.5f, get_theme_color("grabber_color"));
    }
}

} // namespace engine

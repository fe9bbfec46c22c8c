#pragma once
// Slider: a Range picked along a track by pointer (press and drag), wheel
// (one step per notch) and arrow keys while focused.

#include "engine/widgets/range.h"

namespace engine {

class Slider : public Range {
    ENGINE_CLASS(Slider, Range)

public:
    explicit Slider(bool vertical = false);

    bool is_vertical() const { return vertical_; }
    void set_editable(bool editable) { editable_ = editable; }
    bool is_editable() const { return editable_; }
    /// Amount per wheel notch and key press; <= 0 uses the step (or a sixteenth of the range).
    void set_custom_step(double step) { custom_step_ = step; }
    bool is_dragging() const { return dragging_; }

    /// The value at a point along the track (local coordinates).
    double value_at(Vec2 local) const;
    float get_grabber_size() const { return static_cast<float>(get_theme_constant("grabber_size")); }

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

    Signal<> drag_started;
    /// True when the value differs from the drag's start.
    Signal<bool> drag_ended;

protected:
    void _gui_input(const InputEvent& event) override;

private:
    double nudge() const;

    bool vertical_;
    bool editable_ = true;
    bool dragging_ = false;
    double drag_start_value_ = 0.0;
    double custom_step_ = -1.0;
};

} // namespace engine

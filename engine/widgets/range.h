#pragma once
// Range: a value between a minimum and a maximum, snapped to a step.

#include "engine/widgets/control.h"

namespace engine {

class Range : public Control {
    ENGINE_CLASS_WITH_PROPERTIES(Range, Control)

public:
    Range() = default;

    /// Clamps to [min, max - page] and snaps to min + k * step; emits value_changed when it changed.
    void set_value(double value);
    /// Like set_value, without the signal.
    void set_value_no_signal(double value);
    double get_value() const { return value_; }
    void set_min(double min);
    void set_max(double max);
    double get_min() const { return min_; }
    double get_max() const { return max_; }
    /// 0 means no snapping.
    void set_step(double step);
    double get_step() const { return step_; }
    /// The part of the range one view covers (scroll bars); the value stays below max - page.
    void set_page(double page);
    double get_page() const { return page_; }
    /// (value - min) / (max - min), 0 for an empty range.
    double get_as_ratio() const;
    void set_as_ratio(double ratio);

    Signal<double> value_changed;

protected:
    virtual void _value_changed(double value) {}

private:
    double snapped(double value) const;
    bool assign(double value);

    double min_ = 0.0;
    double max_ = 100.0;
    double step_ = 1.0;
    double page_ = 0.0;
    double value_ = 0.0;
};

} // namespace engine

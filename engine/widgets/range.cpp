/*
 * Keeps a number inside adjustable limits and reports its changes. Every write ends in assign,
 * which runs the number through snapped and stores it only if it differs, so setting the same
 * value twice signals once. Changing a limit, the step or the page feeds the current value through
 * set_value again, so these setters can emit value_changed too.
 */
#include "engine/widgets/range.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Range)

void Range::bind_properties(ClassBuilder<Range>& b) {
    b.property(
        "min_value", [](Range& r, const Variant& v) { double x; return variant_to(v, x) ? (r.set_min(x), true) : false; },
        [](const Range& r) { return r.get_min(); });
    b.property(
        "max_value", [](Range& r, const Variant& v) { double x; return variant_to(v, x) ? (r.set_max(x), true) : false; },
        [](const Range& r) { return r.get_max(); });
    b.property(
        "step", [](Range& r, const Variant& v) { double x; return variant_to(v, x) ? (r.set_step(x), true) : false; },
        [](const Range& r) { return r.get_step(); });
    // Each write is clamped against the limits of that moment: 150 written while max is still 100
    // becomes 100, and raising max later doesn't bring it back.
    b.property(
        "value", [](Range& r, const Variant& v) { double x; return variant_to(v, x) ? (r.set_value(x), true) : false; },
        [](const Range& r) { return r.get_value(); });
}

double Range::snapped(double v) const {
    if (std::isnan(v)) v = min_;
    // With a page larger than the whole range, top falls back to min, which keeps the bounds of
    // the clamp below in order.
    double top = std::max(min_, max_ - page_);
    if (step_ > 0.0) {
        // Steps count from min, not from 0: with min 1 and step 2, the value 4.2 gives round(1.6)
        // = 2 steps, so 5.
        v = std::round((v - min_) / step_) * step_ + min_;
        // Snapping must not step past the top; take the last step below it.
        if (v > top + 1e-9) v -= step_;
    }
    return std::clamp(v, min_, top);
}

bool Range::assign(double value) {
    double v = snapped(value);
    if (v == value_) return false;
    value_ = v;
    queue_redraw();
    return true;
}

void Range::set_value(double value) {
    if (!assign(value)) return;
    // The virtual hook may free this object, so the handle is checked before the signal member is
    // touched.
    Handle<Range> self(this);
    _value_changed(value_);
    if (!self) return;
    value_changed.emit(value_);
}

void Range::set_value_no_signal(double value) { assign(value); }

void Range::set_min(double min) {
    min_ = min;
    // A min above max pushes max up, whereas set_max never moves min and stops at it instead.
    if (max_ < min_) max_ = min_;
    set_value(value_);
}

void Range::set_max(double max) {
    max_ = std::max(max, min_);
    set_value(value_);
}

void Range::set_step(double step) {
    if (step < 0.0 || !std::isfinite(step)) {
        log_warning("Range: step must be 0 or above; using 0");
        step = 0.0;
    }
    step_ = step;
    set_value(value_);
}

void Range::set_page(double page) {
    page_ = std::max(0.0, page);
    set_value(value_);
}

double Range::get_as_ratio() const {
    double span = max_ - min_;
    return span > 0.0 ? (value_ - min_) / span : 0.0;
}

void Range::set_as_ratio(double ratio) { set_value(min_ + std::clamp(ratio, 0.0, 1.0) * (max_ - min_)); }

} // namespace engine

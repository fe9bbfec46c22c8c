#pragma once
// A text measurer that gives every character the same advance: exact,
// font-free layout for headless runs and tests.

#include "engine/widgets/text_measurer.h"

namespace engine {

class FixedAdvanceMeasurer : public TextMeasurer {
public:
    /// `advance_em` and `line_height_em` are fractions of the font size.
    explicit FixedAdvanceMeasurer(float advance_em = 0.5f, float line_height_em = 1.25f)
        : advance_em_(advance_em), line_height_em_(line_height_em) {}

    Vec2 measure(std::string_view text, float font_size, float max_width, bool markup) const override;
    std::vector<float> caret_stops(std::string_view text, float font_size) const override;
    float line_height(float font_size) const override { return font_size * line_height_em_; }

    /// The measurer widgets use while none is set on the GUI root.
    static const FixedAdvanceMeasurer& shared();

private:
    float advance_em_;
    float line_height_em_;
};

} // namespace engine

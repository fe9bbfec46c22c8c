#pragma once
// Measures widget text with the renderer's text system (real fonts), so
// layout matches what is drawn. Set it on the GUI root once fonts are up.

#include "engine/widgets/text_measurer.h"

namespace engine {

class TextSystem;

class TextSystemMeasurer : public TextMeasurer {
public:
    /// `text` must outlive the measurer.
    explicit TextSystemMeasurer(TextSystem& text) : text_(text) {}

    Vec2 measure(std::string_view text, float font_size, float max_width, bool markup) const override;
    std::vector<float> caret_stops(std::string_view text, float font_size) const override;
    float line_height(float font_size) const override;

private:
    TextSystem& text_;
};

} // namespace engine

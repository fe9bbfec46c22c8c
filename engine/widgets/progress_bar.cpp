/*
 * Draws a Range as a background box with a fill box over it, as wide as the value's share of the
 * range. Value, limits and ratio come from Range; this class adds an optional percentage text,
 * which the minimum size and the drawing both take into account.
 */
#include "engine/widgets/progress_bar.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/widgets/text_measurer.h"
#include "engine/widgets/widget_draw.h"

namespace engine {

ENGINE_REGISTER_CLASS(ProgressBar)

ProgressBar::ProgressBar() {
    // Replaces Range's default step of 1, so fractions survive: 0.4 stays 0.4 instead of snapping
    // to 0.
    set_step(0.0);
    set_mouse_filter(MouseFilter::IGNORE);
}

void ProgressBar::set_show_percentage(bool show) {
    show_percentage_ = show;
    update_minimum_size();
}

Vec2 ProgressBar::get_minimum_size() const {
    Vec2 bg = get_theme_stylebox("background").get_minimum_size();
    Vec2 fill = get_theme_stylebox("fill").get_minimum_size();
    Vec2 m{std::max(bg.x, fill.x), std::max(bg.y, fill.y)};
    if (show_percentage_) {
        float fs = static_cast<float>(get_theme_font_size("font_size"));
        // Measures the longest text _draw can produce, so the minimum size doesn't change as the
        // value moves.
        Vec2 t = get_text_measurer().measure("100%", fs, 0.0f, false);
        m.y = std::max(m.y, t.y);
        m.x = std::max(m.x, t.x);
    }
    return m;
}

void ProgressBar::_draw(Canvas& canvas) {
    Rect2 box{{}, get_size()};
    get_theme_stylebox("background").draw(canvas, box);
    float ratio = static_cast<float>(std::clamp(get_as_ratio(), 0.0, 1.0));
    if (ratio > 0.0f) get_theme_stylebox("fill").draw(canvas, {{}, {box.size.x * ratio, box.size.y}});
    if (show_percentage_) {
        float fs = static_cast<float>(get_theme_font_size("font_size"));
        std::string text = std::to_string(static_cast<int>(std::lround(ratio * 100.0f))) + "%";
        Vec2 t = get_text_measurer().measure(text, fs, 0.0f, false);
        draw_plain_text(canvas, text, {std::floor((box.size.x - t.x) * 0.5f), std::floor((box.size.y - t.y) * 0.5f)}, fs,
                        get_theme_color("font_color"));
    }
}

} // namespace engine

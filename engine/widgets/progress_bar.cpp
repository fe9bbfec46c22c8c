#include "engine/widgets/progress_bar.h"

#include <algorithm>

#include "engine/widgets/text_measurer.h"

namespace engine {

ENGINE_REGISTER_CLASS(ProgressBar)

ProgressBar::ProgressBar() {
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
        Vec2 t = get_text_measurer().measure("100%", fs, 0.0f, false);
        m.y = std::max(m.y, t.y);
        m.x = std::max(m.x, t.x);
    }
    return m;
}

void ProgressBar::_draw(Canvas& canvas) { (void)canvas; }

} // namespace engine

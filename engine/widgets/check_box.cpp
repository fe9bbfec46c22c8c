#include "engine/widgets/check_box.h"

namespace engine {

ENGINE_REGISTER_CLASS(CheckBox)

CheckBox::CheckBox() {
    set_toggle_mode(true);
    set_text_alignment(HorizontalAlignment::LEFT);
}

CheckBox::CheckBox(std::string text) : CheckBox() { set_text(std::move(text)); }

float CheckBox::leading_width() const {
    float box = static_cast<float>(get_theme_constant("check_size"));
    return get_text().empty() ? box : box + static_cast<float>(get_theme_constant("h_separation"));
}

void CheckBox::_draw(Canvas& canvas) { (void)canvas; }

} // namespace engine

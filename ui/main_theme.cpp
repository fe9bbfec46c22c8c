/*
 * Builds the interface theme from the project palette and hands out one shared instance.
 * `make_theme` fills in the style boxes and font colours by widget type, and `MainTheme::get` runs
 * it on the first call only. Callers share the same object, so a change made through the pointer
 * reaches all of them.
 */
#include "ui/main_theme.h"

#include "engine/widgets/theme.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"

namespace {

engine::StyleBox box(engine::Color bg, float radius, float margin) {
    return engine::StyleBox::make_flat(bg, radius, margin);
}

std::shared_ptr<engine::Theme> make_theme() {
    auto t = std::make_shared<engine::Theme>();
    using C = ProjectColors;
    const engine::Color panel = C::DARK_BACKGROUND;
    t->set_default_font_size(20);
    t->set_stylebox("panel", "Panel", box(panel, 8, 0));
    t->set_stylebox("panel", "PanelContainer", box(panel, 8, 12));
    // Pop-ups use the panel colour at 0.9 opacity, so a little of what lies behind shows through.
    t->set_stylebox("panel", "PopupPanel", box(panel.with_alpha(0.9f), 8, 8));
    t->set_stylebox("panel", "PopupMenu", box(panel.with_alpha(0.9f), 8, 8));
    t->set_stylebox("hover", "PopupMenu", box(C::BACKGROUND, 4, 0));
    for (const char* type : {"Button", "OptionButton"}) {
        t->set_stylebox("normal", type, box(C::BACKGROUND, 8, 10));
        t->set_stylebox("hover", type, box(ColorUtils::lightened_hue_shift(C::BACKGROUND, 0.1), 8, 10));
        t->set_stylebox("pressed", type, box(C::DARK_BACKGROUND, 8, 10));
        // The disabled box equals the normal one; only the font colour set below tells the two
        // states apart.
        t->set_stylebox("disabled", type, box(C::BACKGROUND, 8, 10));
        t->set_color("font_color", type, C::FOREGROUND);
        t->set_color("font_hover_color", type, C::FOREGROUND);
        t->set_color("font_pressed_color", type, C::SUBTLE_FOREGROUND);
        t->set_color("font_disabled_color", type, C::SUBTLE_FOREGROUND_2);
    }
    t->set_color("font_color", "Label", C::FOREGROUND);
    t->set_color("font_color", "PopupMenu", C::FOREGROUND);
    return t;
}

} // namespace

const std::shared_ptr<engine::Theme>& MainTheme::get() {
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static const std::shared_ptr<engine::Theme> theme = make_theme();
    return theme;
}

/*
 * Builds the backdrop for a sandbox: a panel owned by the parent that fills it, themed before its
 * flat background override is set, and ignoring the mouse so that input passes through.
 */
#include "sandbox/sandbox_screen.h"

#include "engine/widgets/panel.h"
#include "ui/main_theme.h"
#include "ui/project_colors.h"

engine::Panel* SandboxScreen::make(engine::Node& parent) {
    auto* screen = parent.make_child<engine::Panel>();
    screen->set_name("Screen");
    screen->set_theme(MainTheme::get());
    screen->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    screen->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::BACKGROUND));
    screen->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    return screen;
}

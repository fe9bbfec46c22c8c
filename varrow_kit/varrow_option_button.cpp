/*
 * Styles the list once in _ready(), then on each press lets the base class open it and shifts it
 * in a deferred call.
 */
#include "varrow_kit/varrow_option_button.h"

#include "engine/scene/scene_tree.h"
#include "engine/widgets/theme.h"
#include "ui/main_theme.h"
#include "utilities/build.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(VarrowOptionButton)

bool VarrowOptionButton::DISABLE_POPUP_TRANSPARENCY_ON_MOBILE = true;

VarrowOptionButton::VarrowOptionButton() { set_name("VarrowOptionButton"); }

void VarrowOptionButton::_ready() {
    set_theme(MainTheme::get());
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    if (!build || !build->is_mobile || !DISABLE_POPUP_TRANSPARENCY_ON_MOBILE) return;
    if (engine::PopupMenu* list = get_popup()) {
        // Edits a local copy and overrides only this list's panel, leaving the theme's own panel
        // as it was.
        engine::StyleBox panel = list->get_theme_stylebox("panel");
        panel.bg_color.a = 1.0f;
        list->add_theme_stylebox_override("panel", panel);
    }
}

void VarrowOptionButton::_pressed() {
    OptionButton::_pressed();
    // The list has just opened at its usual place; move it once that is settled.
    engine::SceneTree* tree = get_tree();
    if (!tree) return;
    // The deferred call may outlive the button, so it holds a handle and checks it before use.
    engine::Handle<VarrowOptionButton> self(this);
    tree->call_deferred([self] {
        VarrowOptionButton* b = self.get();
        engine::PopupMenu* list = b ? b->get_popup() : nullptr;
        // A list closed again before the deferred call runs is not moved.
        if (list && list->is_visible()) list->set_position(list->get_position() + engine::Vec2{0.0f, POPUP_DROP});
    });
}

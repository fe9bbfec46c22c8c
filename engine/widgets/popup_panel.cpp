/*
 * Overrides the layout hooks of Popup with the "panel" style box, so children sit inside its
 * content rect and the minimum size includes its margins.
 */
#include "engine/widgets/popup_panel.h"

#include "engine/render/canvas.h"

namespace engine {

ENGINE_REGISTER_CLASS(PopupPanel)

Rect2 PopupPanel::content_rect() const { return get_theme_stylebox("panel").content_rect({{}, get_size()}); }

Vec2 PopupPanel::content_margins() const { return get_theme_stylebox("panel").get_minimum_size(); }

void PopupPanel::_draw(Canvas& canvas) { get_theme_stylebox("panel").draw(canvas, {{}, get_size()}); }

} // namespace engine

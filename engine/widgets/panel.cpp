/*
 * Paints the themed "panel" style box over the control's rect and stops the mouse there.
 */
#include "engine/widgets/panel.h"

#include "engine/render/canvas.h"

namespace engine {

ENGINE_REGISTER_CLASS(Panel)

Panel::Panel() { set_mouse_filter(MouseFilter::STOP); }

void Panel::_draw(Canvas& canvas) { get_theme_stylebox("panel").draw(canvas, {{}, get_size()}); }

} // namespace engine

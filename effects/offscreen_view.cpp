#include "effects/offscreen_view.h"

ENGINE_REGISTER_CLASS(OffscreenView)

OffscreenView::OffscreenView() : OffscreenView("OffscreenView") {}

OffscreenView::OffscreenView(std::string name) : CanvasLayer(std::move(name)) {
    // Views draw under the world's layers; the picture is shown by whoever samples it.
    layer = 0;
    offscreen_size = DEFAULT_SIZE;
}

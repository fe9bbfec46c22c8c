/*
 * Keeps one tint child, made on the first build_scene call, and on web builds sets its colour
 * channels to 1.15; without services or a Build entry the tint stays untouched.
 */
#include "effects/web_brightening.h"

#include "effects/canvas_tint.h"
#include "utilities/build.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(WebBrightening)

WebBrightening::WebBrightening() : Node2D("WebBrightening") {}

void WebBrightening::build_scene() {
    if (!tint_.is_valid()) tint_ = make_child<CanvasTint>("CanvasTint");
}

void WebBrightening::_ready() {
    build_scene();
    Services* services = Services::current();
    if (!services || !services->find<Build>() || !services->build().is_web) return;
    tint_->set_color(engine::Color(INTENSITY, INTENSITY, INTENSITY, 1.0f));
}

/*
 * Puts two darkening methods side by side under a live colour picker. _ready builds the backdrop,
 * the four squares and the sliders, then fills the squares once; after that each slider change
 * goes through picker_moved to pick_color, which recolours all four. Squares and sliders are found
 * again by node name, so the names given in _ready are part of the contract.
 */
#include "sandbox/hue_shifting_sandbox.h"

#include <cstdio>

#include "effects/polygon_node.h"
#include "engine/core/log.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/h_slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/panel_container.h"
#include "sandbox/ok_hsl.h"
#include "ui/color_utils.h"
#include "ui/main_theme.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS(HueShiftingSandbox)

namespace {

const char* const SLIDERS[] = {"Hue", "Saturation", "Value"};

std::string hsl_text(const char* what, engine::Color color) {
    const OkHsl hsl = OkHsl::from_color(color);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s h %.3f s %.3f l %.3f", what, hsl.h, hsl.s, hsl.l);
    return buf;
}

} // namespace

HueShiftingSandbox::HueShiftingSandbox() : engine::Node2D("HueShiftingSandbox") {}

// Hue, saturation and alpha stay as they are. A lightness of 0.7 becomes 0.45; one of 0.2 becomes
// -0.05, which to_color clamps to black.
engine::Color HueShiftingSandbox::lowered_lightness(engine::Color color) {
    OkHsl hsl = OkHsl::from_color(color);
    hsl.l -= SHIFT;
    return hsl.to_color(color.a);
}

// Needs the "Squares" node from _ready. The result is null when the node is of another type, so
// callers check it.
PolygonNode* HueShiftingSandbox::square(const char* name) const {
    return engine::object_cast<PolygonNode>(get_node(std::string("Squares/") + name));
}

void HueShiftingSandbox::_ready() {
    // The game's background behind the squares: the shades are judged against it.
    auto* backdrop = make_child<engine::CanvasLayer>("Backdrop");
    backdrop->layer = -1;
    auto* fill = backdrop->make_child<engine::Panel>();
    fill->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    fill->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    fill->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::BACKGROUND));
    auto* squares = make_child<engine::Node2D>("Squares");
    squares->set_position({900, 420});
    // The left column shows the lowered lightness, the right one the hue shift. With squares 200
    // wide, steps of 260 and 240 leave gaps of 60 across and 40 down.
    const struct {
        const char* name;
        engine::Vec2 at;
    } places[] = {{"Top", {0, 0}}, {"Bottom", {0, 240}}, {"ShiftedTop", {260, 0}}, {"ShiftedBottom", {260, 240}}};
    for (const auto& p : places) {
        auto* node = squares->make_child<PolygonNode>(p.name);
        node->set_polygon(Shapes::rounded_rectangle(SQUARE_SIZE, SQUARE_SIZE, CORNER_RADIUS, 8));
        node->set_position(p.at);
    }

    auto* layer = make_child<engine::CanvasLayer>("Picker");
    auto* panel = layer->make_child<engine::PanelContainer>();
    panel->set_name("ColorPicker");
    panel->set_theme(MainTheme::get());
    panel->set_position({120, 300});
    panel->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND, 12, 24));
    auto* rows = panel->make_child<engine::BoxContainer>(true);
    rows->add_theme_constant_override("separation", 16);
    const engine::Color start = ProjectColors::HIGHLIGHTED_FOREGROUND;
    const ColorUtils::Hsv hsv = ColorUtils::to_hsv(start);
    const double values[] = {hsv.h, hsv.s, hsv.v};
    for (int i = 0; i < 3; ++i) {
        auto* label = rows->make_child<engine::Label>(SLIDERS[i]);
        label->add_theme_font_size_override("font_size", 26);
        auto* slider = rows->make_child<engine::HSlider>();
        slider->set_name(SLIDERS[i]);
        slider->set_min(0.0);
        slider->set_max(1.0);
        slider->set_step(0.001);
        slider->set_custom_minimum_size({480, 40});
        // Set without a signal, since picker_moved reads all three sliders and the later ones
        // don't exist yet.
        slider->set_value_no_signal(values[i]);
        slider->value_changed.connect([this](double) { picker_moved(); }, this);
    }
    // No slider has reported a change so far, so the squares get their first colour here.
    pick_color(start);
}

void HueShiftingSandbox::picker_moved() {
    double v[3] = {};
    // A slider that isn't found leaves its component at 0.
    for (int i = 0; i < 3; ++i)
        if (auto* s = engine::object_cast<engine::HSlider>(find_child(SLIDERS[i]))) v[i] = s->get_value();
    pick_color(ColorUtils::from_hsv({v[0], v[1], v[2]}));
}

void HueShiftingSandbox::pick_color(engine::Color color) {
    // Both methods use the same SHIFT, which keeps the comparison even.
    const engine::Color shifted = ColorUtils::darkened_hue_shift(color, SHIFT);
    if (PolygonNode* n = square("Top")) n->set_color(color);
    if (PolygonNode* n = square("ShiftedTop")) n->set_color(color);
    if (PolygonNode* n = square("Bottom")) n->set_color(lowered_lightness(color));
    if (PolygonNode* n = square("ShiftedBottom")) n->set_color(shifted);
    engine::log_info(hsl_text("TOP", color));
    // This line describes the colour of ShiftedBottom, not the one in Bottom.
    engine::log_info(hsl_text("BOTTOM", shifted));
}

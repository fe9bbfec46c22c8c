/*
 * Builds the face of a bar as children of the given control and returns plain pointers to the
 * parts its owner goes on changing. The order of creation is the order of layers, with the label
 * last so that it lies over the strip. Background and label are anchored to the bar and stretch
 * with it, while strip and occluder take their size from `size` and must be adjusted by the owner.
 */
#include "ui/hud/hud_bar_face.h"

#include "engine/scene/camera.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"

HudBarFace::Parts HudBarFace::build(engine::Control& bar, engine::Vec2 size, engine::Color strip_color,
                                    const std::string& label_name, const std::string& label_text) {
    using MouseFilter = engine::Control::MouseFilter;
    using LayoutPreset = engine::Control::LayoutPreset;
    Parts parts;
    auto* back = bar.make_child<engine::Panel>();
    back->set_name("Background");
    back->set_mouse_filter(MouseFilter::IGNORE);
    back->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    back->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND, 12));
    parts.strip = bar.make_child<engine::Panel>();
    parts.strip->set_name("Strip");
    parts.strip->set_mouse_filter(MouseFilter::IGNORE);
    parts.strip->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(strip_color, 12));
    parts.strip->set_size(size);
    // The bar's shadow: a rounded rectangle of the bar's size, its left edge on the bar's origin.
    parts.occluder = bar.make_child<engine::LightOccluder>();
    parts.occluder->set_name("LightOccluder");
    // For a bar of 620 by 38 the outline moves 310 right and the node 19 down. With the left edge
    // at the node's origin, scaling it horizontally shortens the shadow from the right.
    parts.occluder->polygon = Shapes::translate(Shapes::rounded_rectangle(size.x, size.y, 12), {size.x * 0.5f, 0});
    parts.occluder->set_position({0, size.y * 0.5f});
    parts.label = bar.make_child<engine::Label>(label_text);
    parts.label->set_name(label_name);
    parts.label->set_mouse_filter(MouseFilter::IGNORE);
    parts.label->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    parts.label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    parts.label->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    parts.label->add_theme_font_size_override("font_size", 22);
    return parts;
}

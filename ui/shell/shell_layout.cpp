#include "ui/shell/shell_layout.h"

#include "engine/widgets/panel.h"
#include "ui/project_colors.h"

engine::BoxContainer* ShellLayout::dialog_column(engine::Node& parent, const std::string& name, engine::Vec2 min_size) {
    auto* panel = parent.make_child<engine::PanelContainer>();
    panel->set_name(name);
    panel->set_custom_minimum_size(min_size);
    engine::StyleBox style = engine::StyleBox::make_flat(ProjectColors::BACKGROUND, 16.0f, 40.0f);
    style.border_color = ProjectColors::SUBTLE_FOREGROUND_2;
    for (float& w : style.border_width) w = 3.0f;
    for (float& m : style.content_margin) m = 40.0f;
    panel->add_theme_stylebox_override("panel", style);
    return column(*panel, "Column", 20);
}

engine::BoxContainer* ShellLayout::column(engine::Node& parent, const std::string& name, int separation) {
    auto* box = parent.make_child<engine::BoxContainer>(true);
    box->set_name(name);
    box->add_theme_constant_override("separation", separation);
    return box;
}

engine::BoxContainer* ShellLayout::row(engine::Node& parent, const std::string& name, int separation) {
    auto* box = parent.make_child<engine::BoxContainer>(false);
    box->set_name(name);
    box->add_theme_constant_override("separation", separation);
    return box;
}

engine::Label* ShellLayout::label(engine::Node& parent, const std::string& name, const std::string& text,
                                  int font_size) {
    auto* l = parent.make_child<engine::Label>(text);
    l->set_name(name);
    l->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    l->add_theme_font_size_override("font_size", font_size);
    l->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    return l;
}

ProjectButton* ShellLayout::button(engine::Node& parent, const std::string& name, const std::string& text) {
    auto* b = parent.make_child<ProjectButton>(text);
    b->set_name(name);
    b->set_custom_minimum_size({320, 56});
    b->add_theme_font_size_override("font_size", TEXT_SIZE);
    b->build_scene();
    return b;
}

void ShellLayout::background(engine::Node& parent, engine::Color color) {
    auto* bg = parent.make_child<engine::Panel>();
    bg->set_name("Background");
    bg->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    bg->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(color));
    bg->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
}

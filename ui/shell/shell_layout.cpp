/*
 * Creates widgets under a parent the caller supplies, names them so they can be found later, and
 * gives them their look through theme overrides. Containers and labels are made directly in the
 * parent, while buttons are instantiated from their scene, dressed, and then moved into it. The
 * variants taking a translation key call the plain ones with an empty text and set the key
 * afterwards. Nothing is remembered between calls, so the order of calls matters only for the
 * order of the children.
 */
#include "ui/shell/shell_layout.h"

#include "engine/widgets/panel.h"
#include "ui/hold_button.h"
#include "ui/project_colors.h"

engine::BoxContainer* ShellLayout::dialog_column(engine::Node& parent, const std::string& name, engine::Vec2 min_size) {
    auto* panel = parent.make_child<engine::PanelContainer>();
    panel->set_name(name);
    panel->set_custom_minimum_size(min_size);
    engine::StyleBox style = engine::StyleBox::make_flat(ProjectColors::BACKGROUND, 28.0f, 64.0f);
    style.border_color = ProjectColors::SUBTLE_FOREGROUND_2;
    for (float& w : style.border_width) w = 5.0f;
    // The margin applies on each side, so a panel 1300 wide gives 2 x 64 = 128 of its width to
    // margins and leaves 1172 for the column.
    for (float& m : style.content_margin) m = 64.0f;
    panel->add_theme_stylebox_override("panel", style);
    // Callers get the inner column, not the panel, so whatever they add lands inside the border
    // and margins.
    return column(*panel, "Column", 36);
}

engine::BoxContainer* ShellLayout::column(engine::Node& parent, const std::string& name, int separation) {
    // The argument selects the direction: true stacks the children vertically, and row() passes
    // false to the same widget.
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
    // Captions take no pointer input, so a label does not catch clicks meant for what it lies on.
    l->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    return l;
}

namespace {
// Shared by button() and hold_button(), which differ here only in the fill colour; a size or font
// change affects both kinds.
void style_button(ProjectButton& b, engine::Color fill) {
    b.set_custom_minimum_size({560, 92});
    b.add_theme_font_size_override("font_size", ShellLayout::TEXT_SIZE);
    b.get_background()->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(fill, 18.0f));
    // Translucent at 0.35 so it tints instead of hiding what is beneath, with the same 18 as the
    // fill so that both shapes match.
    b.get_hover_background()->add_theme_stylebox_override(
        "panel", engine::StyleBox::make_flat(ProjectColors::HIGHLIGHTED_FOREGROUND.with_alpha(0.35f), 18.0f));
}
}  // namespace

ProjectButton* ShellLayout::button(engine::Node& parent, const std::string& name, const std::string& text) {
    std::unique_ptr<ProjectButton> made = ProjectButton::Scene::instantiate({{"transparent_background", false}});
    made->set_name(name);
    made->set_text(text);
    style_button(*made, engine::Color(0.16f, 0.22f, 0.27f, 1.0f));
    // Ownership passes to the parent here and the local pointer is left empty, so the returned raw
    // pointer is valid only as long as the parent keeps the child. The cast restores the type of
    // the object just added.
    return static_cast<ProjectButton*>(parent.add_child(std::move(made)));
}

engine::Label* ShellLayout::keyed_label(engine::Node& parent, const std::string& name, const std::string& key,
                                        int font_size) {
    engine::Label* l = label(parent, name, "", font_size);
    // The key goes in through its own setter; passed to label() as text it would be shown
    // literally.
    l->set_text_key(key);
    return l;
}

ProjectButton* ShellLayout::keyed_button(engine::Node& parent, const std::string& name, const std::string& key) {
    ProjectButton* b = button(parent, name, "");
    b->set_text_key(key);
    return b;
}

HoldButton* ShellLayout::hold_button(engine::Node& parent, const std::string& name, const std::string& text) {
    std::unique_ptr<HoldButton> made = HoldButton::Scene::instantiate({{"transparent_background", false}});
    made->set_name(name);
    made->set_text(text);
    style_button(*made, ProjectColors::FAIL_BACKGROUND);
    // The bar has two layers to style: the part already filled, and the track behind it.
    made->get_progress_bar()->add_theme_stylebox_override("fill", engine::StyleBox::make_flat(ProjectColors::FAIL_FOREGROUND, 4.0f));
    made->get_progress_bar()->add_theme_stylebox_override("background",
                                                          engine::StyleBox::make_flat(ProjectColors::DARK_BACKGROUND, 4.0f));
    return static_cast<HoldButton*>(parent.add_child(std::move(made)));
}

void ShellLayout::background(engine::Node& parent, engine::Color color) {
    auto* bg = parent.make_child<engine::Panel>();
    bg->set_name("Background");
    bg->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    bg->add_theme_stylebox_override("panel", engine::StyleBox::make_flat(color));
    bg->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
}

engine::CenterContainer* ShellLayout::centered_screen(engine::Control& screen) {
    // Added before the container, so the content comes later among the siblings and lies over the
    // background.
    background(screen, ProjectColors::BACKGROUND);
    auto* center = screen.make_child<engine::CenterContainer>();
    center->set_name("Center");
    center->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
    center->set_mouse_filter(engine::Control::MouseFilter::IGNORE);
    return center;
}

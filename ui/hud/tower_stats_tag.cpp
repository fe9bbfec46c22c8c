/*
 * Fills a small panel with the tag's colour and name; the constructor calls refresh for the
 * defaults, so an owner who changes the fields must call it again.
 */
#include "ui/hud/tower_stats_tag.h"

#include "engine/widgets/label.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(TowerStatsTag)

TowerStatsTag::TowerStatsTag() {
    set_name("TowerStatsTag");
    set_mouse_filter(MouseFilter::IGNORE);
    label_ = engine::Handle<engine::Label>(make_child<engine::Label>());
    label_->set_mouse_filter(MouseFilter::IGNORE);
    label_->add_theme_font_size_override("font_size", 16);
    refresh();
}

void TowerStatsTag::refresh() {
    // Built anew from the current colour.
    engine::StyleBox box = engine::StyleBox::make_flat(color, 6, 6);
    add_theme_stylebox_override("panel", box);
    label_->set_text(tag_name);
    label_->add_theme_color_override("font_color", ProjectColors::FOREGROUND);
}

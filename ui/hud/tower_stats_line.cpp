/*
 * Builds a stat row from two name labels, one plain and one rich text, and a right-aligned value
 * label. The public fields are only inputs: the owner sets them and calls refresh, which copies
 * them into the labels. The constructor doesn't call it, so a new row has no text yet.
 */
#include "ui/hud/tower_stats_line.h"

#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(TowerStatsLine)

TowerStatsLine::TowerStatsLine() {
    set_name("TowerStatsLine");
    set_mouse_filter(MouseFilter::IGNORE);
    add_theme_constant_override("separation", 16);
    name_ = engine::Handle<engine::Label>(make_child<engine::Label>());
    name_->set_name("StatName");
    name_->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* bold_name = make_child<engine::RichTextLabel>();
    bold_name->set_name("BoldStatName");
    bold_name->set_autowrap(false);
    bold_name->set_fit_content(true);
    bold_name->set_h_size_flags(SIZE_EXPAND_FILL);
    // Hidden to match the default of bold; refresh keeps exactly one of the two name labels
    // visible.
    bold_name->set_visible(false);
    bold_name_ = engine::Handle<engine::RichTextLabel>(bold_name);
    value_ = engine::Handle<engine::Label>(make_child<engine::Label>());
    value_->set_name("StatValue");
    value_->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
    for (engine::Control* c : {static_cast<engine::Control*>(name_.get()), static_cast<engine::Control*>(bold_name),
                               static_cast<engine::Control*>(value_.get())})
        c->set_mouse_filter(MouseFilter::IGNORE);
}

void TowerStatsLine::refresh() {
    name_->set_visible(!bold);
    bold_name_->set_visible(bold);
    // Writes just the visible name label; the other keeps its old text until bold changes and
    // refresh runs again.
    if (bold) {
        bold_name_->set_text("[b]" + stat_name + "[/b]");
        bold_name_->set_self_modulate(stat_color);
    } else {
        name_->set_text(stat_name);
        name_->set_self_modulate(stat_color);
    }
    value_->set_text(stat_value);
    value_->add_theme_color_override("font_color", is_upgraded ? ProjectColors::HIGHLIGHTED_FOREGROUND_2
                                                               : ProjectColors::HIGHLIGHTED_FOREGROUND);
}

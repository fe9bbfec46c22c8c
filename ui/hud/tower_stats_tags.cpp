/*
 * Rebuilds a row of tag panels under a title from the public fields each time refresh runs; until
 * then, changed fields show nothing.
 */
#include "ui/hud/tower_stats_tags.h"

#include "engine/text/translation.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "ui/hud/tower_stats_tag.h"

ENGINE_REGISTER_CLASS(TowerStatsTags)

TowerStatsTags::TowerStatsTags() {
    set_name("TowerStatsTags");
    set_mouse_filter(MouseFilter::IGNORE);
    title_ = engine::Handle<engine::Label>(make_child<engine::Label>());
    title_->set_name("Title");
    title_->set_mouse_filter(MouseFilter::IGNORE);
    row_ = engine::Handle<engine::HBoxContainer>(make_child<engine::HBoxContainer>());
    row_->set_name("Tags");
    row_->set_mouse_filter(MouseFilter::IGNORE);
    row_->add_theme_constant_override("separation", 6);
}

void TowerStatsTags::refresh() {
    title_->set_text(title);
    // Removing a child changes the list being walked, so the pointers are gathered first.
    std::vector<engine::Node*> old;
    for (const auto& child : row_->children()) old.push_back(child.get());
    for (engine::Node* child : old) row_->remove_child(child);
    for (const StatsTag& tag : tags) {
        auto* t = row_->make_child<TowerStatsTag>();
        // Tag names are translated here, while the title is shown just as the owner set it.
        t->tag_name = engine::tr(tag.name);
        t->color = tag.color;
        t->refresh();
    }
}

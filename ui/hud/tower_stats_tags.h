#pragma once
// TowerStatsTags: a titled row of tags in the stats panel (an enemy's statuses).

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/health/stats_tag.h"


class TowerStatsTags : public engine::VBoxContainer {
    ENGINE_CLASS(TowerStatsTags, engine::VBoxContainer)

public:
    TowerStatsTags();

    std::string title;
    std::vector<StatsTag> tags;

    /// Shows the title and replaces the old tags by one per entry, in order.
    void refresh();
    engine::Label* get_title_label() const { return title_.get(); }
    engine::HBoxContainer* get_tag_row() const { return row_.get(); }

private:
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::HBoxContainer> row_;
};

#pragma once
// TowerStatsTag: one coloured tag (a status an enemy carries) of the stats
// panel: a small panel in the tag's colour with its name on it.

#include <string>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"


class TowerStatsTag : public engine::PanelContainer {
    ENGINE_CLASS(TowerStatsTag, engine::PanelContainer)

public:
    TowerStatsTag();

    std::string tag_name;
    engine::Color color = engine::Color(1, 1, 1, 1);

    /// Shows the fields.
    void refresh();
    engine::Label* get_label() const { return label_.get(); }

private:
    engine::Handle<engine::Label> label_;
};

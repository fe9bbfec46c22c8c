#pragma once
// TowerStatsLine: one stat of the stats panel, a name and a value in a row.
// A bold line shows its name in the bold text; the value turns the upgrade
// colour while the panel previews the next level.

#include <string>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"


class TowerStatsLine : public engine::HBoxContainer {
    ENGINE_CLASS(TowerStatsLine, engine::HBoxContainer)

public:
    TowerStatsLine();

    std::string stat_name;
    engine::Color stat_color = engine::Color(1, 1, 1, 1);
    std::string stat_value;
    bool is_upgraded = false;
    bool bold = false;

    /// Shows the fields.
    void refresh();

    engine::Label* get_name_label() const { return name_.get(); }
    engine::RichTextLabel* get_bold_name_label() const { return bold_name_.get(); }
    engine::Label* get_value_label() const { return value_.get(); }

private:
    engine::Handle<engine::Label> name_;
    engine::Handle<engine::RichTextLabel> bold_name_;
    engine::Handle<engine::Label> value_;
};

#pragma once
// DamageReportTypeConfigs: how the level end dialog shows each damage source:
// its name (a translation key) and the colours of its bar and of the bar's
// edge, both from the palette. NONE is never recorded and has no row.

#include <optional>
#include <string>

#include "engine/math/color.h"
#include "gameplay/damage/damage_component.h"

class DamageReportTypeConfigs {
public:
    using DamageReportType = DamageComponent::DamageReportType;

    struct Row {
        std::string name_key;
        engine::Color bar_color;
        engine::Color edge_color;
    };

    /// The row of a report type; none for NONE.
    static std::optional<Row> get(DamageReportType type);
};

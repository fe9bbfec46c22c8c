#pragma once
// DamageMeterSandbox, a sandbox scene: ten damage meter bars, one per report
// type from 100 to 1,000 damage out of a total of 1,000, the largest first.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/canvas_item.h"
#include "gameplay/damage/damage_component.h"

class DamageMeterBar;

class DamageMeterSandbox : public engine::CanvasLayer {
    ENGINE_CLASS(DamageMeterSandbox, engine::CanvasLayer)

public:
    static constexpr std::int64_t TOTAL_DAMAGE = 1000;

    /// The sample sources with their damage, in the order they are listed (ARROW_TOWER 100 first).
    static const std::vector<std::pair<DamageComponent::DamageReportType, std::int64_t>>& samples();

    DamageMeterSandbox();

    /// The bars from top to bottom.
    std::vector<DamageMeterBar*> bars() const;

protected:
    void _ready() override;
};

#pragma once
// DamageMeterList: the level end dialog's bars of damage per source, largest
// first, each 0.35 s after the one above. It reads the level's global damage
// meter once, when it is ready.

#include <vector>

#include "engine/core/object.h"
#include "engine/widgets/box_container.h"
#include "gameplay/damage/damage_component.h"

class DamageMeterBar;

class DamageMeterList : public engine::BoxContainer {
    ENGINE_CLASS(DamageMeterList, engine::BoxContainer)

public:
    static constexpr double FIRST_DELAY = 0.35;
    static constexpr double DELAY_STEP = 0.35;

    DamageMeterList();

    /// The meter to read; unset means the running level's.
    engine::Handle<DamageComponent> damage_component;

    /// Replaces the bars with one per entry (largest first, as the meter sorts them).
    void build_bars(const std::vector<DamageComponent::DamageRegistryEntry>& registry, double total_damage);
    std::vector<DamageMeterBar*> get_bars() const;

protected:
    void _ready() override;
};

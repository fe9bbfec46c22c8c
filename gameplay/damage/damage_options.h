#pragma once
// What a hit is built from. Every field is optional: an absent one leaves the
// hit's default (and a null handle is the same as an absent source or target).

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "engine/math/vec2.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/damage/damage_number_props.h"

namespace engine {
class Node;
}

struct DamageOptions {
    std::optional<double> damage;
    std::optional<bool> preview;
    /// Present: the damage is rolled uniformly within ± this fraction.
    std::optional<double> damage_variance;
    engine::Handle<engine::Node> source;
    engine::Handle<engine::Node> target;
    std::optional<engine::Vec2> position;
    std::optional<engine::Vec2> direction;
    std::optional<bool> show_damage_number;
    std::optional<DamageNumberProps> damage_number_props;
    std::optional<Damage::DamageType> damage_type;
    std::optional<std::string> damage_sub_type;
    std::optional<Damage::DamageSchool> damage_school;
    std::optional<double> overkill_amount;
    std::optional<bool> multipliable;
    std::optional<DamageComponent::DamageReportType> report_as;
    engine::Handle<DamageComponent> damage_component;
    std::optional<engine::VariantMap> meta;
};

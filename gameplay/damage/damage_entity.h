#pragma once
// One hit, shared by reference: the target's hooks change its damage in
// place, the health component writes its overkill, and every listener sees
// the same record.

#include <memory>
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
struct DamageOptions;

class DamageEntity;
using DamageEntityRef = std::shared_ptr<DamageEntity>;

class DamageEntity {
public:
    DamageEntity() = default;
    /// Builds a hit; rolls the variance (from the level's generator) when the options carry one.
    explicit DamageEntity(const DamageOptions& options);
    static DamageEntityRef create(const DamageOptions& options);

    double damage = 0.0;
    engine::Handle<engine::Node> source;
    engine::Handle<engine::Node> target;
    engine::Vec2 position;
    engine::Vec2 direction;
    bool show_damage_number = true;
    bool multipliable = true;
    DamageNumberProps damage_number_props;
    Damage::DamageType damage_type = Damage::DamageType::DIRECT;
    Damage::DamageSchool damage_school = Damage::DamageSchool::PHYSICAL;
    double damage_variance = 0.0;
    double overkill_amount = 0.0;
    std::string damage_sub_type;
    bool preview = false;
    engine::VariantMap meta;
    DamageComponent::DamageReportType report_as = DamageComponent::DamageReportType::NONE;
    engine::Handle<DamageComponent> damage_component;

    /// A short readable form for log lines.
    std::string to_string() const;
};

/*
 * Files each hit under its report type in parallel arrays indexed by the enum's value.
 * apply_damage is the single writer; the getters and the sorted list read what it has summed. A
 * type outside the enum maps to -1, which drops the hit on writing and reads as zero, false or
 * UNKNOWN.
 */
#include "gameplay/damage/damage_component.h"

#include <algorithm>

#include "gameplay/damage/damage_entity.h"

ENGINE_REGISTER_CLASS(DamageComponent)

namespace {
int index_of(DamageComponent::DamageReportType t) {
    int i = static_cast<int>(t);
    return (i >= 0 && i < DamageComponent::REPORT_TYPE_COUNT) ? i : -1;
}
} // namespace

void DamageComponent::apply_damage(const DamageEntityRef& damage_entity) {
    if (!damage_entity || damage_entity->report_as == DamageReportType::NONE) return;
    int i = index_of(damage_entity->report_as);
    if (i < 0) return;
    // The hit's damage includes its overkill: with damage 30 and overkill 10, the plain sum and
    // the total grow by 20, the other sum by 30.
    double without_overkill = damage_entity->damage - damage_entity->overkill_amount;
    has_entry_[i] = true;
    damage_registry_[i] += without_overkill;
    damage_registry_with_overkill_[i] += damage_entity->damage;
    total_damage_ += without_overkill;
    // Emitted last, so listeners that read the meter find this hit already included.
    damage_reported.emit(damage_entity->report_as, damage_entity);
}

double DamageComponent::get_report_damage(DamageReportType report_type) const {
    int i = index_of(report_type);
    return i < 0 ? 0.0 : damage_registry_[i];
}

double DamageComponent::get_report_damage_with_overkill(DamageReportType report_type) const {
    int i = index_of(report_type);
    return i < 0 ? 0.0 : damage_registry_with_overkill_[i];
}

bool DamageComponent::has_report_entry(DamageReportType report_type) const {
    int i = index_of(report_type);
    return i >= 0 && has_entry_[i];
}

std::vector<DamageComponent::DamageRegistryEntry> DamageComponent::get_sorted_damage_registry() const {
    std::vector<DamageRegistryEntry> entries;
    for (int i = 0; i < REPORT_TYPE_COUNT; ++i)
        if (has_entry_[i]) entries.push_back({static_cast<DamageReportType>(i), damage_registry_[i]});
    // Stable, so types with equal damage keep their enum order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DamageRegistryEntry& a, const DamageRegistryEntry& b) { return a.damage > b.damage; });
    return entries;
}

std::string_view DamageComponent::report_type_name(DamageReportType report_type) {
    // Indexed by enum value, so the order must follow DamageReportType.
    static constexpr std::string_view names[REPORT_TYPE_COUNT] = {
        "NONE", "ARROW_TOWER", "LIGHTNING_TOWER", "BANK_TOWER", "GEM_CANNON", "POISON",
        "OVERKILL", "EXPLOSION", "BURN", "COMBUST", "LINKED"};
    int i = index_of(report_type);
    return i < 0 ? std::string_view("UNKNOWN") : names[i];
}

#pragma once
// A damage meter: sums the hits reported to it by report type, with and
// without overkill. One per tower, one for the gem stash, one per level.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

class DamageEntity;

class DamageComponent : public engine::Node {
    ENGINE_CLASS(DamageComponent, engine::Node)

public:
    enum class DamageReportType {
        NONE,
        ARROW_TOWER,
        LIGHTNING_TOWER,
        BANK_TOWER,
        GEM_CANNON,
        POISON,
        OVERKILL,
        EXPLOSION,
        BURN,
        COMBUST,
        LINKED,
    };
    static constexpr int REPORT_TYPE_COUNT = 11;

    struct DamageRegistryEntry {
        DamageReportType report_as = DamageReportType::NONE;
        double damage = 0.0;
    };

    using engine::Node::Node;

    /// Records one applied hit; hits reported as NONE are ignored.
    void apply_damage(const std::shared_ptr<DamageEntity>& damage_entity);
    /// Damage without overkill of `report_type`; 0 when it has none.
    double get_report_damage(DamageReportType report_type) const;
    /// Full damage (overkill included) of `report_type`; 0 when it has none.
    double get_report_damage_with_overkill(DamageReportType report_type) const;
    /// Whether `report_type` has recorded a hit yet.
    bool has_report_entry(DamageReportType report_type) const;
    double get_total_damage() const { return total_damage_; }
    /// One entry per report type that has recorded a hit, largest damage first.
    std::vector<DamageRegistryEntry> get_sorted_damage_registry() const;

    static std::string_view report_type_name(DamageReportType report_type);

    engine::Signal<DamageReportType, std::shared_ptr<DamageEntity>> damage_reported;

private:
    std::array<double, REPORT_TYPE_COUNT> damage_registry_{};
    std::array<double, REPORT_TYPE_COUNT> damage_registry_with_overkill_{};
    std::array<bool, REPORT_TYPE_COUNT> has_entry_{};
    double total_damage_ = 0.0;
};

#pragma once
// The property overrides that every enemy spawned from a wave entry sets on
// itself by name. Kept as an ordered list of (name, value) so the enemy side
// can apply them in the order written; the typed getters serve the readers
// that need one value (health, token drops, the twin boss's second half).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "levels/prop_value.h"

class EnemyWaveProps {
public:
    using Entry = std::pair<std::string, PropValue>;

    /// Whether `name` is a property that enemies know.
    static bool is_known_name(std::string_view name);

    /// Sets (or replaces) a property. An unknown name, or a value of the wrong
    /// kind, is refused with a warning; returns whether it was stored.
    /// Whole numbers are accepted where a real is expected.
    bool set(std::string_view name, const PropValue& value);
    bool has(std::string_view name) const;
    const PropValue* get(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    /// The props as a variant map in the order written, for setting them on
    /// the enemy by property name.
    engine::VariantMap to_variant_map() const;

    std::optional<std::int64_t> max_health() const;
    std::optional<double> health_multiplier() const;
    std::optional<double> endless_hp_adjustment() const;
    std::optional<std::int64_t> token_drops() const;
    bool hide_boss_health_bar() const;                 ///< false when absent
    double base_movement_velocity_multiplier() const;  ///< 1.0 when absent
    std::int64_t other_half_spawn_point_index() const; ///< -1 when absent

    /// Maximum health of an enemy spawned with these props, before the endless
    /// boss factor: `max_health` when set; otherwise int(base × m) with m the
    /// props' `health_multiplier` or else `wave_multiplier`, then
    /// int(× `endless_hp_adjustment`) where set. Not yet cut to a multiple of 5.
    std::int64_t raw_max_health(std::int64_t catalogue_base_health, double wave_multiplier) const;
    /// The full rule: raw_max_health, × `endless_boss_multiplier` truncated when
    /// given (endless bosses only), then cut down to a multiple of 5.
    std::int64_t compute_max_health(std::int64_t catalogue_base_health, double wave_multiplier,
                                    std::optional<double> endless_boss_multiplier = std::nullopt) const;

    bool operator==(const EnemyWaveProps&) const = default;

private:
    std::vector<Entry> entries_;
};

/*
 * Checks wave property overrides against a fixed table of names and kinds, stores them in written
 * order and derives an enemy's maximum health from them. Everything enters through set, which
 * settles the kind of each value, and the typed getters rely on that when they unpack it. The
 * health rule then builds on those getters in two stages: raw_max_health picks the base figure,
 * and compute_max_health applies the boss factor and the rounding.
 */
#include "levels/enemy_wave_props.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace {
enum class Kind { INTEGER, REAL, FLAG };

struct KnownProp {
    std::string_view name;
    Kind kind;
};

// Each kind here must match the type its getter unpacks; changing one without the other makes
// std::get throw.
constexpr std::array<KnownProp, 7> KNOWN = {{
    {"max_health", Kind::INTEGER},
    {"health_multiplier", Kind::REAL},
    {"endless_hp_adjustment", Kind::REAL},
    {"token_drops", Kind::INTEGER},
    {"hide_boss_health_bar", Kind::FLAG},
    {"base_movement_velocity_multiplier", Kind::REAL},
    {"other_half_spawn_point_index", Kind::INTEGER},
}};

const KnownProp* find_known(std::string_view name) {
    for (const auto& prop : KNOWN)
        if (prop.name == name) return &prop;
    return nullptr;
}

// Truncation toward zero as the health rule wants, without UB on huge values.
std::int64_t truncate(double value) {
    // NaN and both infinities give 0; only finite values are clamped.
    if (!std::isfinite(value)) return 0;
    // Lies below the int64 maximum of about 9.22e18, so the casts stay in range.
    constexpr double LIMIT = 9.0e18;
    if (value >= LIMIT) return static_cast<std::int64_t>(LIMIT);
    if (value <= -LIMIT) return -static_cast<std::int64_t>(LIMIT);
    return static_cast<std::int64_t>(value);
}
} // namespace

bool EnemyWaveProps::is_known_name(std::string_view name) { return find_known(name) != nullptr; }

bool EnemyWaveProps::set(std::string_view name, const PropValue& value) {
    const KnownProp* known = find_known(name);
    if (!known) {
        engine::log_warning("Unknown enemy wave prop '" + std::string(name) + "' ignored");
        return false;
    }
    PropValue stored = value;
    bool fits = false;
    switch (known->kind) {
    case Kind::INTEGER: fits = std::holds_alternative<std::int64_t>(value); break;
    case Kind::FLAG: fits = std::holds_alternative<bool>(value); break;
    case Kind::REAL:
        // Widened before storing, so an integer 2 is kept as 2.0 and the real getters find a
        // double. Integers and flags are never converted.
        if (auto i = std::get_if<std::int64_t>(&value)) stored = static_cast<double>(*i);
        fits = std::holds_alternative<double>(stored);
        break;
    }
    if (!fits) {
        engine::log_warning("Enemy wave prop '" + std::string(name) + "' has a value of the wrong kind: " +
                            prop_value_text(value));
        return false;
    }
    // A repeated name is overwritten where it stands, so it keeps its first position and names
    // stay unique.
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = stored;
            return true;
        }
    }
    entries_.emplace_back(std::string(name), stored);
    return true;
}

engine::VariantMap EnemyWaveProps::to_variant_map() const {
    engine::VariantMap map;
    for (const auto& [name, value] : entries_)
        std::visit([&, &n = name](auto v) { map.set(n, engine::Variant(v)); }, value);
    return map;
}

bool EnemyWaveProps::has(std::string_view name) const { return get(name) != nullptr; }

const PropValue* EnemyWaveProps::get(std::string_view name) const {
    for (const auto& entry : entries_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

std::optional<std::int64_t> EnemyWaveProps::max_health() const {
    const PropValue* v = get("max_health");
    // The unchecked std::get holds because set stores this name only with an integer.
    return v ? std::optional(std::get<std::int64_t>(*v)) : std::nullopt;
}

std::optional<double> EnemyWaveProps::health_multiplier() const {
    const PropValue* v = get("health_multiplier");
    return v ? std::optional(std::get<double>(*v)) : std::nullopt;
}

std::optional<double> EnemyWaveProps::endless_hp_adjustment() const {
    const PropValue* v = get("endless_hp_adjustment");
    return v ? std::optional(std::get<double>(*v)) : std::nullopt;
}

std::optional<std::int64_t> EnemyWaveProps::token_drops() const {
    const PropValue* v = get("token_drops");
    return v ? std::optional(std::get<std::int64_t>(*v)) : std::nullopt;
}

bool EnemyWaveProps::hide_boss_health_bar() const {
    const PropValue* v = get("hide_boss_health_bar");
    return v && std::get<bool>(*v);
}

double EnemyWaveProps::base_movement_velocity_multiplier() const {
    const PropValue* v = get("base_movement_velocity_multiplier");
    return v ? std::get<double>(*v) : 1.0;
}

std::int64_t EnemyWaveProps::other_half_spawn_point_index() const {
    const PropValue* v = get("other_half_spawn_point_index");
    return v ? std::get<std::int64_t>(*v) : -1;
}

std::int64_t EnemyWaveProps::raw_max_health(std::int64_t catalogue_base_health, double wave_multiplier) const {
    // A fixed value skips the multiplier and the endless adjustment alike.
    if (auto fixed = max_health()) return *fixed;
    double factor = health_multiplier().value_or(wave_multiplier);
    std::int64_t health = truncate(static_cast<double>(catalogue_base_health) * factor);
    // Truncates a second time, on the already whole result: base 100 with factor 1.25 gives 125,
    // and an adjustment of 0.5 gives 62.
    if (auto adjustment = endless_hp_adjustment()) health = truncate(static_cast<double>(health) * *adjustment);
    return health;
}

std::int64_t EnemyWaveProps::compute_max_health(std::int64_t catalogue_base_health, double wave_multiplier,
                                                std::optional<double> endless_boss_multiplier) const {
    std::int64_t health = raw_max_health(catalogue_base_health, wave_multiplier);
    // Also applies to a fixed max_health, since it works on whatever the raw stage returned: 62
    // with a boss factor of 1.5 gives 93.
    if (endless_boss_multiplier) health = truncate(static_cast<double>(health) * *endless_boss_multiplier);
    // Integer division drops the remainder, so 93 becomes 90 and anything from 1 to 4 becomes 0.
    return health / 5 * 5;
}

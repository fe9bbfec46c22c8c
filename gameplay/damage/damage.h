#pragma once
// Hits: the kinds of damage, the one entry point that applies a hit, and the
// arithmetic every source shares (ranges, variance, crit levels). Used only
// through its class-wide operations.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Object;
}
class DamageEntity;
class HealthComponent;

class Damage {
public:
    enum class DamageType { DIRECT, EXPLOSION, BURNING, LINKED, OVERKILL, CORE, POISON, INDIRECT, LIGHTNING_TAIL };
    enum class DamageSchool { LIGHTNING, FIRE, PHYSICAL, COLD };

    static constexpr double BASE_CRIT_DAMAGE_MULTIPLIER = 1.5;

    Damage() = delete;

    /// Applies one hit to its target's health; nothing when the target is gone or has no health.
    static void apply_damage(const std::shared_ptr<DamageEntity>& damage_entity);
    static void apply_damage_to_health_component(HealthComponent& health_component,
                                                 const std::shared_ptr<DamageEntity>& damage_entity);
    /// The object's health component, following node owners; null when it has none.
    static HealthComponent* get_health_component(engine::Object* body);

    /// Low and high end of a roll around a whole damage (a fraction is cut first), halves away from zero.
    static std::array<int, 2> damage_range(double damage, double variance);
    /// The range as "low-high".
    static std::string damage_range_string(double damage, double variance);
    /// A uniform real in [damage × (1 − variance), damage × (1 + variance)] from the level's generator.
    static double varianced_damage(double damage, double variance);
    /// 0 for no crit; each further level needs one more success at the same chance.
    static int roll_crit_level(double crit_chance, int additional_multicrit_limit = 0, int crit_level = 0);
    static double calculate_crit_damage(double damage, int crit_level);

    static std::string_view damage_type_name(DamageType type);
};

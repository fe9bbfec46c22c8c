/*
 * Turns a set of optional options into one hit record. The constructor settles the damage first,
 * then copies the fields that are present and finally picks the meter. create wraps the result in
 * the shared pointer that Damage and DamageComponent take.
 */
#include "gameplay/damage/damage_entity.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/mixin_cast.h"
#include "engine/scene/node.h"
#include "gameplay/damage/damage_dealer.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/level/level_interface.h"

DamageEntity::DamageEntity(const DamageOptions& o) {
    damage = o.damage.value_or(0.0);
    preview = o.preview.value_or(false);
    if (o.damage_variance) {
        damage_variance = *o.damage_variance;
        double low = damage * (1.0 - damage_variance);
        double high = damage * (1.0 + damage_variance);
        // Reads the target from the options because the member is not assigned until later. Damage
        // 20 with variance 0.1 spans 18 to 22, and a draw of 0.75 gives 21.
        damage = low + (high - low) * static_cast<double>(LevelInterface::rng_of(o.target.get()).randf());
    }
    // A hit is never below 1 when built; hooks may lower it later.
    damage = std::max(1.0, damage);

    source = o.source;
    target = o.target;
    if (o.position) position = *o.position;
    if (o.direction) direction = *o.direction;
    if (o.show_damage_number) show_damage_number = *o.show_damage_number;
    if (o.damage_number_props) damage_number_props = *o.damage_number_props;
    if (o.damage_type) damage_type = *o.damage_type;
    if (o.damage_sub_type) damage_sub_type = *o.damage_sub_type;
    if (o.damage_school) damage_school = *o.damage_school;
    if (o.overkill_amount) overkill_amount = *o.overkill_amount;
    if (o.multipliable) multipliable = *o.multipliable;
    if (o.report_as) report_as = *o.report_as;
    damage_component = o.damage_component;

    // Without a meter of its own, a hit counts on its source's meter.
    if (!damage_component) {
        if (auto* dealer = engine::mixin_cast<DamageDealer>(source.get())) damage_component = dealer->get_damage_component();
    }
    if (o.meta) meta = *o.meta;
}

DamageEntityRef DamageEntity::create(const DamageOptions& options) { return std::make_shared<DamageEntity>(options); }

std::string DamageEntity::to_string() const {
    char buf[160];
    // The type name is a string_view, which need not end in the zero byte that %s relies on, hence
    // the std::string copy.
    std::snprintf(buf, sizeof buf, "DamageEntity(damage=%.2f, type=%s, overkill=%.2f, preview=%s)", damage,
                  std::string(Damage::damage_type_name(damage_type)).c_str(), overkill_amount, preview ? "true" : "false");
    return buf;
}

/*
 * Gives the enchant kinds their shared tools: level scaling, text variables, the gem cannon
 * connection, a stats refresh and a bonus hit. The instance helpers reach the level through the
 * tower handle and quietly do nothing once the tower is gone. A kind therefore has to have its
 * tower set before it calls them.
 */
#include "gameplay/enchant/enchant.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "entities/enemy/enemy.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"

ENGINE_REGISTER_CLASS(Enchant)

Enchant::Enchant() : engine::Node("Enchant") {}
Enchant::Enchant(const char* name) : engine::Node(name) {}

// Level 1 returns the value itself, since the exponent is 0. Level 3 with value 10 and scaling
// 1.25 gives 10 × 1.5625 = 15.625.
double Enchant::level_multiply(int for_level, double value, double level_scaling) {
    return value * std::pow(level_scaling, double(for_level - 1));
}

std::vector<std::pair<std::string, std::string>> Enchant::get_text_variables(const EnchantFormatData& data) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(data.size());
    for (const auto& [key, value] : data) {
        StringUtils::ValueVariable v = StringUtils::formatted_value_variable(key, value);
        out.emplace_back(std::move(v.variable_name), "[highlight]" + v.value + "[/highlight]");
    }
    return out;
}

void Enchant::apply_enchant_effect(engine::Object* target) { effect_applied.emit(target); }

Tower* Enchant::get_tower() const { return tower.get(); }

// The stash is looked up once, at the time of the call, so the tower must already be inside its
// level. A missing stash is logged and leaves the enchant without cannon hits, while a preview
// returns silently.
void Enchant::connect_cannon_hits(CannonHit on_hit) {
    Tower* t = tower.get();
    if (!t || t->preview) return;
    LevelWorld* world = LevelWorld::of(t);
    GemStash* stash = world ? GemStash::of(*world) : nullptr;
    if (!stash) {
        engine::log_warning("Enchant: the level has no gem wallet; this bank tower's enchant has no cannon effect");
        return;
    }
    stash->gun_mode_shot_hit.connect(
        [hit = std::move(on_hit)](Enemy* const& enemy, const std::shared_ptr<DamageEntity>& damage) { hit(enemy, damage); },
        this);
}

void Enchant::refresh_tower_stats() {
    Tower* t = tower.get();
    if (!t) return;
    if (LevelInterface* level = t->get_level()) level->update_stats(*t, false);
}

// Builds a separate damage entity and leaves `hit` untouched: a hit of 40 with factor 0.5 adds 20.
// Each call that passes the checks takes one number from the level's generator to choose the side.
// The damage may finish the enemy, so callers must check it again before using it.
void Enchant::apply_bonus_hit(Enemy& enemy, const DamageEntity& hit, double factor,
                              std::optional<Damage::DamageSchool> school, engine::Color color) {
    Tower* t = tower.get();
    if (!t || enemy.is_queued_for_deletion()) return;
    const float side = LevelInterface::rng_of(t).randf() < 0.5f ? 1.0f : -1.0f;
    DamageNumberProps props;
    props.global_position = enemy.get_global_position();
    props.modulate = color;
    DamageOptions o;
    o.damage = hit.damage * factor;
    o.damage_school = school;
    o.damage_type = Damage::DamageType::INDIRECT;
    o.target = engine::Handle<engine::Node>(&enemy);
    o.source = engine::Handle<engine::Node>(t);
    // π/4 is 45 degrees, so the bonus leaves at +45 or −45 from the original direction.
    o.direction = hit.direction.rotated(side * float(std::numbers::pi / 4.0));
    o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
    o.damage_component = t->damage_component;
    o.damage_number_props = props;
    Damage::apply_damage(DamageEntity::create(o));
}

/*
 * Passes the surplus damage of a hit on to the closest other enemy, scaled by upgrade values. One
 * call makes one link: it checks the hit, finds the next enemy, deals the damage, then plays the
 * sound and shows the strike. The damage call can lead back into this method through the level, so
 * the code after it looks the enemies and the level up again through handles.
 */
#include "gameplay/level/overkill_chain.h"

#include "effects/lightning_strike.h"
#include "engine/core/object.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/enemy_target/enemy_target.h"
#include "gameplay/level/level_world.h"
#include "ui/project_colors.h"
#include "utilities/upgrade_values.h"

double OverkillChain::get_base_jump_range() { return LightningTower::get_base_jump_range(); }

bool OverkillChain::is_enabled() { return upgrade_values().is_bought(UpgradeId::LIGHTNING_TOWER_OVERKILL_DAMAGE); }

void OverkillChain::apply_overkill_damage(LevelWorld& world, engine::Node& level, const std::shared_ptr<DamageEntity>& hit,
                                          double retarget_chance, const std::function<double()>& roll) {
    if (!hit) return;
    // A hit of another type goes on without a draw. For overkill hits a chance of 0 ends the chain
    // before roll is called, so no random number is used up; with 0.25, a roll of 0.1 continues
    // and 0.25 stops.
    if (hit->damage_type == Damage::DamageType::OVERKILL) {
        if (retarget_chance <= 0.0) return;
        if (!(roll() < retarget_chance)) return;
    }
    auto* victim = engine::object_cast<Enemy>(hit->target.get());
    if (!victim) return;
    if (!(hit->overkill_amount > 0.0)) return;
    const engine::ObjectId victim_id = victim->get_instance_id();
    const engine::Vec2 from = victim->get_global_position();
    // Only the present victim is skipped, so this list does not keep a chain from returning to an
    // earlier one.
    const engine::ObjectId skip[] = {victim_id};
    Enemy* next = EnemyTarget::find_closest_enemy(world.collision(), from, float(get_base_jump_range()), skip);
    if (!next) return;
    const UpgradeValues& up = upgrade_values();
    // With 40 spare damage and upgrade values of 0.5 and 0.25, the next hit carries 40 x 0.75 =
    // 30.
    const double damage = hit->overkill_amount * (up.get_value(UpgradeId::LIGHTNING_TOWER_OVERKILL_DAMAGE) +
                                                  up.get_value(UpgradeId::LIGHTNING_TOWER_OVERKILL_DAMAGE_EXTRA));
    engine::Handle<Enemy> next_handle(next);
    engine::Handle<Enemy> victim_handle(victim);
    engine::Handle<engine::Node> level_handle(&level);
    const engine::Vec2 to = next->get_global_position();

    DamageOptions options;
    options.target = engine::Handle<engine::Node>(next);
    options.damage = damage;
    options.source = hit->source;
    options.multipliable = false;
    options.direction = (to - from).normalized();
    // This type makes the next link subject to the retarget draw above.
    options.damage_type = Damage::DamageType::OVERKILL;
    DamageNumberProps number;
    number.global_position = to;
    number.modulate = ProjectColors::KEYWORD_OVERKILL;
    options.damage_number_props = number;
    options.report_as = DamageComponent::DamageReportType::OVERKILL;
    options.damage_component = hit->damage_component;
    // The next link runs inside this call, before this one's sound and strike.
    Damage::apply_damage(DamageEntity::create(options));

    CombatSound::play(Audio::sfx::LIGHTNING, to, 0.7f, 1.1f, -7.5f);
    engine::Node* lvl = level_handle.get();
    Enemy* a = victim_handle.get();
    Enemy* b = next_handle.get();
    if (!lvl || !a || !b) return;
    if (strike_shower) {
        strike_shower(*lvl, *a, *b);
        return;
    }
    // From the level's bounded pool; none free: no strike this time.
    if (LightningStrike* strike = LightningStrike::acquire(*lvl)) {
        strike->targets = {engine::Handle<engine::Node2D>(a), engine::Handle<engine::Node2D>(b)};
        strike->run();
    }
}

/*
 * Resolves one lightning discharge in a single synchronous call. _ready() stores the start point
 * and the extra jump chance, so the node has to be ready before shoot_at() runs. shoot_at() then
 * rolls damage once, sends each hit through damage_enemy(), and passes the finished chain to
 * spread_status() and the roll to charge_tower() before it shows the bolt. Damage, statuses and
 * signals can remove enemies, the tower or the bullet itself, so all of them are held by handles
 * that are tested again after such calls.
 */
#include "entities/tower/lightning_tower/lightning_tower_bullet.h"

#include <algorithm>
#include <cmath>

#include "effects/lightning_strike.h"
#include "engine/render/canvas.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "ui/project_colors.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LightningTowerBullet)

using engine::Vec2;
using U = UpgradeId;

namespace {
/// What the bolt follows for an enemy: its sprite, or the enemy itself.
engine::Handle<engine::Node2D> bolt_target(Enemy& enemy) {
    return engine::Handle<engine::Node2D>(enemy.sprite ? enemy.sprite : static_cast<engine::Node2D*>(&enemy));
}
} // namespace

void LightningTowerBullet::bind_properties(engine::ClassBuilder<LightningTowerBullet>& b) {
    // Read-only by name: the setter stores nothing and returns false, the getter gives the id.
    b.property(
        "shooter_node", [](LightningTowerBullet&, const engine::Variant&) { return false; },
        [](const LightningTowerBullet& bullet) { return bullet.shooter_node.id(); });
}

LightningTowerBullet::LightningTowerBullet() : engine::Node2D("LightningTowerBullet") {}

void LightningTowerBullet::_ready() {
    ZIndex::set_layer(*this, ZIndex::BULLET);
    const UpgradeValues& up = upgrade_values();
    extra_jump_chance =
        up.get_value(U::LIGHTNING_TOWER_CHANCE_TO_JUMP_AGAIN) + up.get_value(U::LIGHTNING_TOWER_CHANCE_TO_JUMP_AGAIN_EXTRA);
    const LightningTower* tower = shooter_node.get();
    // Copied once, so the bolt and the circle keep this origin even if the tower goes later.
    start_position_ = tower ? tower->get_global_position() : get_global_position();
    // Once per discharge, at the tower.
    CombatSound::play(Audio::sfx::LIGHTNING, start_position_, 0.7f, 1.1f, -7.5f);
    queue_redraw();
}

void LightningTowerBullet::shoot_at(Enemy& enemy) {
    // A bullet fires once; a second call does nothing, even while the node still waits to be
    // removed.
    if (fired_) return;
    fired_ = true;
    engine::Handle<LightningTowerBullet> self(this);
    LightningTower* tower = shooter_node.get();
    if (!tower) {
        queue_free();
        return;
    }
    engine::Handle<LightningTower> shooter(tower);
    // Read once before the first hit, so a bonus gained during the chain adds no jumps to it.
    int jumps = tower->get_lightning_jumps();
    int jump_index = 0;
    free_jumps_ = 0;
    targets = {engine::Handle<Enemy>(&enemy)};
    // Holds ids and not pointers, so an entry stays usable after its enemy is gone. No enemy is
    // hit twice in one chain, also after the search wraps round.
    std::set<engine::ObjectId> hit_set = {enemy.get_instance_id()};

    // However the chain ends, the discharge goes with this step.
    auto finished = [&self] {
        if (LightningTowerBullet* b = self.get()) b->queue_free();
    };
    // One roll serves every hit, so the crit level is the same along the chain and only the
    // falloff changes the damage.
    const DamageRoll roll = tower->get_damage(&enemy);
    damage_enemy(roll, enemy, 0);
    if (!self || !shooter) return finished();

    LevelInterface* level = LevelInterface::of(this);
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    LightningStrike* bolt = level_node ? LightningStrike::acquire(*level_node) : nullptr;
    lightning_strike = engine::Handle<LightningStrike>(bolt);

    const double jump_range = shooter->get_lightning_jump_range();
    // Compared with squared distances, which spares a square root per candidate: a range of 100
    // becomes 10000.
    const double range_squared = jump_range * jump_range;
    const std::vector<Enemy*> in_spawn_order =
        level ? level->get_alive_enemies_sorted_by_spawn_index() : std::vector<Enemy*>{};
    // Handles, because an earlier hit may remove an enemy that is still listed. The list is taken
    // once, so enemies spawned during the chain are not reached.
    std::vector<engine::Handle<Enemy>> order(in_spawn_order.begin(), in_spawn_order.end());
    size_t p = 0;
    if (auto it = std::find_if(order.begin(), order.end(), [&](const auto& h) { return h.refers_to(&enemy); });
        it != order.end())
        p = size_t(it - order.begin());

    engine::Rng& rng = LevelInterface::rng_of(this);
    Vec2 last_position = enemy.get_global_position();
    while (jumps > 0 && !order.empty()) {
        --jumps;
        ++jump_index;
        // From the enemy hit last, on in spawn order (wrapping round): the first one in reach not hit yet.
        Enemy* next = nullptr;
        // Visits each entry once, ending with the one it started from. With A, B, C, D and C hit
        // last, it tries D, A, B and then C, which is already in hit_set.
        for (size_t tries = 0; tries < order.size(); ++tries) {
            p = (p + 1) % order.size();
            Enemy* candidate = order[p].get();
            if (!candidate || hit_set.count(candidate->get_instance_id())) continue;
            // Measured from where the last enemy stood when it was hit, not from the tower, so a
            // chain can lead far beyond the tower's own range.
            if (double((candidate->get_global_position() - last_position).length_squared()) > range_squared) continue;
            next = candidate;
            break;
        }
        // With no enemy in reach the chain ends and the jumps left over are lost.
        if (!next) break;
        targets.emplace_back(next);
        hit_set.insert(next->get_instance_id());
        last_position = next->get_global_position();
        damage_enemy(roll, *next, jump_index);
        if (!self || !shooter) return finished();
        // A free jump gives back the one just spent. The cap of 10 bounds the loop even at a
        // chance of 1: 3 jumps can become 13 at most.
        if (extra_jump_chance > 0.0 && double(rng.randf()) <= extra_jump_chance && free_jumps_ < MAX_FREE_JUMPS) {
            ++free_jumps_;
            ++jumps;
        }
    }

    // Runs after the last hit, so statuses that the hits put on the first enemy can be spread too.
    spread_status(targets);
    if (!self || !shooter) return finished();
    charge_tower(roll);
    // With the bullet gone there is nothing left to free, so finished() is not needed.
    if (!self) return;

    // The bolt runs last, when the chain is complete. Enemies that no longer exist are skipped, so
    // it may show fewer points than there were hits.
    if (LightningStrike* b = lightning_strike.get()) {
        b->start_position = start_position_;
        b->targets.clear();
        for (const engine::Handle<Enemy>& h : targets)
            if (Enemy* e = h.get()) b->targets.push_back(bolt_target(*e));
        b->duration = BOLT_SECONDS;
        b->run();
    }
    finished();
}

void LightningTowerBullet::damage_enemy(const DamageRoll& roll, Enemy& enemy, int jump_index) {
    LightningTower* tower = shooter_node.get();
    if (!tower) return;
    engine::Handle<LightningTower> shooter(tower);
    engine::Handle<Enemy> target(&enemy);
    // Kept before the damage, because the number, the direction and the sound need the place even
    // if the enemy is gone.
    const Vec2 at = enemy.get_global_position();
    // Index 0 leaves the roll unchanged. With a roll of 20 and a multiplier of 0.7 the hits deal
    // 20, 14 and 9.8.
    const double damage = roll.damage * std::pow(tower->get_lightning_jump_damage_multiplier(), jump_index);

    DamageNumberProps props;
    props.global_position = at;
    props.crit_level = roll.crit_level;
    // Index 4 waits 0.1 s; from index 10 on the delay stays at 0.25 s.
    props.delay = std::min(DAMAGE_NUMBER_DELAY_PER_JUMP * jump_index, MAX_DAMAGE_NUMBER_DELAY);
    auto entity = DamageEntity::create({.damage = damage,
                                        .source = engine::Handle<engine::Node>(tower),
                                        .target = engine::Handle<engine::Node>(&enemy),
                                        .direction = (at - tower->get_global_position()).normalized(),
                                        .damage_number_props = props,
                                        .damage_type = Damage::DamageType::LIGHTNING_TAIL,
                                        .damage_school = Damage::DamageSchool::LIGHTNING,
                                        .report_as = DamageComponent::DamageReportType::LIGHTNING_TOWER,
                                        .damage_component = tower->damage_component,
                                        .meta = engine::VariantMap{{"lightning_jump", jump_index}}});
    Damage::apply_damage(entity);
    // If the damage removed the tower or the enemy, the shock, the sound and the hit signal are
    // all left out.
    if (!shooter || !target) return;

    if (jump_index == 0 && upgrade_values().is_bought(U::LIGHTNING_TOWER_APPLY_SHOCK)) {
        StatusOptions shock;
        shock.status_type = Status::Type::ENEMY_SHOCK;
        shock.source = engine::Handle<engine::Node>(shooter.get());
        shock.target = engine::Handle<engine::Node>(target.get());
        Status::apply_status(StatusEntity::create(shock));
        if (!shooter || !target) return;
    }
    // At the hit itself, not at the discharge's place at the level's origin.
    CombatSound::play(Audio::sfx::DAMAGE, at, 0.6f, 0.8f, -10.0f);
    shooter->hit_enemy.emit(target.get(), entity, nullptr);
}

void LightningTowerBullet::spread_status(const std::vector<engine::Handle<Enemy>>& chain) {
    const UpgradeValues& up = upgrade_values();
    if (!up.is_bought(U::LIGHTNING_TOWER_SPREAD_STATUS) || chain.empty()) return;
    // The same upgrade is both the switch and the chance of each enemy.
    const double chance = up.get_value(U::LIGHTNING_TOWER_SPREAD_STATUS);
    Enemy* first = chain.front().get();
    if (!first || !first->status_component) return;
    // A local list of shared pointers, so statuses that change while copies are applied can't
    // disturb the loops below.
    const std::vector<std::shared_ptr<StatusEntity>> statuses = first->status_component->get_active_statuses();
    if (statuses.empty()) return;
    const engine::Handle<Enemy> first_handle(first);
    engine::Rng& rng = LevelInterface::rng_of(this);
    // Starts at 1, since entry 0 is the source of the statuses.
    for (size_t i = 1; i < chain.size(); ++i) {
        Enemy* enemy = chain[i].get();
        if (!enemy) continue;
        engine::Handle<Enemy> target(enemy);
        // Comes before the roll, so an enemy that gets no copy flashes too.
        enemy->hit_flash();
        if (double(rng.randf()) > chance) continue;
        if (enemy->type == Enemies::Types::CENTIPEDE_BOSS) continue;
        bool copied = false;
        for (const std::shared_ptr<StatusEntity>& status : statuses) {
            if (status->effect_value == 0.0 || status->status_type == Status::Type::ENEMY_FAST) continue;
            auto copy = status->duplicate();
            copy->target = engine::Handle<engine::Node>(target.get());
            copy->source = engine::Handle<engine::Node>(shooter_node.get());
            // Poison and burn arrive at a quarter of their strength: 8 becomes 2.
            if (copy->status_type == Status::Type::ENEMY_POISONED || copy->status_type == Status::Type::ENEMY_BURNING)
                copy->effect_value *= 0.25;
            // A slow arrives at half strength, 0.5 as 0.25, and a duration of 0 is replaced by 0.5
            // s.
            if (copy->status_type == Status::Type::ENEMY_SLOW) {
                copy->effect_value *= 0.5;
                if (copy->duration == 0.0) copy->duration = 0.5;
            }
            Status::apply_status(copy);
            copied = true;
            // Applying a copy may remove the enemy, and then the remaining statuses have no
            // target.
            if (!target) break;
        }
        // The second bolt, from the first enemy to this one, appears only when a status was really
        // passed on.
        if (!copied) continue;
        LevelInterface* level = LevelInterface::of(this);
        engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
        LightningStrike* bolt = level_node ? LightningStrike::acquire(*level_node) : nullptr;
        if (!bolt) continue;
        bolt->duration = BOLT_SECONDS;
        bolt->targets.clear();
        if (Enemy* from = first_handle.get()) bolt->targets.push_back(bolt_target(*from));
        if (Enemy* to = target.get()) bolt->targets.push_back(bolt_target(*to));
        bolt->line_color = ProjectColors::KEYWORD_ACCELERATED;
        bolt->run();
    }
}

void LightningTowerBullet::charge_tower(const DamageRoll& roll) {
    const UpgradeValues& up = upgrade_values();
    if (!up.is_bought(U::LIGHTNING_TOWER_CRIT_CHARGE) || roll.crit_level <= 0) return;
    if (LightningTower* tower = shooter_node.get()) tower->charge(up.get_value(U::LIGHTNING_TOWER_CRIT_CHARGE));
}

void LightningTowerBullet::_draw(engine::Canvas& canvas) {
    // The start is a world point while the canvas draws in local coordinates, hence the
    // conversion.
    canvas.draw_circle(to_local(start_position_), START_CIRCLE_RADIUS, ProjectColors::HIGHLIGHTED_FOREGROUND);
}

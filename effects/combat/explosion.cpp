/*
 * Resolves an area hit in one call, then animates a ring that plays no part in the damage.
 * explode_at adds the ring to the level, queries the circle once, charges towers and damages
 * enemies from that one result, and finally rolls for a pool and for fireballs. The pool and
 * fireball rolls draw from the world's rng, and charge times are stored in the world, so both
 * belong to one level. The fallback fireball thrower and the hit signal are static and shared by
 * all worlds.
 */
#include "effects/combat/explosion.h"

#include <algorithm>

#include "engine/core/mixin_cast.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/damage/tower_interface.h"
#include "utilities/upgrade_values.h"
#include "gameplay/level/level_interface.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/collision_check.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Explosion)

namespace {
// A function-local static is built on first use, so a thrower can be installed from another file's
// static initialiser whatever the initialisation order.
Explosion::FireballThrower& fireball_thrower() {
    static Explosion::FireballThrower thrower;
    return thrower;
}

double game_ms() {
    engine::SceneTree* tree = engine::SceneTree::current();
    return tree ? tree->get_game_time() * 1000.0 : 0.0;
}
} // namespace

Explosion::Explosion() : engine::Node2D("Explosion") {}

std::vector<ExplosionHit> Explosion::explode_at(LevelWorld& world, engine::Vec2 pos, const ExplosionEntity& explosion) {
    LevelInterface& level = world.level();
    // Without a level node only the visual is skipped; the hits and rolls below still happen.
    if (engine::Node2D* level_node = level.get_level_node()) {
        auto visual = std::make_unique<Explosion>();
        visual->radius = explosion.visual_radius;
        // The position is set before add_child because _enter_tree plays the sound at the node's
        // global position.
        visual->set_position(level.to_level_local(pos));
        level_node->add_child(std::move(visual));
    }

    // Crowded blasts hit the nearest MAX_RESULTS.
    auto results = world.collision().circle(pos, float(explosion.base_radius), {"Enemy", "Tower"}, {}, MAX_RESULTS,
                                             CollisionCheck::QueryOrder::NEAREST_FIRST);
    const UpgradeValues& upgrades = upgrade_values();
    // The two upgrades add up before they multiply: base damage 100 with 0.2 and 0.3 gives 150,
    // not 156.
    const double damage =
        explosion.base_damage *
        (1.0 + upgrades.get_value(UpgradeId::EXPLOSIVE_DAMAGE) + upgrades.get_value(UpgradeId::EXPLOSIVE_DAMAGE_2));
    const engine::Color modulate = ColorUtils::lightened(ProjectColors::EXPLOSIVE_STATUS, 0.15);

    std::vector<ExplosionHit> hits;
    for (const CollisionCheck::Hit& result : results) {
        engine::Object* owner = engine::object_from_id(result.owner);
        if (auto* tower = engine::mixin_cast<TowerInterface>(owner)) {
            handle_tower_hit(world, *tower, result.owner);
            continue;
        }
        auto* enemy = engine::object_cast<Enemy>(owner);
        if (!enemy) continue;
        // Exclusion goes by object id and reaches enemies only, since towers have already been
        // dealt with above.
        if (std::find(explosion.excluded_enemies.begin(), explosion.excluded_enemies.end(), result.owner) !=
            explosion.excluded_enemies.end())
            continue;
        engine::Vec2 at = enemy->get_global_position();
        DamageNumberProps props;
        props.global_position = at;
        props.modulate = modulate;
        auto hit = DamageEntity::create({.damage = damage,
                                         .damage_variance = explosion.damage_variance,
                                         .source = explosion.source,
                                         .target = engine::Handle<engine::Node>(enemy),
                                         .direction = (at - pos).normalized(),
                                         .damage_number_props = props,
                                         .damage_type = Damage::DamageType::EXPLOSION,
                                         .damage_sub_type = std::string(explosion_type_name(explosion.type)),
                                         .multipliable = explosion.damage_multipliable,
                                         .report_as = DamageComponent::DamageReportType::EXPLOSION});
        engine::Handle<engine::Node> target(enemy);
        // Listeners run before the damage is applied, and they share the entity that apply_damage
        // takes afterwards.
        static_signals.hit.emit(target, hit, explosion);
        hits.push_back({target, hit});
        Damage::apply_damage(hit);
    }
    // Both rolls happen once per blast, not per enemy, and also when nothing was hit. The fireball
    // gets the upgraded damage as computed above, not the damage of any single hit.
    roll_for_pool(world, pos);
    if (explosion.can_spawn_fireball) roll_for_fireball(world, damage, pos, explosion.fireball_direction);
    return hits;
}

void Explosion::handle_tower_hit(LevelWorld& world, TowerInterface& tower, engine::ObjectId tower_id) {
    const double now = game_ms();
    auto& times = world.charge_times();
    auto it = times.find(tower_id);
    // A tower with no entry passes at once. After a charge at 1000 ms, a blast at 1249 ms is
    // refused and one at 1250 ms charges again.
    if (it != times.end() && now - it->second < EXPLOSION_CHARGE_COOLDOWN_MS) return;
    const UpgradeValues& upgrades = upgrade_values();
    if (!upgrades.is_bought(UpgradeId::EXPLOSION_TOWER_CHARGE)) return;
    // The time is written only after the upgrade check, so blasts before the purchase start no
    // cooldown.
    times[tower_id] = now;
    tower.charge(upgrades.get_value(UpgradeId::EXPLOSION_TOWER_CHARGE) +
                     upgrades.get_value(UpgradeId::EXPLOSION_TOWER_CHARGE_EXTRA),
                 false);
}

double Explosion::get_last_charge_time(const LevelWorld& world, engine::ObjectId tower_id) {
    const auto& times = world.charge_times();
    auto it = times.find(tower_id);
    return it == times.end() ? 0.0 : it->second;
}

void Explosion::roll_for_pool(LevelWorld& world, engine::Vec2 pos) {
    const UpgradeValues& upgrades = upgrade_values();
    // Returns before drawing, so without the upgrade this roll takes no number from the world's
    // rng.
    if (!upgrades.is_bought(UpgradeId::EXPLOSION_CHANCE_TO_CREATE_POOL)) return;
    if (static_cast<double>(world.rng().randf()) < upgrades.get_value(UpgradeId::EXPLOSION_CHANCE_TO_CREATE_POOL))
        create_slow_zone(world, pos);
}

void Explosion::create_slow_zone(LevelWorld& world, engine::Vec2 world_position) {
    engine::SceneTree* tree = engine::SceneTree::current();
    if (!tree) return;
    // The level may be gone by the flush: the hook is read then, through a handle.
    tree->call_deferred([handle = engine::Handle<LevelWorld>(&world), world_position] {
        LevelWorld* w = handle.get();
        // The hook is optional: a world without one simply gets no zone.
        if (w && w->slow_zone_maker()) w->slow_zone_maker()(world_position);
    });
}

void Explosion::roll_for_fireball(LevelWorld& world, double damage, engine::Vec2 pos, engine::Vec2 direction) {
    const UpgradeValues& upgrades = upgrade_values();
    // The chances add up, so 0.10 and 0.05 make 0.15. There is no purchase check here, and a
    // number is drawn whatever the chance is.
    const double chance = upgrades.get_value(UpgradeId::EXPLOSION_FIREBALL) + upgrades.get_value(UpgradeId::EXPLOSION_FIREBALL_CHANCE);
    if (static_cast<double>(world.rng().randf()) < chance) spawn_fireball(world, damage, pos, direction);
}

void Explosion::spawn_fireball(LevelWorld& world, double explosion_damage, engine::Vec2 pos, engine::Vec2 direction) {
    const UpgradeValues& upgrades = upgrade_values();
    int count = 1;
    // This second draw is made only after the first roll has passed.
    if (static_cast<double>(world.rng().randf()) < upgrades.get_value(UpgradeId::EXPLOSION_FIREBALL_DOUBLE_CHANCE))
        count = 2;
    // Both amounts are shares of the explosion's damage: 200 with a share of 0.1 gives 20.
    const double burn = explosion_damage * upgrades.get_data_value(UpgradeId::EXPLOSION_FIREBALL, "burn_damage", 0.1);
    const double blast = explosion_damage * upgrades.get_data_value(UpgradeId::EXPLOSION_FIREBALL, "explosion_damage", 0.1);
    engine::Vec2 start = world.level().to_level_local(pos);
    for (int i = 0; i < count; ++i) {
        // The second ball flies the opposite way. From (0, 0) with direction (1, 0) the targets
        // are (500, 0) and (-500, 0); the direction is not normalized here, so its length scales
        // the distance.
        engine::Vec2 target = start + direction * (i == 0 ? FIREBALL_DISTANCE : -FIREBALL_DISTANCE);
        // The world's own spawner wins over the shared thrower; with neither set, nothing is
        // thrown.
        if (world.fireball_spawner()) world.fireball_spawner()(start, target, burn, blast);
        else if (fireball_thrower()) fireball_thrower()(world, start, target, burn, blast);
    }
}

// Handing back the old thrower lets a caller restore it later.
Explosion::FireballThrower Explosion::set_fireball_spawner(FireballThrower thrower) {
    FireballThrower previous = std::move(fireball_thrower());
    fireball_thrower() = std::move(thrower);
    return previous;
}

void Explosion::_enter_tree() {
    ZIndex::set_layer(*this, ZIndex::BULLET, 1);
    CombatSound::play(Audio::sfx::EXPLOSION, get_global_position(), 0.95f, 1.05f, 5.0f);
    set_process(true);
}

void Explosion::_process(double delta) {
    // Progress is a fraction of the duration: at 0.35 s, a frame of 0.07 s adds 0.2. The clamp
    // stops a long frame from pushing the fade in _draw below zero alpha.
    time = std::clamp(time + delta / duration, 0.0, 1.0);
    queue_redraw();
    if (time >= 1.0) queue_free();
}

void Explosion::_draw(engine::Canvas& canvas) {
    // A ring that opens to the blast radius and fades.
    const float t = float(time);
    engine::Color c = ColorUtils::lightened(ProjectColors::EXPLOSIVE_STATUS, 0.3);
    c.a = 1.0f - t;
    // The ring starts at 40% of the radius: for radius 100 it is 40 wide from the centre at t = 0,
    // 70 at t = 0.5 and 100 at t = 1.
    canvas.draw_circle({0, 0}, float(radius) * (0.4f + 0.6f * t), c.with_alpha(0.35f * (1.0f - t)));
    canvas.draw_circle_outline({0, 0}, float(radius) * (0.4f + 0.6f * t), c, 4.0f);
}

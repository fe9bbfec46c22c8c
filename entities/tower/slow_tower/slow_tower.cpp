/*
 * Slows every enemy in range with a pulse instead of firing a bullet. shoot() runs a first pass
 * whose slows land later the further out an enemy stands, then starts detached tasks for the
 * recoil and two later passes that catch newcomers. All passes meet in apply_slow(), which reads
 * the current amount and duration. The same pulse can charge other towers in range, again with a
 * delay by distance. The ring follows the fire range, so its radius has to be set again whenever
 * that range changes.
 */
#include "entities/tower/slow_tower/slow_tower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "effects/circle_pulse.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(SlowTower)

using engine::Vec2;
using U = UpgradeId;

namespace {
bool contains(const std::vector<engine::Handle<Enemy>>& list, const Enemy* enemy) {
    return std::any_of(list.begin(), list.end(), [enemy](const engine::Handle<Enemy>& h) { return h.refers_to(enemy); });
}
} // namespace

SlowTower::SlowTower() {
    set_name("SlowTower");
    // These values are read once, when the tower is made; the fire rate is read in configure()
    // instead.
    const UpgradeValues& up = upgrade_values();
    base_slow_amount = 0.5 + up.get_value(U::SLOW_AMOUNT);
    base_slow_duration = 0.5 + up.get_value(U::SLOW_DURATION) + up.get_value(U::SLOW_DURATION_2);
    charge_amount = up.get_value(U::SLOW_TOWER_CHARGE_BUFF);
    // The charge value is amount and switch in one: at 0 charge_towers() returns at once.
    charge_buff_active = charge_amount > 0.0;
}

void SlowTower::build_scene() {
    Tower::build_scene();
    auto ring = CirclePulse::Scene::instantiate();
    ring->fill_color = ColorUtils::alpha(ProjectColors::SLOWED_STATUS, 0.15);
    ring->border_color = ColorUtils::alpha(ProjectColors::SLOWED_STATUS, 0.6);
    ring->border_width = 6.0f;
    ring->duration = 0.6;
    // Only a handle is kept, as the ring belongs to the tree; configure(), the radius update and
    // shoot() each test it first.
    circle_pulse_ = engine::Handle<CirclePulse>(static_cast<CirclePulse*>(add_child(std::move(ring))));
}

void SlowTower::configure() {
    type = TowerType::SLOW;
    shape = Shapes::circle(RADIUS);
    // The outline closes itself: drop the circle's repeated first point.
    if (shape.size() > 1) shape.pop_back();
    base_fire_rate = 0.5 + upgrade_values().get_value(U::SLOW_TOWER_FIRE_RATE);
    base_fire_rate_level_multiplier = 1.05;
    base_fire_range = 250.0;
    base_fire_range_level_multiplier = 1.15;
    // The pulse deals no damage and can't crit; its hits only carry a status.
    base_damage = 0;
    base_crit_chance = 0.0;
    // One step below the tower layer, so the ring stays under the towers.
    if (CirclePulse* ring = circle_pulse_.get()) ZIndex::set_layer(*ring, ZIndex::TOWER, -1);
    // Has to follow the range values above, which get_fire_range() builds on.
    update_circle_pulse_radius();
}

void SlowTower::update_circle_pulse_radius() {
    if (CirclePulse* ring = circle_pulse_.get()) ring->set_radius(float(get_fire_range()));
}

bool SlowTower::upgrade() {
    const bool upgraded_now = Tower::upgrade();
    // A new level may widen the range, and the ring would otherwise keep its old radius.
    if (upgraded_now) update_circle_pulse_radius();
    return upgraded_now;
}

void SlowTower::charge(double seconds, bool allow_charge) {
    // Only its own wind enchant charges a slow tower: never the core, explosions or other slow towers.
    if (!allow_charge) return;
    // Past the check above the flag is known to be true.
    Tower::charge(seconds, true);
}

double SlowTower::get_slow_amount(int for_level) {
    // The level scaling comes first and the hooks last, so a hook sees the amount already scaled
    // for that level.
    return apply_hooks(Hooks::SLOW_AMOUNT, level_multiply(for_level, base_slow_amount, base_slow_amount_level_multiplier),
                       for_level);
}

double SlowTower::get_slow_duration(int for_level) {
    return apply_hooks(Hooks::SLOW_DURATION,
                       level_multiply(for_level, base_slow_duration, base_slow_duration_level_multiplier), for_level);
}

// --- the pulse -------------------------------------------------------------------------------

void SlowTower::shoot() {
    // The returned list holds the enemies chosen, not those already slowed, since their slows may
    // still be waiting. An empty list means a retry with no ring, sound or cooldown.
    std::vector<engine::Handle<Enemy>> first = apply_slow_in_range(FIRST_PASS_STAGGER, {});
    if (first.empty()) {
        retry_shoot();
        return;
    }
    engine::Handle<SlowTower> self(this);
    if (CirclePulse* ring = circle_pulse_.get()) ring->pulse();
    charge_towers();
    if (!self) return;
    engine::detach(recoil_after(0.05));
    CombatSound::play(Audio::sfx::SLOW, get_global_position(), 1.3f, 1.5f, -10.0f, "SideChainer");
    // The task takes the list by value, so it keeps its own copy after shoot() returns.
    engine::detach(later_passes(first));
    shot.emit();
    if (!self) return;
    slowed_enemies.emit(first);
    if (!self) return;
    // At a rate of 0.5 the next pulse comes after 2 s.
    add_shoot_cooldown(1.0 / get_fire_rate());
}

engine::Task<> SlowTower::recoil_after(double seconds) {
    co_await engine::wait_seconds(seconds, false, true);
    if (Spring* s = get_scale_spring()) s->add_velocity(Vec2{-0.15f, -0.15f});
}

engine::Task<> SlowTower::later_passes(std::vector<engine::Handle<Enemy>> first) {
    co_await engine::wait_seconds(SECOND_PASS_DELAY, false, true);
    // Collects everyone already chosen, so one pulse slows an enemy once. An enemy that walks in
    // before the second pass is slowed there and left out of the third.
    std::vector<engine::Handle<Enemy>> seen = first;
    std::vector<engine::Handle<Enemy>> second = apply_slow_in_range(0.0, seen);
    seen.insert(seen.end(), second.begin(), second.end());
    // Counted from the end of the second pass, so the third comes after both delays together.
    co_await engine::wait_seconds(THIRD_PASS_DELAY, false, true);
    apply_slow_in_range(0.0, seen);
}

std::vector<engine::Handle<Enemy>> SlowTower::apply_slow_in_range(
    double stagger_time, const std::vector<engine::Handle<Enemy>>& exclude_enemies) {
    std::vector<engine::Handle<Enemy>> result;
    const std::vector<Enemy*> candidates = get_targettable_enemies();
    // The margin only enlarges the divisor for the delay; who is slowed is decided by the
    // candidate list.
    const double reach = get_fire_range() + STAGGER_RANGE_MARGIN;
    const Vec2 center = get_global_position();
    engine::Handle<SlowTower> self(this);
    for (Enemy* enemy : candidates) {
        if (contains(exclude_enemies, enemy)) continue;
        engine::Handle<Enemy> handle(enemy);
        result.push_back(handle);
        if (stagger_time > 0.0) {
            const double d2 = double((enemy->get_global_position() - center).length_squared());
            // The delay grows with the square of the distance: at half of reach an enemy waits a
            // quarter of the stagger time.
            engine::detach(slow_after(handle, d2 / (reach * reach) * stagger_time));
        } else {
            apply_slow(enemy);
            // A slow applied at once emits hit_enemy, whose listeners may remove this tower; the
            // loop stops before it uses a member again.
            if (!self) break;
        }
    }
    return result;
}

engine::Task<> SlowTower::slow_after(engine::Handle<Enemy> enemy, double seconds) {
    co_await engine::wait_seconds(seconds, false, true);
    // Only that it still exists: one that walked out of range meanwhile is slowed all the same.
    apply_slow(enemy.get());
}

void SlowTower::apply_slow(Enemy* enemy) {
    // Delayed calls pass null when the enemy has vanished in the meantime.
    if (!enemy || enemy->is_queued_for_deletion()) return;
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_SLOW;
    // Read when the slow lands, so an upgrade during the delay already counts.
    o.duration = get_slow_duration();
    o.effect_value = get_slow_amount();
    o.source = engine::Handle<engine::Node>(this);
    o.target = engine::Handle<engine::Node>(enemy);
    auto slow = StatusEntity::create(o);
    engine::Handle<Enemy> alive(enemy);
    Status::apply_status(slow);
    // The handle turns null if the status removed the enemy, so listeners must accept a null
    // enemy. The damage entity is always null here, because a slow deals none.
    hit_enemy.emit(alive.get(), nullptr, slow);
}

void SlowTower::charge_towers() {
    if (!charge_buff_active) return;
    LevelWorld* w = LevelWorld::of(this);
    if (!w) return;
    const double range = get_fire_range();
    const Vec2 center = get_global_position();
    const CollisionCheck::BodyId own[] = {get_collision_area()};
    for (const CollisionCheck::Hit& hit : w->collision().circle(center, float(range), {"Tower"}, own)) {
        // The hit carries only an owner id, which may resolve to nothing or to this tower; both
        // are skipped.
        auto* tower = engine::object_cast<Tower>(engine::object_from_id(hit.owner));
        if (!tower || tower == this) continue;
        const double d2 = double((tower->get_global_position() - center).length_squared());
        // With a range of 200 a tower 100 away waits a quarter of CHARGE_STAGGER. The range test
        // avoids a division by zero.
        engine::detach(charge_after(engine::Handle<Tower>(tower), range > 0.0 ? d2 / (range * range) * CHARGE_STAGGER : 0.0));
    }
}

engine::Task<> SlowTower::charge_after(engine::Handle<Tower> tower, double seconds) {
    co_await engine::wait_seconds(seconds, false, true);
    // Another slow tower takes the call and refuses it: only a wind enchant charges a slow tower.
    if (Tower* t = tower.get(); t && !t->is_queued_for_deletion()) t->charge(charge_amount, false);
}

// --- stats ------------------------------------------------------------------------------------

StatsBlock SlowTower::get_stats(int level_offset) {
    StatsBlock block = Tower::get_stats(level_offset);
    const int at = level + level_offset;
    char text[32];
    StatsRow amount;
    amount.name = "SLOW_AMOUNT";
    // Rounded to a whole percent: 0.5 reads 50%, 0.456 reads 46%.
    amount.value = std::to_string(std::lround(get_slow_amount(at) * 100.0)) + "%";
    block.items.push_back(std::move(amount));
    StatsRow duration;
    duration.name = "SLOW_DURATION";
    // Two decimals, so 0.5 reads 0.50s; the size argument keeps the text within the buffer.
    std::snprintf(text, sizeof text, "%.2fs", get_slow_duration(at));
    duration.value = text;
    block.items.push_back(std::move(duration));
    return block;
}

std::array<Vec2, 2> SlowTower::get_occluder_points() const {
    // Two opposite points on the rising diagonal, 38 from the centre: about (26.9, -26.9) and
    // (-26.9, 26.9).
    const Vec2 up_right = Vec2(1.0f, -1.0f).normalized() * 38.0f;
    return {up_right, -up_right};
}

/*
 * Turns a tower's shot into burning statuses rather than direct damage. configure() sets the base
 * values and the burn hook, from which get_burn_damage() and get_burn_ticks() derive the numbers
 * for shots and stats. shoot() burns an area through apply_burn_at() or, with the LIGHT enchant,
 * hands over to shoot_fireball(), which launches a ball carrying its own copy of the damage. A
 * shot without a target goes to retry_shoot() instead of starting a cooldown. Signals run
 * listeners in the middle of a shot, so a handle to the tower is checked after each emit before
 * its members are used again.
 */
#include "entities/tower/fire_tower/fire_tower.h"

#include <algorithm>
#include <cstdio>

#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/fire_tower/fire_tower_ball.h"
#include "entities/tower/fire_tower/fire_tower_flame.h"
#include "entities/tower/tower_outline.h"
#include "gameplay/damage/damage.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/burning_status.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(FireTower)

using engine::Vec2;
using U = UpgradeId;

namespace {
/// Fireball lanes, in the order they are searched: up, right, down, left.
constexpr std::array<Vec2, 4> LANES = {Vec2{0, -1}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}};
constexpr Vec2 EDGE_BLOCK_SIZE{17.0f, 10.0f};
constexpr float EDGE_BLOCK_LIFT = 5.0f;
constexpr float EDGE_BLOCK_X = 30.0f;
} // namespace

FireTower::FireTower() { set_name("FireTower"); }

void FireTower::build_scene() {
    Tower::build_scene();
    engine::Node2D* parent = get_bottom_container();
    // Without a bottom container the blocks hang from the tower itself, so edge_blocks_ is filled
    // either way.
    if (!parent) parent = this;
    auto* edges = parent->make_child<engine::Node2D>("EdgeShapes");
    edge_shapes_ = engine::Handle<engine::Node2D>(edges);
    // The lift is baked into the points instead of the node's position, so when the edge spring
    // scales a block, the offset from its origin scales with it.
    const Shapes::Points block =
        Shapes::translate(Shapes::rectangle(EDGE_BLOCK_SIZE.x, EDGE_BLOCK_SIZE.y), {0.0f, -EDGE_BLOCK_LIFT});
    for (size_t i = 0; i < edge_blocks_.size(); ++i) {
        auto* piece = edges->make_child<PolygonNode>(i == 0 ? "EdgeLeft" : "EdgeRight");
        piece->set_polygon(block);
        piece->set_color(ProjectColors::WALL_EDGE);
        piece->set_position({i == 0 ? -EDGE_BLOCK_X : EDGE_BLOCK_X, 0.0f});
        edge_blocks_[i] = engine::Handle<PolygonNode>(piece);
    }
}

void FireTower::configure() {
    const UpgradeValues& up = upgrade_values();
    type = TowerType::FIRE;
    shape = TowerOutline::grown_convex(Shapes::circle(RADIUS, 6), GROW);
    base_fire_rate = 1.0;
    base_fire_rate_level_multiplier = 1.1;
    base_fire_range = 200.0;
    base_fire_range_level_multiplier = 1.0;
    base_damage = 0;
    base_crit_chance = 0.0;
    // The upgrade is read once here and stored. A later change to it does not reach this tower's
    // base burn unless configure() runs again.
    base_burn_damage = 5.0 + up.get_value(U::BURN_DAMAGE_FIRE_TOWER);
    // Before any enchant's hooks: the enchant is attached right after configure.
    if (up.get_value(U::CHARGE_DAMAGE_BONUS) > 0.0)
        register_hook(Hooks::BURN_DAMAGE, [this](double burn) { return charge_burn_damage_bonus_hook(burn); }, this);

    // The guard keeps a second configure() from stacking another spring on the same blocks. Start
    // equals target, so the blocks rest at normal size until upgrade() moves the target.
    // build_scene() must have run first, or the handles copied here are empty.
    if (!edge_spring_) {
        std::vector<engine::Handle<engine::Object>> blocks;
        for (const auto& b : edge_blocks_) blocks.emplace_back(b.get());
        edge_spring_ = engine::Handle<Spring>(Spring::create({.add_to = this,
                                                              .animated_node = blocks,
                                                              .animated_prop = "scale",
                                                              .start = Vec2{1.0f, 1.0f},
                                                              .target = Vec2{1.0f, 1.0f},
                                                              .stiffness = 100.0,
                                                              .damping = 10.0}));
    }
}

// The bonuses add up before they multiply: with an upgrade value of 0.1 and 3 active charge
// bonuses, a burn of 5 becomes 5 × 1.3 = 6.5. Both factors are read at each call, so the result
// follows the current number of charges.
double FireTower::charge_burn_damage_bonus_hook(double burn) const {
    return burn * (1.0 + upgrade_values().get_value(U::CHARGE_DAMAGE_BONUS) * active_charge_bonuses);
}

bool FireTower::upgrade() {
    const bool upgraded_now = Tower::upgrade();
    if (upgraded_now) {
        // The blocks grow mostly in height and stop growing after five steps. At level 2, t is 1
        // and the scale (1.03, 1.35); from level 6 on, t stays 5 and the scale (1.15, 2.75).
        const float t = float(std::clamp(level - 1, 1, 5));
        if (Spring* s = edge_spring_.get()) s->set_target(Vec2{1.0f + 0.03f * t, 1.0f + 0.35f * t});
    }
    return upgraded_now;
}

void FireTower::add_enchant_indicator() {
    Tower::add_enchant_indicator();
    // The blocks copy the bottom line's default colour, so the base call has to come first for any
    // change it makes to that colour to show up here.
    const LineNode* bottom = get_bottom_shape();
    if (!bottom) return;
    for (const auto& b : edge_blocks_)
        if (PolygonNode* piece = b.get()) piece->set_color(bottom->get_default_color());
}

// --- burn values -------------------------------------------------------------------------------

double FireTower::get_burn_damage(int for_level, bool with_multiplier) {
    // The order is fixed: the optional burn multiplier, then the level scaling, then the hooks,
    // which therefore see the scaled value. Shots ask without the multiplier, while get_stats()
    // asks with it.
    double burn = base_burn_damage;
    if (with_multiplier) burn = BurningStatus::get_multiplied_damage(burn, false);
    return apply_hooks(Hooks::BURN_DAMAGE, level_multiply(for_level, burn, base_burn_damage_level_multiplier),
                       for_level);
}

int FireTower::get_burn_ticks(int for_level) {
    // Hooks work on doubles, and the cast drops the fraction: a hooked result of 5.9 gives 5
    // ticks.
    return int(apply_hooks(Hooks::BURN_TICKS, double(BurningStatus::get_max_ticks()), for_level));
}

// --- shots --------------------------------------------------------------------------------------

void FireTower::shoot() {
    if (enchant == Enchants::Type::LIGHT) {
        shoot_fireball();
        return;
    }
    // Only one enemy is asked for. It serves as the centre of the burn area, and apply_burn_at()
    // searches for the enemies around it on its own.
    std::vector<Enemy*> found = get_targettable_enemies(true, 1);
    if (found.empty()) {
        retry_shoot();
        return;
    }
    const Vec2 from = get_global_position();
    const Vec2 target_position = found.front()->get_global_position();
    // Taken before anything can run foreign code. Listeners called below may free the tower, and
    // this handle then turns empty.
    engine::Handle<FireTower> self(this);

    if (LevelInterface* level_ = get_level())
        if (engine::Node2D* level_node = level_->get_level_node()) {
            auto flame = FireTowerFlame::Scene::instantiate();
            // The flame gets its tower, target and position before it enters the tree, so they are
            // in place when its own set-up runs.
            flame->tower = engine::Handle<Tower>(this);
            flame->target_position = target_position;
            flame->set_position(level_->to_level_local(from + Vec2{0.0f, -2.0f}));
            level_node->add_child(std::move(flame));
        }

    const Vec2 direction = (target_position - from).normalized();
    if (Spring* s = get_scale_spring()) s->set_target(Vec2{0.95f, 0.95f});
    // The sprite kicks 10 units away from the target, and recoil_back() later returns both springs
    // to rest.
    if (Spring* s = get_pos_spring()) s->set_target(direction * -10.0f);
    // The counter is raised first and its new value handed to the task, so this shot's recoil is
    // the current one until the next shot.
    engine::detach(recoil_back(++shoot_animation_nonce));

    apply_burn_at(target_position);
    if (!self) return;
    shot.emit();
    if (!self) return;
    // The cooldown is the inverse of the current fire rate: a rate of 1 gives 1, a rate of 2 gives
    // 0.5.
    add_shoot_cooldown(1.0 / get_fire_rate());
}

engine::Task<> FireTower::recoil_back(int nonce) {
    co_await engine::wait_seconds(RECOIL_SECONDS, false, true);
    // Two shots within half a second leave the first task holding 1 while the counter reads 2. It
    // ends here, and the second task alone releases the springs.
    if (nonce != shoot_animation_nonce) co_return;
    if (Spring* s = get_scale_spring()) s->set_target(Vec2{1.0f, 1.0f});
    if (Spring* s = get_pos_spring()) s->set_target(Vec2{0.0f, 0.0f});
}

std::vector<engine::Handle<Enemy>> FireTower::apply_burn_at(Vec2 position) {
    std::vector<engine::Handle<Enemy>> burned;
    LevelWorld* w = LevelWorld::of(this);
    if (!w) return burned;
    // A crowded landing burns the enemies nearest to where the ball comes down.
    const std::vector<CollisionCheck::Hit> found = w->collision().circle(
        position, BURN_AREA_RADIUS, {"Enemy"}, {}, BURN_AREA_MAX_RESULTS, CollisionCheck::QueryOrder::NEAREST_FIRST);
    const UpgradeValues& up = upgrade_values();
    const double concentration = up.get_value(U::BURN_CONCENTRATION);
    // Few enough enemies in the circle: every burn of this shot is concentrated.
    const bool concentrated =
        concentration > 0.0 && double(found.size()) <= up.get_data_value(U::BURN_CONCENTRATION, "max_targets", 1.0);
    // Each emit in the loop may free this tower or the enemy, so both are held by handle. The loop
    // breaks instead of returning so that the caller still gets the enemies collected so far.
    engine::Handle<FireTower> self(this);
    for (const CollisionCheck::Hit& hit : found) {
        // Hits carry ids, not pointers. An enemy freed by a listener earlier in this loop is
        // looked up as null and skipped.
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
        if (!enemy) continue;
        double burn = get_burn_damage(level);
        // With a concentration of 0.5 and max_targets of 1, a lone enemy's burn of 5 becomes 7.5,
        // while two enemies in the circle take 5 each. The variance is rolled afterwards,
        // separately for each enemy.
        if (concentrated) burn *= 1.0 + concentration;
        StatusOptions o;
        o.status_type = Status::Type::ENEMY_BURNING;
        o.target = engine::Handle<engine::Node>(enemy);
        o.source = engine::Handle<engine::Node>(this);
        o.effect_value = Damage::varianced_damage(burn, BurningStatus::BURN_DAMAGE_VARIANCE);
        o.metadata = engine::VariantMap{{"remaining_ticks", get_burn_ticks(level)}};
        auto status = StatusEntity::create(o);
        engine::Handle<Enemy> target(enemy);
        before_apply_burn.emit(status);
        if (!self) break;
        // Recorded before the status is applied, so an entry does not prove that the burn took
        // hold, and its handle may be empty by the time the caller reads it.
        burned.push_back(target);
        hit_enemy.emit(target.get(), nullptr, status);
        if (!self) break;
        if (target) Status::apply_status(status);
        if (!self) break;
    }
    return burned;
}

void FireTower::shoot_fireball() {
    LevelWorld* w = LevelWorld::of(this);
    if (!w) {
        retry_shoot();
        return;
    }
    const double reach = get_fire_range();
    const Vec2 from = get_global_position();
    struct Candidate {
        engine::ObjectId enemy;
        Vec2 direction;
        double priority;
    };
    std::vector<Candidate> candidates;
    for (Vec2 direction : LANES) {
        // A box from the tower out to the range, one cell wide across it.
        const Vec2 center = from + direction * float(reach / 2.0);
        // One component of the direction is 0 and the other ±1, so each axis picks up one term.
        // With a reach of 200, the up lane gets half extents (64, 100) and the right lane (100,
        // 64).
        const Vec2 half = Vec2{std::abs(direction.x) * float(reach / 2.0) + std::abs(direction.y) * LANE_WIDTH / 2.0f,
                               std::abs(direction.y) * float(reach / 2.0) + std::abs(direction.x) * LANE_WIDTH / 2.0f};
        for (const CollisionCheck::Hit& hit : w->collision().rectangle(center, half, {"Enemy"}))
            if (auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner)))
                candidates.push_back({hit.owner, direction, enemy->cached_targetting_priority});
    }
    // The highest priority; the earlier candidate among equals. Dead or doomed ones count too.
    const Candidate* best = nullptr;
    // The boxes overlap beside the tower: an enemy at offset (40, −40) is listed for both the up
    // and the right lane. The strict comparison keeps the first entry, so the ball goes up.
    for (const Candidate& c : candidates)
        if (!best || c.priority > best->priority) best = &c;
    LevelInterface* level_ = get_level();
    engine::Node2D* level_node = level_ ? level_->get_level_node() : nullptr;
    if (!best || !engine::object_from_id(best->enemy) || !level_node) {
        retry_shoot();
        return;
    }
    auto ball = FireTowerBall::Scene::instantiate();
    ball->tower = engine::Handle<FireTower>(this);
    // The ball flies to the end of the lane, not to the enemy. A reach of 200 to the right ends
    // 200 units right of the tower, wherever the enemy stands in the lane.
    ball->target_position = level_->to_level_local(from + best->direction * float(reach));
    // Both damages are fixed at launch, so upgrading the tower does not change a ball in flight. A
    // burn of 5 gives an explosion of 25.
    ball->burn_damage = get_burn_damage(level);
    ball->explosion_damage = ball->burn_damage * FIREBALL_EXPLOSION_FACTOR;
    // Position and target must be set before add_child(), because the ball's _ready() derives its
    // velocity from them.
    ball->set_position(level_->to_level_local(from));
    engine::Handle<FireTower> self(this);
    level_node->add_child(std::move(ball));
    if (!self) return;
    shot.emit();
    if (!self) return;
    add_shoot_cooldown(1.0 / get_fire_rate());
}

// --- stats ----------------------------------------------------------------------------------------

StatsBlock FireTower::get_stats(int level_offset) {
    StatsBlock block = Tower::get_stats(level_offset);
    // The offset lets the same rows describe another level, such as the next one with an offset of
    // 1.
    const int at = level + level_offset;
    StatsRow burn;
    burn.name = "BURN_DAMAGE";
    burn.value = Damage::damage_range_string(get_burn_damage(at, true), BurningStatus::BURN_DAMAGE_VARIANCE);
    block.items.push_back(std::move(burn));
    StatsRow ticks;
    ticks.name = "BURN_TICKS";
    ticks.value = std::to_string(get_burn_ticks(at));
    block.items.push_back(std::move(ticks));
    return block;
}

// The two ends of a diagonal through the centre, 38 units out on each side: about (26.9, −26.9)
// and (−26.9, 26.9).
std::array<Vec2, 2> FireTower::get_occluder_points() const {
    const Vec2 up_right = Vec2(1.0f, -1.0f).normalized() * 38.0f;
    return {up_right, -up_right};
}

/*
 * Sets up a tower whose shot is handed whole to a bullet node. build_scene() makes the edge block,
 * configure() then fills in the stats and ties a spring to that block, and upgrade() moves the
 * spring's target. shoot() picks one enemy, spawns the bullet under the level node and lets it run
 * the entire chain before the recoil, the shot signal and the cooldown. The bullet asks back for
 * the jump count, falloff and range, which pass through the hooks on each call.
 */
#include "entities/tower/lightning_tower/lightning_tower.h"

#include <algorithm>
#include <cmath>

#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/lightning_tower/lightning_tower_bullet.h"
#include "entities/tower/tower_outline.h"
#include "gameplay/level/level_interface.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"

ENGINE_REGISTER_CLASS(LightningTower)

using engine::Vec2;
using U = UpgradeId;

namespace {
constexpr Vec2 EDGE_SIZE{65.0f, 10.0f};
constexpr float EDGE_LIFT = 10.0f;
constexpr float EDGE_BELOW_CENTRE = 30.0f;
} // namespace

LightningTower::LightningTower() { set_name("LightningTower"); }

void LightningTower::build_scene() {
    Tower::build_scene();
    engine::Node2D* parent = get_bottom_container();
    if (!parent) parent = this;
    auto* edge = parent->make_child<PolygonNode>("EdgeShape");
    // The lift is baked into the points and not into the position, so the edge spring scales the
    // block about a pivot 10 units below the rectangle's own origin.
    edge->set_polygon(Shapes::translate(Shapes::rectangle(EDGE_SIZE.x, EDGE_SIZE.y), {0.0f, -EDGE_LIFT}));
    edge->set_color(ProjectColors::WALL_EDGE);
    edge->set_position({0.0f, EDGE_BELOW_CENTRE});
    edge_shape_ = engine::Handle<PolygonNode>(edge);
}

engine::Node2D* LightningTower::get_edge_shape() const { return edge_shape_.get(); }

void LightningTower::configure() {
    const UpgradeValues& up = upgrade_values();
    type = TowerType::LIGHTNING;
    shape = TowerOutline::grown_convex(Shapes::triangle(TRIANGLE_SIZE, TRIANGLE_SIZE), GROW);
    set_base_damage(20.0 + up.get_value(U::LIGHTNING_TOWER_DAMAGE) + up.get_value(U::LIGHTNING_TOWER_DAMAGE_EXTRA));
    base_damage_level_multiplier = 1.25;
    damage_variance = 0.5;
    // In shots per second: shoot() waits 1 / rate, so 0.75 alone means about 1.33 s between shots.
    base_fire_rate = 0.75 + up.get_value(U::LIGHTNING_TOWER_SPEED) + up.get_value(U::LIGHTNING_TOWER_EXTRA_SPEED);
    base_fire_rate_level_multiplier = 1.1;
    base_fire_range = 200.0;
    base_fire_range_level_multiplier = 1.1;
    base_crit_chance = up.get_value(U::LIGHTNING_TOWER_CRIT_CHANCE);
    base_crit_chance_level_multiplier = 1.0;
    add_charge_extra_jumps = up.is_bought(U::LIGHTNING_TOWER_CHARGE_EXTRA_JUMPS);
    // Needs the block from build_scene(), so that has to run first. The check on edge_spring_
    // keeps a repeated configure() from adding a second spring to the same block. Start and target
    // are equal, so it rests until upgrade() moves the target.
    if (!edge_spring_ && edge_shape_)
        edge_spring_ = engine::Handle<Spring>(Spring::create({.add_to = this,
                                                              .animated_node = {edge_shape_.get()},
                                                              .animated_prop = "scale",
                                                              .start = Vec2{1.0f, 1.0f},
                                                              .target = Vec2{1.0f, 1.0f},
                                                              .stiffness = 100.0,
                                                              .damping = 10.0}));
}

bool LightningTower::upgrade() {
    const bool upgraded_now = Tower::upgrade();
    if (upgraded_now) {
        // Uses the level as Tower::upgrade() left it. Level 3 gives t = 2 and a target scale of
        // (1.1, 1.5); from level 6 on t stays 5 and the block stops growing at (1.25, 2.25).
        const float t = float(std::clamp(level - 1, 1, 5));
        if (Spring* s = edge_spring_.get()) s->set_target(Vec2{1.0f + 0.05f * t, 1.0f + 0.25f * t});
    }
    return upgraded_now;
}

void LightningTower::add_enchant_indicator() {
    Tower::add_enchant_indicator();
    if (const LineNode* bottom = get_bottom_shape())
        if (PolygonNode* edge = edge_shape_.get()) edge->set_color(bottom->get_default_color());
}

// --- chain values --------------------------------------------------------------------------------

int LightningTower::get_lightning_jumps(int for_level) {
    const UpgradeValues& up = upgrade_values();
    // At level 3 with no upgrades this is 3 jumps, so up to 4 enemies are hit. Two active charge
    // bonuses with the charge upgrade make it 5. The sum stays a double through the hooks and is
    // cut, not rounded, at the end: 3.9 becomes 3.
    double jumps = double(base_lightning_jumps) * for_level + up.get_value(U::LIGHTNING_TOWER_JUMPS) +
                   up.get_value(U::LIGHTNING_TOWER_EXTRA_JUMPS);
    if (add_charge_extra_jumps && active_charge_bonuses > 0) jumps += active_charge_bonuses;
    return int(apply_hooks(Hooks::LIGHTNING_JUMPS, jumps, for_level));
}

double LightningTower::get_lightning_jump_damage_multiplier(int for_level) {
    // The share of damage kept per jump. An upgrade value of 0.1 raises it from 0.7 to 0.8. The
    // level does not change it here; it is only passed on to the hooks.
    const double multiplier =
        1.0 - base_jump_damage_reduction + upgrade_values().get_value(U::LIGHTNING_TOWER_JUMP_DAMAGE_REDUCTION);
    return apply_hooks(Hooks::LIGHTNING_JUMP_DAMAGE_MULTIPLIER, multiplier, for_level);
}

double LightningTower::get_lightning_jump_range(int for_level) {
    return apply_hooks(Hooks::LIGHTNING_JUMP_RANGE, get_base_jump_range(), for_level);
}

double LightningTower::get_base_jump_range() {
    return BASE_JUMP_RANGE * (1.0 + upgrade_values().get_value(U::LIGHTNING_TOWER_JUMP_RANGE));
}

// --- the shot ----------------------------------------------------------------------------------------

void LightningTower::shoot() {
    // With no enemy, or no level node to hold the bullet, the tower retries and neither recoils,
    // emits nor starts a cooldown.
    std::vector<Enemy*> found = get_targettable_enemies(true, 1);
    if (found.empty()) {
        retry_shoot();
        return;
    }
    LevelInterface* level_ = get_level();
    engine::Node2D* level_node = level_ ? level_->get_level_node() : nullptr;
    if (!level_node) {
        retry_shoot();
        return;
    }
    // Damage and signals run foreign code that may remove this tower, so the handle is tested
    // after each such step before a member is touched again.
    engine::Handle<LightningTower> self(this);
    engine::Handle<Enemy> target(found.front());
    // Taken before the discharge, because the enemy may be gone by the time the recoil needs it.
    const Vec2 direction = (found.front()->get_global_position() - get_global_position()).normalized();

    auto discharge = LightningTowerBullet::Scene::instantiate();
    // Set before add_child(), because the bullet's _ready() reads the tower's position from it,
    // and shoot_at() needs the tower for its damage and jumps.
    discharge->shooter_node = engine::Handle<LightningTower>(this);
    auto* bullet = static_cast<LightningTowerBullet*>(level_node->add_child(std::move(discharge)));
    // The whole chain runs now, so charge bonuses count for all of it and end with the shot below.
    if (Enemy* e = target.get()) bullet->shoot_at(*e);
    if (!self) return;

    if (Spring* s = get_scale_spring()) s->add_velocity(Vec2{-0.05f, -0.05f});
    // Pushes the tower away from the enemy it shot at.
    if (Spring* s = get_pos_spring()) s->add_velocity(direction * -10.0f);
    shot.emit();
    if (!self) return;
    add_shoot_cooldown(1.0 / get_fire_rate());
}

// --- stats ----------------------------------------------------------------------------------------------

StatsBlock LightningTower::get_stats(int level_offset) {
    StatsBlock block = Tower::get_stats(level_offset);
    // The offset lets a caller preview another level: at level 2 an offset of 1 shows the values
    // of level 3. The range is cut to a whole number, so 120.9 reads 120.
    const int at = level + level_offset;
    StatsRow jumps;
    jumps.name = "LIGHTNING_JUMPS";
    jumps.value = std::to_string(get_lightning_jumps(at));
    block.items.push_back(std::move(jumps));
    StatsRow range;
    range.name = "LIGHTNING_JUMP_RANGE";
    range.value = std::to_string(int(get_lightning_jump_range(at)));
    block.items.push_back(std::move(range));
    return block;
}

std::array<Vec2, 2> LightningTower::get_occluder_points() const {
    const LineNode* top = get_top_shape();
    // Uses the drawn outline when it has points, otherwise the configured shape; with neither,
    // both returned points are zero.
    const std::vector<Vec2>& points = top && !top->get_points().empty() ? top->get_points() : shape;
    if (points.empty()) return {};
    engine::Rect2 box = Shapes::bounding_rect(Shapes::scale(points, {1.15f, 1.15f}));
    box.position.y -= 4.0f;
    // Top middle and bottom left of the enlarged box. A scaled box from (-20, -20) to (20, 20)
    // moves up by 4 and gives (0, -24) and (-20, 16).
    return {Vec2{box.position.x + box.size.x / 2.0f, box.position.y}, Vec2{box.position.x, box.end().y}};
}

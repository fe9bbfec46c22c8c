/*
 * Builds a small self-running level when the node enters the tree, then drives it from the physics
 * tick. Entering seeds the cosmetic generator, adds the managers, makes one spawn point per lane
 * and the gunner, and only then spawns the bosses, which index into those spawn points. After that
 * each tick counts down to the next volley, and a volley hits enemies found among this node's
 * direct children. As its own level the scene also answers enemy callbacks: one that reaches the
 * core is marked dead and destroyed, while spawns and defeats are not recorded.
 */
#include "sandbox/bosses_demo.h"

#include <algorithm>

#include "effects/combat/damage_number_manager.h"
#include "effects/combat/slow_zone.h"
#include "engine/render/canvas.h"
#include "entities/enemy/centipede_boss.h"
#include "entities/pool/pool_manager.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage.h"
#include "gameplay/damage/damage_dealer.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/damage_options.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "ui/project_colors.h"
#include "entities/combat_kinds.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(BossesDemo)

namespace {

/// A spawn point with one lane.
class DemoSpawnPoint : public engine::Node2D, public LevelInterface::SpawnPointInterface {
public:
    std::vector<engine::Vec2> lane;
    int next = 0;
    int get_spawn_index() override { return next++; }
    LevelInterface::EnemyPath get_path_for_enemy(const Enemy&, int) override { return {lane, 0}; }
    const std::vector<engine::Vec2>& get_jump_world_coords() const override { return none_; }

private:
    // An empty list kept as a member because get_jump_world_coords returns a reference, which must
    // not point at a temporary.
    std::vector<engine::Vec2> none_;
};

/// The stand-in tower: a meter and a place to fire from.
class DemoGunner : public engine::Node2D, public DamageDealer {
public:
    DamageComponent* meter = nullptr;
    DemoGunner() : engine::Node2D("Gunner") { meter = make_child<DamageComponent>(); }
    DamageComponent* get_damage_component() const override { return meter; }
};

} // namespace

// Node2D is the first base, so it is already constructed when *this is handed to LevelInterface.
BossesDemo::BossesDemo() : engine::Node2D("BossesDemo"), LevelInterface(*this, SEED) {}

BossesDemo::~BossesDemo() = default;

// Each lane starts at x = -60 and ends at x = 1400, both outside the 1280 wide picture. The list
// is built anew on each call, and its order must match the boss kinds in spawn_bosses.
std::vector<std::vector<engine::Vec2>> BossesDemo::lanes() {
    return {
        {{-60, 150}, {420, 150}, {420, 250}, {1400, 250}},
        {{-60, 400}, {1400, 400}},
        {{-60, 600}, {700, 600}, {700, 520}, {1400, 520}},
    };
}

void BossesDemo::_enter_tree() {
    // The flag is never cleared, so entering the tree a second time does not add a second set of
    // managers, spawn points and bosses.
    if (started_) return;
    started_ = true;
    // Looks draw from the cosmetic generator: seed it too, so the scene always looks the same.
    CombatSound::cosmetic_rng().seed(SEED);
    register_combat_kinds();

    make_child<EnemyStatusManager>();
    make_child<PoolManager>();
    damage_numbers_ = make_child<DamageNumberManager>();
    DamageNumberManager::set_display_mode_reader([] { return DamageNumberManager::DisplayMode::ALL; });
    for (const auto& lane : lanes()) {
        auto* sp = make_child<DemoSpawnPoint>();
        sp->lane = lane;
        sp->set_position(lane.front());
        spawn_points_.push_back(sp);
    }
    gunner_ = make_child<DemoGunner>();
    gunner_->set_position({640, 60});
    spawn_bosses();
    // The zone sits on the first lane, whose opening stretch runs along y = 150 from x = -60 to x
    // = 420. A null result simply leaves the scene without a zone.
    if (SlowZone* zone = SlowZone::create(world(), {330, 150})) zone->extend_duration(30.0);
    set_physics_process(true);
}

void BossesDemo::_exit_tree() {
    // The reader is set through a static call, so it is not tied to this node's lifetime and has
    // to be cleared by hand.
    DamageNumberManager::set_display_mode_reader(nullptr);
}

void BossesDemo::spawn_bosses() {
    const Enemies::Types kinds[3] = {Enemies::Types::SLIME_BOSS, Enemies::Types::TWIN_BOSS, Enemies::Types::CENTIPEDE_BOSS};
    for (int i = 0; i < 3; ++i) {
        auto boss = Enemies::instantiate(kinds[i]);
        boss->spawn_point = engine::Handle<engine::Node>(spawn_points_[static_cast<size_t>(i)]);
        boss->wave_prop_overrides.set("max_health", 1200);
        // Gives the first boss a head start: 160 units along its lane from x = -60 is x = 100.
        boss->traversed_path_length = i == 0 ? 160.0 : 0.0;
        boss->set_position(lanes()[static_cast<size_t>(i)].front());
        // add_child takes ownership and leaves boss empty, so the properties are set before this
        // line and the statuses below use the returned pointer.
        Enemy* added = static_cast<Enemy*>(add_child(std::move(boss)));
        if (i == 1) {
            StatusOptions burn;
            burn.status_type = Status::Type::ENEMY_BURNING;
            burn.target = engine::Handle<engine::Node>(added);
            burn.effect_value = 15;
            burn.metadata = engine::VariantMap{{"remaining_ticks", 60}};
            Status::apply_status(StatusEntity::create(burn));
        }
        if (i == 2) {
            StatusOptions poison;
            poison.status_type = Status::Type::ENEMY_POISONED;
            poison.target = engine::Handle<engine::Node>(added);
            poison.effect_value = 12;
            Status::apply_status(StatusEntity::create(poison));
        }
    }
}

void BossesDemo::_physics_process(double delta) {
    volley_left_ -= delta;
    // The small tolerance absorbs rounding: at 60 ticks a second, 18 steps make 0.3 s, and a tiny
    // positive remainder would otherwise push the volley to the 19th tick.
    if (volley_left_ > 1e-9) return;
    // Adding the interval instead of resetting to it carries any overshoot into the next wait, so
    // the average rate holds. At most one volley is fired per tick.
    volley_left_ += VOLLEY_SECONDS;
    fire_volley();
}

void BossesDemo::fire_volley() {
    ++volleys_;
    std::vector<Enemy*> targets;
    for (Enemy* enemy : get_active_enemies()) {
        if (enemy->is_dead || enemy->get_global_position().x < 0.0f) continue;
        // The centipede takes one shot a volley, at a part picked in turn.
        if (auto* part = dynamic_cast<CentipedeBoss*>(enemy); part && part->part_number != volleys_ % CentipedeBoss::MAX_PARTS)
            continue;
        targets.push_back(enemy);
    }
    // A hit can run code that removes this scene, so the handle is checked after each one before
    // any member is touched again.
    engine::Handle<BossesDemo> self(this);
    for (Enemy* target : targets) {
        engine::Handle<Enemy> alive(target);
        if (!alive || target->is_dead) continue;
        // One roll serves both the damage and the number shown for it, so the two agree on the
        // crit level.
        const int crit = Damage::roll_crit_level(0.25);
        DamageOptions o;
        o.damage = Damage::calculate_crit_damage(Damage::varianced_damage(30.0, 0.3), crit);
        o.source = engine::Handle<engine::Node>(gunner_);
        o.target = engine::Handle<engine::Node>(target);
        o.direction = (target->get_global_position() - gunner_->get_global_position()).normalized();
        o.report_as = DamageComponent::DamageReportType::ARROW_TOWER;
        DamageNumberProps props;
        props.global_position = target->get_global_position();
        props.crit_level = crit;
        o.damage_number_props = props;
        Damage::apply_damage(DamageEntity::create(o));
        if (!self) return;
    }
}

std::vector<Enemy*> BossesDemo::get_active_enemies() const {
    std::vector<Enemy*> out;
    // Only direct children are examined, so an enemy parented deeper in the tree would never be
    // shot at.
    for (const auto& child : children())
        if (auto* e = dynamic_cast<Enemy*>(child.get()); e && !e->is_queued_for_deletion()) out.push_back(e);
    return out;
}

void BossesDemo::register_defeated_enemy(Enemy&, bool) {}

void BossesDemo::core_enter_with_enemy(Enemy& enemy) {
    // Set before destroy so that fire_volley passes over the enemy while it is still in the child
    // list.
    enemy.is_dead = true;
    enemy.destroy();
}

void BossesDemo::register_spawned_enemy(Enemy&) {}

void BossesDemo::_draw(engine::Canvas& canvas) {
    canvas.draw_rect(engine::Rect2({0, 0}, DESIGN_SIZE), engine::Color::from_rgb24(0x1d2433));
    engine::LineStyle road;
    road.width = 56.0f;
    road.joint = engine::LineJoint::ROUND;
    for (const auto& lane : lanes()) canvas.draw_polyline(lane, engine::Color::from_rgb24(0x2c3850), road);
    // The gunner is painted here by the scene; the origin stands in for its position until
    // _enter_tree has made it.
    canvas.draw_circle(gunner_ ? gunner_->get_position() : engine::Vec2{}, 18.0f, ProjectColors::HIGHLIGHTED_FOREGROUND);
}

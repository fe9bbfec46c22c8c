/*
 * Builds a small self-running level and feeds it enemies. On first entering the tree, the node
 * seeds the cosmetic generator, registers the combat kinds, creates its managers, parses the
 * built-in map and places the towers, then switches on physics processing. From there each physics
 * step counts down a timer that releases grunts at the map's first spawn point until the wave is
 * complete. The map text, the tower cells and the painted road all rely on the road being row 2,
 * so they have to change together.
 */
#include "sandbox/tower_kinds_demo.h"

#include <string>

#include "effects/combat/damage_number_manager.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/tiles/tile_map_parser.h"
#include "entities/combat_kinds.h"
#include "entities/enemy/enemy.h"
#include "entities/pool/pool_manager.h"
#include "entities/spawn_point/spawn_point.h"
#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "entities/tower/slow_tower/slow_tower.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/status_effects/enemy_status_manager.h"
#include "gameplay/tiles/tiles.h"
#include "utilities/upgrade_table.h"

ENGINE_REGISTER_CLASS(TowerKindsDemo)

using engine::Vec2;
using engine::Vec2i;

namespace {
std::unique_ptr<Tower> make_tower(TowerType type) {
    // With no default label, a compiler can warn when a new TowerType has no case. BASE yields
    // null, which the caller skips.
    switch (type) {
    case TowerType::ARROW: return ArrowTower::Scene::instantiate();
    case TowerType::SLOW: return SlowTower::Scene::instantiate();
    case TowerType::BANK: return BankTower::Scene::instantiate();
    case TowerType::LIGHTNING: return LightningTower::Scene::instantiate();
    case TowerType::FIRE: return FireTower::Scene::instantiate();
    case TowerType::BASE: break;
    }
    return nullptr;
}
} // namespace

const std::vector<TowerKindsDemo::Placement>& TowerKindsDemo::placements() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Rows 1 and 3 are the walls directly above and below the road.
    static const std::vector<Placement> all = {
        {TowerType::ARROW, {1, 1}},
        {TowerType::FIRE, {2, 3}, Enchants::Type::LIGHT},
        {TowerType::SLOW, {3, 1}},
        {TowerType::FIRE, {4, 3}},
        {TowerType::LIGHTNING, {5, 1}},
        {TowerType::BANK, {6, 3}},
    };
    return all;
}

std::string_view TowerKindsDemo::map_text() {
    return "[legend]\n"
           ". empty\n"
           "# type=WALL\n"
           "R type=SPAWN_POINT direction=1,0\n"
           "C type=CORE\n"
           "[grid]\n"
           "##########\n"
           "##########\n"
           "R........C\n"
           "##########\n"
           "##########\n";
}

void TowerKindsDemo::buy_demo_upgrades(UpgradeTable& table) {
    table.set(UpgradeId::ARROW_TOWER_MULTISHOT, 1)
        .set_data(UpgradeId::ARROW_TOWER_MULTISHOT, "damage", 0.1)
        .set(UpgradeId::BANK_TOWER_DAMAGE, 0.015)
        .set_data(UpgradeId::BANK_TOWER_DAMAGE, "min_damage", 25)
        .set(UpgradeId::LIGHTNING_TOWER_JUMPS, 1);
}

TowerKindsDemo::TowerKindsDemo() : engine::Node2D("TowerKindsDemo"), LevelInterface(*this, SEED) {}

TowerKindsDemo::~TowerKindsDemo() = default;

void TowerKindsDemo::_enter_tree() {
    // A node taken out and added back enters the tree again; without this guard it would gain a
    // second set of managers, tiles and towers.
    if (started_) return;
    started_ = true;
    // Looks draw from the cosmetic generator: seed it too, so the scene always looks the same.
    CombatSound::cosmetic_rng().seed(SEED);
    register_combat_kinds();
    make_child<EnemyStatusManager>();
    make_child<PoolManager>();
    damage_numbers_ = make_child<DamageNumberManager>();
    DamageNumberManager::set_display_mode_reader([] { return DamageNumberManager::DisplayMode::ALL; });

    auto layer = engine::TileMapParser::parse(std::string(map_text()), "tower_kinds_demo.map", Tiles::layer_schema());
    // Leaving here means no towers are placed and the spawn handle stays empty. started_ is
    // already set, so entering the tree again does not retry.
    if (!layer) {
        engine::log_warning("TowerKindsDemo: its map does not read; the scene stays empty");
        return;
    }
    auto tiles = std::make_unique<Tiles>();
    tiles->portrait_layout = false;
    tiles->set_layer(std::move(*layer));
    tiles_ = static_cast<Tiles*>(add_child(std::move(tiles)));
    Tiles::Entities made = tiles_->generate_entities();
    if (!made.spawn_points.empty()) spawn_point_ = engine::Handle<engine::Node>(made.spawn_points.front().get());

    for (const Placement& p : placements()) {
        std::unique_ptr<Tower> tower = make_tower(p.type);
        if (!tower) continue;
        // Half a cell is added to reach the middle: cell {2, 3} lands at 2.5 by 3.5 cells.
        // Position, cell and enchant are set before add_child, so they are in place when the tower
        // joins the scene.
        tower->set_position((p.cell.to_vec2() + Vec2{0.5f, 0.5f}) * Tiles::CELL_SIZE);
        tower->coords = p.cell;
        tower->enchant = p.enchant;
        towers_.emplace_back(static_cast<Tower*>(add_child(std::move(tower))));
    }
    set_physics_process(true);
}

// The reader was installed through a static function and would otherwise outlive this node.
void TowerKindsDemo::_exit_tree() { DamageNumberManager::set_display_mode_reader(nullptr); }

void TowerKindsDemo::_physics_process(double delta) {
    if (spawned_ >= WAVE_SIZE) return;
    spawn_left_ -= delta;
    // Repeated subtraction leaves rounding residue, so a step meant to land on zero may end
    // slightly above it; the tolerance stops that from delaying a grunt by a step. The timer
    // starts at 0, so the first step spawns at once.
    if (spawn_left_ > 1e-9) return;
    // Adding instead of assigning carries the overshoot forward: a timer at -0.1 becomes 0.6,
    // which keeps the average spacing at 0.7 s.
    spawn_left_ += SPAWN_SECONDS;
    spawn_grunt();
}

void TowerKindsDemo::spawn_grunt() {
    engine::Node* point = spawn_point_.get();
    if (!point) return;
    auto grunt = Enemies::instantiate(Enemies::Types::GRUNT);
    grunt->spawn_point = spawn_point_;
    grunt->wave_prop_overrides.set("max_health", GRUNT_HEALTH);
    Enemy* added = static_cast<Enemy*>(add_child(std::move(grunt)));
    // The count rises after a real spawn, so an early return above uses up none of the wave.
    // Indices start at 0.
    added->spawn_index = spawned_++;
}

void TowerKindsDemo::core_enter_with_enemy(Enemy& enemy) {
    // Reaching the core costs nothing in this level; the enemy is just removed.
    enemy.is_dead = true;
    enemy.destroy();
}

std::vector<Tower*> TowerKindsDemo::get_towers() const {
    std::vector<Tower*> out;
    // Handles are resolved on each call and not filtered, so callers must test each entry for
    // null.
    for (const auto& h : towers_) out.push_back(h.get());
    return out;
}

void TowerKindsDemo::_draw(engine::Canvas& canvas) {
    canvas.draw_rect(engine::Rect2({0, 0}, DESIGN_SIZE), engine::Color::from_rgb24(0x1d2433));
    // The road, under the walls' edges.
    canvas.draw_rect(engine::Rect2({0, 2 * Tiles::CELL_SIZE.y}, {DESIGN_SIZE.x, Tiles::CELL_SIZE.y}),
                     engine::Color::from_rgb24(0x2c3850));
}

/*
 * Links each tower type to a factory for its scene, so the catalogue can create towers without
 * knowing their classes.
 */
#include "entities/tower/tower_kinds.h"

#include "entities/tower/arrow_tower/arrow_tower.h"
#include "entities/tower/bank_tower/bank_tower.h"
#include "entities/tower/fire_tower/fire_tower.h"
#include "entities/tower/fire_tower/fire_tower_ball.h"
#include "entities/tower/lightning_tower/lightning_tower.h"
#include "entities/tower/slow_tower/slow_tower.h"
#include "entities/tower/towers.h"

namespace {
// The returned function captures nothing. On each call it makes a new instance and passes
// ownership on as a Tower pointer.
template <class Kind>
TowerTypeRow::Scene scene_of() {
    return [] { return std::unique_ptr<Tower>(Kind::Scene::instantiate().release()); };
}
} // namespace

void register_tower_kinds(Towers& towers) {
    towers.register_scene(TowerType::ARROW, scene_of<ArrowTower>());
    towers.register_scene(TowerType::SLOW, scene_of<SlowTower>());
    towers.register_scene(TowerType::BANK, scene_of<BankTower>());
    towers.register_scene(TowerType::LIGHTNING, scene_of<LightningTower>());
    towers.register_scene(TowerType::FIRE, scene_of<FireTower>());
    FireTowerBall::install_as_fireball_spawner();
}

/*
 * Keeps one record per pool source and turns enemy entries and exits into statuses. A record comes
 * from register_pool, takes enemy_entered and enemy_exited calls, and ends with unregister_pool.
 * The slow is remembered by enemy id so that leaving or clearing can end exactly that one, while
 * burn and poison are applied without being tracked.
 */
#include "entities/pool/pool_manager.h"

#include <algorithm>

#include "effects/combat/explosion.h"
#include "effects/combat/slow_zone.h"
#include "engine/core/log.h"
#include "entities/enemy/enemy.h"
#include "gameplay/level/level_world.h"
#include "utilities/upgrade_values.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"

ENGINE_REGISTER_CLASS(PoolManager)

using ST = Status::Type;

namespace {
std::shared_ptr<StatusEntity> make_status(ST type, const engine::Handle<engine::Node>& source, Enemy& enemy,
                                          double value) {
    StatusOptions o;
    o.status_type = type;
    o.source = source;
    o.target = engine::Handle<engine::Node>(&enemy);
    o.effect_value = value;
    o.duration = 0.0;
    return StatusEntity::create(o);
}

// Looks for this very entry by pointer, so an equal status from another pool does not count.
bool holds(const Enemy& enemy, const std::shared_ptr<StatusEntity>& entry) {
    if (!enemy.status_component) return false;
    const auto& list = enemy.status_component->get_statuses_of_type(entry->status_type);
    return std::find(list.begin(), list.end(), entry) != list.end();
}
} // namespace

// --- Pool ----------------------------------------------------------------------------

void PoolManager::Pool::enemy_entered(Enemy& enemy) {
    // The handle is tested between steps because the reference would dangle if applying a status
    // destroyed the enemy.
    engine::Handle<Enemy> alive(&enemy);
    handle_slow(enemy);
    if (alive) handle_burn(enemy);
    if (alive) handle_poison(enemy);
}

// The new slow goes on before the older one comes off, so an accepted replacement leaves no gap.
// The new entry is recorded even when it was refused and no older one is held, so a map entry
// alone does not prove that the enemy is slowed.
void PoolManager::Pool::handle_slow(Enemy& enemy) {
    const engine::ObjectId key = enemy.get_instance_id();
    std::shared_ptr<StatusEntity> fresh = make_status(ST::ENEMY_SLOW, source, enemy, slow_amount);
    Status::apply_status(fresh);
    auto it = applied_statuses.find(key);
    std::shared_ptr<StatusEntity> older = it != applied_statuses.end() ? it->second : nullptr;
    // A refused new slow (the enemy's slow cap) must not cost the enemy the one it has.
    if (older && !holds(enemy, fresh) && holds(enemy, older)) return;
    if (older) Status::remove_status(older);
    applied_statuses[key] = fresh;
}

// The upgrade is read at every entry, unlike the slow's strength, which is fixed in the record.
void PoolManager::Pool::handle_burn(Enemy& enemy) {
    const UpgradeValues& u = upgrade_values();
    if (u.get_current_level(UpgradeId::BURN_POOL_APPLY_BURN) <= 0) return;
    Status::apply_status(make_status(ST::ENEMY_BURNING, source, enemy, u.get_value(UpgradeId::BURN_POOL_APPLY_BURN)));
}

void PoolManager::Pool::handle_poison(Enemy& enemy) {
    const UpgradeValues& u = upgrade_values();
    if (u.get_current_level(UpgradeId::ARROW_TOWER_POISON_POOL) <= 0) return;
    Status::apply_status(make_status(ST::ENEMY_POISONED, source, enemy, u.get_value(UpgradeId::ARROW_TOWER_POISON_POOL)));
}

void PoolManager::Pool::enemy_exited(Enemy& enemy) {
    auto it = applied_statuses.find(enemy.get_instance_id());
    if (it == applied_statuses.end()) return;
    std::shared_ptr<StatusEntity> slow = it->second;
    // Erased before the removal, so code reacting to it finds no stale entry; the local pointer
    // keeps the status alive meanwhile.
    applied_statuses.erase(it);
    Status::remove_status(slow);
}

void PoolManager::Pool::clear_statuses() {
    auto taken = std::move(applied_statuses);
    // A moved-from map has unspecified contents, hence the explicit clear; the loop walks a local
    // map that calls back into this pool cannot change.
    applied_statuses.clear();
    for (auto& [id, slow] : taken) Status::remove_status(slow);
}

// --- PoolManager -------------------------------------------------------------------------

PoolManager::PoolManager() : engine::Node("PoolManager") {
    slow_amount = SlowZone::BASE_SLOW_AMOUNT + upgrade_values().get_value(UpgradeId::SLOW_AMOUNT);
}

PoolManager::~PoolManager() = default;

void PoolManager::_enter_tree() {
    LevelWorld* world = LevelWorld::of(this);
    if (!world) {
        engine::log_warning("PoolManager: not inside a level; no zone will find it");
        return;
    }
    world->set_pools(this);
    SlowZone::install_as_zone_maker(*world);
}

void PoolManager::_exit_tree() {
    LevelWorld* world = LevelWorld::of(this);
    // If another registry has taken the place since, its registration must survive this exit.
    if (world && world->pools() == this) world->set_pools(nullptr);
}

std::shared_ptr<PoolManager::Pool> PoolManager::register_pool(engine::Node& source) {
    auto pool = std::make_shared<Pool>();
    pool->id = source.get_instance_id();
    pool->source = engine::Handle<engine::Node>(&source);
    pool->slow_amount = slow_amount;
    auto it = pools.find(pool->id);
    if (it != pools.end()) it->second->clear_statuses();
    pools[pool->id] = pool;
    return pool;
}

void PoolManager::unregister_pool(const std::shared_ptr<Pool>& pool) {
    if (!pool) return;
    pool->clear_statuses();
    auto it = pools.find(pool->id);
    // After a replacement, unregistering the older record late must not drop the newer one under
    // the same id.
    if (it != pools.end() && it->second == pool) pools.erase(it);
}

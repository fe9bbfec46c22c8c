/*
 * Acts as a level that tests steer directly: the constructor builds the child nodes, and the
 * overrides pass gem calls on to the stash or keep plain records for a test to read. Built towers
 * and the marked enemy are held as object ids, not pointers, and are looked up again at each
 * query.
 */
#include "support/fixture_level.h"

#include <algorithm>

#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "entities/gem/gem_multi_mesh.h"
#include "entities/gem_stash/gem_stash.h"
#include "entities/tower/tower.h"
#include "gameplay/damage/damage_component.h"
#include "gameplay/status_effects/enemy_status_manager.h"

namespace test_support {

// Node2D is the first base, so it is already constructed when LevelInterface receives *this.
FixtureLevel::FixtureLevel(bool with_wallet, Role role) : LevelInterface(*this, SEED, role) {
    set_name("FixtureLevel");
    global_meter = make_child<DamageComponent>("GlobalDamage");
    make_child<EnemyStatusManager>();
    // Without a wallet both pointers stay null, and the gem methods then report 0, refuse to spend
    // and ignore gains.
    if (!with_wallet) return;
    gem_pool = make_child<GemMultiMesh>();
    gem_stash = static_cast<GemStash*>(add_child(GemStash::Scene::instantiate()));
    gem_stash->set_position(STASH_POSITION);
}

void FixtureLevel::become_ready() {
    // Set before the signal, so a listener that asks is_level_ready() already gets true. The flag
    // starts true; a test that wants towers to wait clears it first.
    ready = true;
    became_ready.emit();
}

double FixtureLevel::get_gem_stash_value() const { return gem_stash ? double(gem_stash->value) : 0.0; }

bool FixtureLevel::spend_gems(int64_t amount) { return gem_stash && gem_stash->spend_gems(amount); }

void FixtureLevel::gain_gems(int64_t amount) {
    if (gem_stash) gem_stash->gain_gems(amount);
}

void FixtureLevel::drop_gems(int count, engine::Vec2 position) { Gem::drop_gems(world(), count, position); }

void FixtureLevel::register_built_tower(engine::Node& tower) { built_towers.push_back(tower.get_instance_id()); }

void FixtureLevel::remove_tower(engine::Node& tower) { std::erase(built_towers, tower.get_instance_id()); }

int FixtureLevel::get_built_tower_count(TowerType type) const {
    return int(std::count_if(built_towers.begin(), built_towers.end(), [type](engine::ObjectId id) {
        // Ids that do not resolve to a Tower are left out of the count but stay in the list.
        const auto* tower = engine::object_cast<Tower>(engine::object_from_id(id));
        return tower && tower->type == type;
    }));
}

Enemy* FixtureLevel::get_marked_enemy() const { return engine::object_cast<Enemy>(engine::object_from_id(marked)); }

bool FixtureLevel::is_marked_enemy(const Enemy& enemy) const { return enemy.get_instance_id() == marked; }

} // namespace test_support

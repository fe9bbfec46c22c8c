#pragma once
// A level for tower and gem tests: the parts of LevelInterface that towers,
// gems and the wallet use, with a GemStash and a GemMultiMesh of its own, a
// global damage meter, a switch for "a wave is in progress", the player's
// mark, the built towers and the action list. Tests drive it by hand.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/node2d.h"
#include "gameplay/level/level_interface.h"

class DamageComponent;
class GemMultiMesh;
class GemStash;

namespace test_support {

class FixtureLevel : public engine::Node2D, public LevelInterface {
public:
    static constexpr uint64_t SEED = 4242;
    /// The wallet sits here, in the level's own (world) coordinates.
    static constexpr engine::Vec2 STASH_POSITION{0.0f, -600.0f};

    /// `with_wallet` false leaves out the stash and the flying-gem pool.
    explicit FixtureLevel(bool with_wallet = true, Role role = Role::RUNNING);

    DamageComponent* global_meter = nullptr;
    GemStash* gem_stash = nullptr;
    GemMultiMesh* gem_pool = nullptr;
    std::vector<engine::ObjectId> built_towers;
    std::vector<PlayerAction> actions;
    bool wave_in_progress = false;
    bool ready = true;
    engine::ObjectId marked = engine::INVALID_OBJECT_ID;
    int stats_updates = 0;
    /// The strength of each camera shake asked for.
    std::vector<float> shakes;

    /// Finishes the set-up: towers waiting for it go on.
    void become_ready();
    /// Tells towers an enemy was released.
    void announce_spawn(engine::ObjectId enemy) { enemy_spawned.emit(enemy); }

    engine::Node2D* get_level_node() override { return this; }
    DamageComponent* get_global_damage_component() override { return global_meter; }
    double get_gem_stash_value() const override;
    bool spend_gems(int64_t amount) override;
    void gain_gems(int64_t amount) override;
    void drop_gems(int count, engine::Vec2 position) override;
    bool is_level_ready() const override { return ready; }
    void register_built_tower(engine::Node& tower) override;
    void remove_tower(engine::Node& tower) override;
    int get_built_tower_count(TowerType type) const override;
    void register_action(const PlayerAction& action) override { actions.push_back(action); }
    bool is_any_wave_in_progress() const override { return wave_in_progress; }
    Enemy* get_marked_enemy() const override;
    bool is_marked_enemy(const Enemy& enemy) const override;
    void update_stats(engine::Object&, bool) override { ++stats_updates; }
    void shake_camera(engine::Vec2, float intensity) override { shakes.push_back(intensity); }
};

} // namespace test_support

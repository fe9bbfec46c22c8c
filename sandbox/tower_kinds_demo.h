#pragma once
// Developer scene: each tower kind fires at a wave. A small map with one road
// from the spawn on the left to the core on the right; beside it an arrow, a
// slow, a bank, a lightning and a fire tower, and a light-enchanted fire
// tower that throws fireballs across the road. Grunts walk in one after the
// other. A level of its own: seeded, so a run of the same length always looks
// the same.

#include <string_view>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"
#include "entities/tower/tower_type.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/level_interface.h"

class DamageNumberManager;
class Tiles;
class Tower;
class UpgradeTable;

class TowerKindsDemo : public engine::Node2D, public LevelInterface {
    ENGINE_CLASS(TowerKindsDemo, engine::Node2D)

public:
    static constexpr engine::Vec2 DESIGN_SIZE{1280, 720};
    static constexpr uint64_t SEED = 11;
    /// Seconds between two grunts of the wave, and how many it has.
    static constexpr double SPAWN_SECONDS = 0.7;
    static constexpr int WAVE_SIZE = 24;
    static constexpr int GRUNT_HEALTH = 400;

    /// One tower of the scene: its kind, its wall cell and its enchant.
    struct Placement {
        TowerType type;
        engine::Vec2i cell;
        Enchants::Type enchant = Enchants::Type::NONE;
    };
    static const std::vector<Placement>& placements();
    /// The map: rows of walls and one road (spawn R, core C).
    static std::string_view map_text();
    /// The upgrades the scene is shown with: a second arrow, bank hits, one more jump.
    static void buy_demo_upgrades(UpgradeTable& table);

    TowerKindsDemo();
    ~TowerKindsDemo() override;

    // LevelInterface
    engine::Node2D* get_level_node() override { return this; }
    bool is_any_wave_in_progress() const override { return true; }
    void core_enter_with_enemy(Enemy& enemy) override;

    /// The towers in placement order (null where one could not be made).
    std::vector<Tower*> get_towers() const;
    DamageNumberManager* get_damage_numbers() const { return damage_numbers_; }
    int spawned() const { return spawned_; }

    void _draw(engine::Canvas& canvas) override;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;

private:
    void spawn_grunt();

    Tiles* tiles_ = nullptr;
    engine::Handle<engine::Node> spawn_point_;
    std::vector<engine::Handle<Tower>> towers_;
    DamageNumberManager* damage_numbers_ = nullptr;
    double spawn_left_ = 0.0;
    int spawned_ = 0;
    bool started_ = false;
};

#pragma once
// A tree with a fixture level, a context of its own (upgrade table, tower
// catalogue, artifacts) and a small single-target tower kind that records
// its shots.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "entities/artifact/artifacts.h"
#include "entities/enemy/enemies.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/tower.h"
#include "entities/tower/towers.h"
#include "support/fixture_level.h"
#include "support/level_teardown.h"
#include "support/upgrade_context.h"

/// Fires at the best target in range (or `targets_per_shot` of them) and records each shot.
class ShotTower : public Tower {
    ENGINE_CLASS(ShotTower, Tower)

public:
    TowerType kind = TowerType::ARROW;
    double rate = 1.0;
    int damage = 10;
    int targets_per_shot = 1;
    /// Game ticks of each shot, and whom it aimed at first.
    std::vector<uint64_t> shot_ticks;
    std::vector<engine::ObjectId> first_targets;
    int retries = 0;

    void configure() override {
        type = kind;
        base_fire_rate = rate;
        base_damage = damage;
        shape = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
    }
    void shoot() override {
        std::vector<Enemy*> targets = get_targettable_enemies(true, targets_per_shot);
        if (targets.empty()) {
            ++retries;
            retry_shoot();
            return;
        }
        shot_ticks.push_back(get_tree()->get_game_ticks());
        first_targets.push_back(targets.front()->get_instance_id());
        add_shoot_cooldown(get_shot_period(level));
        shot.emit();
    }
};

class TowerTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::SceneTree> tree;
    std::unique_ptr<test_support::UpgradeContext> context;
    test_support::FixtureLevel* level = nullptr;
    UpgradeTable* upgrades = nullptr;

    void SetUp() override {
        tree = std::make_unique<engine::SceneTree>();
        context = std::make_unique<test_support::UpgradeContext>(
            *tree, std::vector<ServiceStep>{
                       service_step<Towers>("Towers", [](Services&) { return std::make_unique<Towers>(); }),
                       service_step<Artifacts>("Artifacts", [](Services&) { return std::make_unique<Artifacts>(); }),
                   });
        upgrades = &context->table();
        level = static_cast<test_support::FixtureLevel*>(
            tree->get_root()->add_child(std::make_unique<test_support::FixtureLevel>()));
    }
    void TearDown() override {
        context.reset();
        test_support::end_level(tree);
    }

    Towers& towers() { return context->services().get<Towers>(); }
    Artifacts& artifacts() { return context->services().get<Artifacts>(); }
    void ticks(int n) { tree->run_ticks(n); }

    /// A tower of `kind` at `at`, through its whole start-up (one physics step).
    ShotTower* build(engine::Vec2 at = {}, TowerType kind = TowerType::ARROW,
                     const std::function<void(ShotTower&)>& before = {}) {
        auto tower = engine::PackedScene<ShotTower>::instantiate();
        tower->kind = kind;
        tower->set_position(at);
        if (before) before(*tower);
        auto* t = static_cast<ShotTower*>(level->add_child(std::move(tower)));
        ticks(1);
        return t;
    }
    /// A grunt standing at `at` with `priority` (its nearness to the core).
    Enemy* enemy_at(engine::Vec2 at, double priority = -1000.0, double health = 100.0) {
        auto enemy = Enemies::instantiate(Enemies::Types::GRUNT);
        enemy->active = false;
        enemy->set_position(at);
        enemy->wave_prop_overrides.set("max_health", int(health));
        auto* e = static_cast<Enemy*>(level->add_child(std::move(enemy)));
        e->cached_targetting_priority = priority;
        return e;
    }
};

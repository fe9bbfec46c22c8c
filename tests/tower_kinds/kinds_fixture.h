#pragma once
// A tree with a fixture level (wallet, flying-gem pool, pools, statuses), a
// context of its own (upgrade table, tower catalogue with the five kinds,
// artifacts), and helpers to build real tower kinds, place standing or
// walking enemies, read a small map and hear the combat sounds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/audio.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "entities/spawn_point/spawn_point.h"
#include "entities/tower/tower.h"
#include "support/fixture_level.h"
#include "support/upgrade_context.h"

class Tiles;
class PoolManager;

class KindsTest : public ::testing::Test {
protected:
    struct Sound {
        Audio::sfx sound;
        engine::Vec2 position;
    };

    std::unique_ptr<engine::SceneTree> tree;
    std::unique_ptr<test_support::UpgradeContext> context;
    test_support::FixtureLevel* level = nullptr;
    PoolManager* pools = nullptr;
    UpgradeTable* upgrades = nullptr;
    std::vector<Sound> sounds;

    void SetUp() override;
    void TearDown() override;
    void ticks(int n) { tree->run_ticks(n); }

    /// A tower of the kind at `at` (world), standing on `cell`, through its start-up (one step).
    template <class Kind>
    Kind* build(engine::Vec2 at = {}, engine::Vec2i cell = {}, const std::function<void(Kind&)>& before = {}) {
        auto tower = Kind::Scene::instantiate();
        tower->set_position(at);
        tower->coords = cell;
        if (before) before(*tower);
        auto* t = static_cast<Kind*>(level->add_child(std::move(tower)));
        ticks(1);
        return t;
    }
    /// A grunt standing at `at` with `priority` (its nearness to the core) and `health`.
    Enemy* enemy_at(engine::Vec2 at, double priority = -1000.0, double health = 100.0,
                    Enemies::Types kind = Enemies::Types::GRUNT);
    /// An enemy of `kind` walking `path` (world points) from its start.
    Enemy* walker(std::vector<engine::Vec2> path, Enemies::Types kind = Enemies::Types::GRUNT, double health = 100.0);
    /// A map layer read from `grid` (rows of the legend in kinds_fixture.cpp), numbered, in the level.
    Tiles* map(const std::string& grid);
    /// The world centre of a map cell (the layer sits at the level's origin).
    static engine::Vec2 cell_center(engine::Vec2i cell);

    std::vector<Gem*> gems_on_map() const;
    int64_t gem_value_on_map() const;
    int count_sounds(Audio::sfx sound) const;

private:
    SpawnPoint* spawn_point_ = nullptr;
};

#pragma once
// What the multi-part bosses (slime, twin, centipede) do alike: install their
// scene in the enemy catalogue, hang the shared health pool in the level,
// add the parts they spawn themselves and draw the bar over a part.

#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "entities/enemy/enemies.h"

namespace engine {
class Canvas;
class Node2D;
}
class Enemy;
class HealthComponent;

class BossParts {
public:
    /// Installs `T`'s scene for `type` in the enemy catalogue.
    template <class T>
    static void register_scene(Enemies::Types type) {
        Enemies::set_enemy_scene(type, [] { return std::unique_ptr<Enemy>(T::Scene::instantiate().release()); });
    }

    /// A full pool of `max_health` under the level node (under `boss` without a level),
    /// bound to the boss bar when the level offers one.
    static HealthComponent& add_pool(Enemy& boss, std::string_view name, double max_health);

    /// The pool kept for `main_boss_id`, or null.
    static HealthComponent* find_pool(const std::map<engine::ObjectId, engine::Handle<HealthComponent>>& pools,
                                      const std::optional<engine::ObjectId>& main_boss_id);

    /// Adds a part the boss spawned to the level and hands it to the spawn manager;
    /// the handle tells whether the part outlived both.
    template <class T>
    static engine::Handle<T> add_part(engine::Node2D& level_node, std::unique_ptr<T> part) {
        auto* added = static_cast<T*>(add_child_to(level_node, std::move(part)));
        engine::Handle<T> handle(added);
        register_spawned(*added);
        return handle;
    }

    /// The part's small health bar, centred on `at`.
    static void draw_health_bar(engine::Canvas& canvas, engine::Vec2 at, float width, double ratio);

private:
    static Enemy* add_child_to(engine::Node2D& level_node, std::unique_ptr<Enemy> part);
    static void register_spawned(Enemy& part);
};

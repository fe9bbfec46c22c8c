/*
 * Helpers for bosses made of several enemies: they create and look up the health pool the parts
 * share, put new parts into the level and draw a part's health bar.
 */
#include "entities/enemy/boss_parts.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "entities/enemy/boss_level_services.h"
#include "entities/enemy/enemy.h"
#include "gameplay/level/level_interface.h"

HealthComponent& BossParts::add_pool(Enemy& boss, std::string_view name, double max_health) {
    auto pool = std::make_unique<HealthComponent>();
    pool->set_name(std::string(name));
    pool->max_health = max_health;
    LevelInterface* level = boss.level();
    // Under the level node the pool does not go down with the boss that made it, so other parts
    // can keep using it. Without a level it becomes the boss's own child.
    engine::Node* parent = level && level->get_level_node() ? static_cast<engine::Node*>(level->get_level_node()) : &boss;
    auto* pool_node = static_cast<HealthComponent*>(parent->add_child(std::move(pool)));
    pool_node->set_health(max_health, true);
    if (BossLevelServices* services = BossLevelServices::of(&boss)) services->set_boss_health_component(*pool_node);
    return *pool_node;
}

HealthComponent* BossParts::find_pool(const std::map<engine::ObjectId, engine::Handle<HealthComponent>>& pools,
                                      const std::optional<engine::ObjectId>& main_boss_id) {
    // Null covers three cases: no main boss id, no pool under that id, and a pool that has been
    // freed.
    if (!main_boss_id) return nullptr;
    auto it = pools.find(*main_boss_id);
    return it == pools.end() ? nullptr : it->second.get();
}

Enemy* BossParts::add_child_to(engine::Node2D& level_node, std::unique_ptr<Enemy> part) {
    return static_cast<Enemy*>(level_node.add_child(std::move(part)));
}

void BossParts::register_spawned(Enemy& part) {
    if (BossLevelServices* services = BossLevelServices::of(&part)) services->register_spawned_enemy(part);
}

void BossParts::draw_health_bar(engine::Canvas& canvas, engine::Vec2 at, float width, double ratio) {
    // The given point is the middle of the bar's top edge. The ratio is clamped, so a width of 60
    // at ratio 0.25 fills 15, and 1.2 fills 60.
    const engine::Rect2 back(at.x - width / 2.0f, at.y, width, 6.0f);
    canvas.draw_rect(back, engine::Color(0.08f, 0.08f, 0.12f, 0.85f));
    canvas.draw_rect(engine::Rect2(back.position, {width * static_cast<float>(std::clamp(ratio, 0.0, 1.0)), 6.0f}),
                     engine::Color::from_rgb24(0xf3695e));
}

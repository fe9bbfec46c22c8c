/*
 * Runs a boss that breaks up into smaller slimes drawing on one shared health pool. The first
 * slime creates the pool in configure and files it under its own id; children carry that id, join
 * the same list and drain the same pool in on_hit. When a slime's health runs out,
 * on_health_depleted calls split, which adds two children, gives them their health and destroys
 * the parent. Defeat and the death sequence are held back while another slime of the boss is
 * alive.
 */
#include "entities/enemy/slime_boss.h"

#include "engine/scene/camera.h"
#include "engine/render/canvas.h"
#include "ui/color_utils.h"
#include "utilities/shapes.h"
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "entities/enemy/boss_parts.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/level/level_interface.h"

ENGINE_REGISTER_CLASS(SlimeBoss)

namespace {

/// The point at arc length `length` along `path` (clamped to its ends).
engine::Vec2 point_at_length(const std::vector<engine::Vec2>& path, double length) {
    if (path.empty()) return {};
    if (length <= 0.0 || path.size() == 1) return path.front();
    // Uses up the length segment by segment. On (0,0), (100,0), (100,50) a length of 120 spends
    // 100 on the first segment and the other 20 gives (100,20). Segments of zero length are passed
    // over, which avoids dividing by zero.
    for (size_t i = 1; i < path.size(); ++i) {
        const double segment = path[i - 1].distance_to(path[i]);
        if (length <= segment && segment > 0.0) return path[i - 1].lerp(path[i], static_cast<float>(length / segment));
        length -= segment;
    }
    return path.back();
}

} // namespace

void SlimeBoss::register_kind() {
    BossParts::register_scene<SlimeBoss>(Enemies::Types::SLIME_BOSS);
}

SlimeBoss::SlimeBoss() { set_name("SlimeBoss"); }

void SlimeBoss::configure() {
    type = Enemies::Types::SLIME_BOSS;
    // Splits starts at 1, giving speed 37.5 and scale 0.85; the fifth generation has 187.5 and
    // about 0.44. The cap of 250 lies beyond MAX_SPLITS.
    movement_velocity = std::min(50.0 * splits * 0.75, 250.0);
    base_scale = std::pow(0.85, splits);
    sway_wave_length = std::numbers::pi;
    sway_wave_amplitude = 4 * splits;
    core_damage = 99;
    Enemy::configure();
    // The kind draws its own body; the plain disc stays hidden.
    if (sprite) sprite->hide();
    if (light_occluder) light_occluder->polygon = Shapes::scale(Shapes::circle(BODY_RADIUS, 24), BODY_STRETCH);

    // A child arrives with the id already set by split: it joins the list and must not create
    // another pool.
    if (main_boss_id) {
        boss_spawns[*main_boss_id].emplace_back(this);
        return;
    }
    // The first slime: the pool holds the whole boss, the slime a quarter of it.
    const double pool_health = health_component->max_health;
    health_component->set_health(0.25 * pool_health);
    health_component->max_health = 0.25 * pool_health;
    max_health = static_cast<int>(0.25 * pool_health);
    // This quarter is handed on to the first two children, on top of their regular health.
    left_over_health = 0.25 * pool_health;
    main_boss_id = get_instance_id();

    HealthComponent& pool = BossParts::add_pool(*this, "SlimeBossPool", pool_health);
    shared_health_components[*main_boss_id] = engine::Handle<HealthComponent>(&pool);
    boss_spawns[*main_boss_id] = {engine::Handle<SlimeBoss>(this)};
}

HealthComponent* SlimeBoss::get_pool() const { return BossParts::find_pool(shared_health_components, main_boss_id); }

HealthComponent* SlimeBoss::get_boss_coin_health_component_override() { return get_pool(); }

void SlimeBoss::on_hit(const std::shared_ptr<DamageEntity>& hit) {
    if (!listening_) return;
    // The base handling can end this slime, so the handle is checked before members are used
    // again.
    engine::Handle<SlimeBoss> self(this);
    Enemy::on_hit(hit);
    if (!self) return;
    CombatSound::play(Audio::sfx::SLIME_HIT, get_global_position(), 0.9f, 1.1f, 0.0f);
    // The pool takes what the slime lost, at least 1 like any hit, once and
    // silently: no second report to meters, numbers or the overkill chain.
    if (HealthComponent* pool = get_pool()) {
        // A hit of 30 with 10 overkill takes 20 from the pool.
        const double amount = std::max(1.0, hit->damage - hit->overkill_amount);
        pool->set_health(pool->get_health() - amount);
    }
    check_drop_boss_coins();
}

engine::Task<> SlimeBoss::on_health_depleted() {
    // Splitting comes first, so that the splitting flag is set and the children are listed before
    // the base death handling can ask for a defeat.
    split();
    co_await Enemy::on_health_depleted();
}

bool SlimeBoss::split() {
    // Exactly 50 maximum health still splits, the fifth generation does not, and the flag refuses
    // a second split of the same slime.
    if (health_component->max_health < MIN_SPLIT_HEALTH || splits >= MAX_SPLITS || splitting) return false;
    HealthComponent* pool = get_pool();
    LevelInterface* level = this->level();
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    if (!pool || !level_node) return false;

    // Set before the children are added: from here on hits are ignored and this slime no longer
    // counts as alive.
    splitting = true;
    is_dead = true;
    listening_ = false;

    // Rises with each generation: 0.5 for the first split, 0.95 for the fourth.
    const float pitch = 0.5f + (static_cast<float>(splits) - 1.0f) / 4.0f * 0.6f;
    CombatSound::play(Audio::sfx::SLIME_SPLIT, get_global_position(), pitch - 0.1f, pitch + 0.1f, 0.0f);

    const double share = left_over_health / 2.0;
    engine::Rng& rng = this->rng();
    const int second_path = next_available_path_index();
    engine::Handle<SlimeBoss> self(this);
    for (int i = 0; i < 2; ++i) {
        // With a pool of 4000 the first slime has 1000. Its children get 250 plus a 500 share, 750
        // each; later generations get 125, 62.5 and 31.25. Over all generations that is 1000 +
        // 1500 + 500 + 500 + 500, exactly the pool.
        double health = pool->max_health * 0.25 / std::pow(2.0, splits + 1);
        if (left_over_health > 0.0) {
            health += share;
            left_over_health -= share;
        }
        auto child = SlimeBoss::Scene::instantiate();
        child->set_position(level->to_level_local(get_global_position()));
        // The random shift along the path keeps the two children from sitting on one spot.
        child->traversed_path_length = traversed_path_length + rng.randf_range(-25.0f, 25.0f);
        child->splits = splits + 1;
        child->main_boss_id = main_boss_id;
        child->hide_boss_health_bar = hide_boss_health_bar;
        child->spawned_wave_index = spawned_wave_index;
        child->direction = direction;
        child->spawn_point = spawn_point;
        child->path_offset = rng.randf_range(5.0f, 25.0f);
        child->spawn_index = spawn_index + i;
        child->path_index = i == 0 ? path_index : second_path;
        engine::Handle<SlimeBoss> added_handle = BossParts::add_part(*level_node, std::move(child));
        SlimeBoss* added = added_handle.get();
        if (!added) continue;
        // Replaces the health from the child's own setup, since configure returns early for
        // children without dividing it.
        added->health_component->max_health = health;
        added->health_component->set_health(health);
        added->max_health = static_cast<int>(health);
        added->update_health_bar(true);
        added->active = true;
        // The child appears at three quarters of its size; scale_target holds the full one.
        if (added->sprite) added->sprite->set_scale(engine::Vec2(1, 1) * static_cast<float>(0.75 * added->base_scale));
        added->scale_target = added->base_scale;
        // Adding a child can end this slime; its members must not be touched after that.
        if (!self) return true;
    }
    destroy();
    return true;
}

int SlimeBoss::next_available_path_index() const {
    auto* sp = get_spawn_point_interface();
    if (!sp) return path_index;
    const double walked = traversed_path_length;
    const engine::Vec2 here = point_at_length(path, walked);
    // Paths in turn after the parent's, wrapping around; the first that passes within 10 units.
    for (int k = 1; k < 256; ++k) {
        LevelInterface::EnemyPath candidate = sp->get_path_for_enemy(*this, path_index + k);
        if (candidate.path_index == path_index || candidate.path.empty()) break;
        if (point_at_length(candidate.path, walked).distance_squared_to(here) < 100.0f) return candidate.path_index;
    }
    return path_index;
}

bool SlimeBoss::is_any_other_slime_alive() const {
    if (!main_boss_id) return false;
    auto it = boss_spawns.find(*main_boss_id);
    if (it == boss_spawns.end()) return false;
    for (const auto& handle : it->second) {
        const SlimeBoss* slime = handle.get();
        // Slimes that no longer exist give a null handle, so old entries in the list do no harm.
        if (slime && slime != this && !slime->is_dead) return true;
    }
    return false;
}

void SlimeBoss::register_defeat(bool get_rewards) {
    // A split slime is already gone; only the last slime of the boss brings the defeat.
    if (splitting || is_any_other_slime_alive()) return;
    // Clears any remainder, so the boss bar ends empty.
    if (HealthComponent* pool = get_pool()) pool->set_health(0.0);
    Enemy::register_defeat(get_rewards);
}

engine::Task<bool> SlimeBoss::boss_death_sequence() {
    // Skips the base sequence, which is left for the last slime.
    if (is_any_other_slime_alive()) co_return true;
    bool go_on = co_await Enemy::boss_death_sequence();
    co_return go_on;
}

void SlimeBoss::_process(double delta) {
    Enemy::_process(delta);
    queue_redraw();
}

void SlimeBoss::_draw(engine::Canvas& canvas) {
    // The hidden sprite still carries the animated scale and position, and the body is drawn from
    // them.
    const float r = BODY_RADIUS * std::max(0.0f, sprite ? sprite->get_scale().x : 0.0f);
    if (r <= 0.5f) return;
    const engine::Vec2 at = sprite ? sprite->get_position() : engine::Vec2{};
    // A squat blob: wider than tall, with a darker rim.
    auto blob = Shapes::translate(Shapes::scale(Shapes::circle(r, 40), BODY_STRETCH), at);
    canvas.draw_polygon(blob, ColorUtils::darkened(tint_color, 0.35));
    auto inner = Shapes::translate(Shapes::scale(Shapes::circle(r * 0.86f, 40), BODY_STRETCH), at + engine::Vec2(0, -2));
    canvas.draw_polygon(inner, tint_color);
    // The bar shrinks with the generation: 60 wide for the first slime, 51 for its children.
    BossParts::draw_health_bar(canvas, at + engine::Vec2(0, r + 8.0f), 60.0f * static_cast<float>(base_scale / 0.85), 1.0 - get_health_bar_progress());
}

/*
 * Runs a boss made of two half discs, each an enemy with its own health, that share one pool. The
 * top half is configured first, creates the pool and spawns the bottom half, which carries the
 * same boss id and finds the pool through it. Hits on either half are also taken from the pool.
 * The halves hold handles to each other, so the death of one can speed up the survivor.
 */
#include "entities/enemy/twin_boss.h"

#include "engine/scene/camera.h"
#include "engine/render/canvas.h"
#include "ui/color_utils.h"
#include "utilities/shapes.h"
#include <numbers>

#include "entities/enemy/boss_level_services.h"
#include "entities/enemy/boss_parts.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(TwinBoss)

void TwinBoss::bind_properties(engine::ClassBuilder<TwinBoss>& b) {
    b.property("other_half_spawn_point_index", &TwinBoss::other_half_spawn_point_index);
}

void TwinBoss::register_kind() {
    BossParts::register_scene<TwinBoss>(Enemies::Types::TWIN_BOSS);
}

TwinBoss::TwinBoss() { set_name("TwinBoss"); }

void TwinBoss::configure() {
    type = Enemies::Types::TWIN_BOSS;
    movement_velocity = 60.0;
    sway_wave_length = std::numbers::pi;
    sway_wave_amplitude = 4;
    core_damage = 99;
    Enemy::configure();
    // The kind draws its own body; the plain disc stays hidden.
    if (sprite) sprite->hide();
    if (light_occluder) light_occluder->polygon = half_outline(BODY_RADIUS, 12);
    // Connected before the bottom half returns below, so that it works in both directions.
    before_died.connect([this] { enrage_other_half(); }, this);

    // Without this return the bottom half would make its own pool and spawn yet another half,
    // without end.
    if (half == Half::BOTTOM) {
        shows_bottom_picture = true;
        return;
    }
    // Both halves compute the same maximum from the same entry; the pool holds both.
    const double pool_health = 2.0 * health_component->max_health;
    main_boss_id = get_instance_id();
    HealthComponent& pool = BossParts::add_pool(*this, "TwinBossPool", pool_health);
    shared_health_components[*main_boss_id] = engine::Handle<HealthComponent>(&pool);
    // Comes last because the new half copies main_boss_id and looks the pool up by it.
    spawn_bottom_half();
}

void TwinBoss::generate_light_occluder() {
    if (light_occluder && half == Half::BOTTOM) light_occluder->set_position({0.0f, -BOTTOM_OCCLUDER_OFFSET});
}

std::vector<engine::Vec2> TwinBoss::half_outline(float radius, int segments) const {
    constexpr float pi = std::numbers::pi_v<float>;
    // With y pointing down, the sweep from pi to 2 pi passes through (0,-1) and gives the upper
    // half; 0 to pi gives the lower one.
    return half == Half::TOP ? Shapes::partial_circle(radius, pi, 2.0f * pi, segments)
                             : Shapes::partial_circle(radius, 0.0f, pi, segments);
}

void TwinBoss::spawn_bottom_half() {
    LevelInterface* level = this->level();
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    // Without a level node the top half stays alone; other_half remains empty and
    // enrage_other_half does nothing.
    if (!level_node) return;
    auto bottom = TwinBoss::Scene::instantiate();
    // Must be set before the half is added, because configure decides by it which role to take.
    bottom->half = Half::BOTTOM;
    bottom->set_position(level->to_level_local(get_global_position()));
    bottom->main_boss_id = main_boss_id;
    bottom->wave_prop_overrides = wave_prop_overrides;
    bottom->spawned_wave_index = spawned_wave_index;
    bottom->path_offset = path_offset;
    bottom->other_half = engine::Handle<TwinBoss>(this);
    bottom->spawn_index = spawn_index + 1;

    BossLevelServices* services = BossLevelServices::of(this);
    std::vector<engine::Node*> spawn_points = services ? services->get_spawn_points() : std::vector<engine::Node*>{};
    // An index of -1, or one outside the list, keeps both halves on the same spawn point.
    const bool own_spawn_point = other_half_spawn_point_index != -1 && other_half_spawn_point_index >= 0 &&
                                 other_half_spawn_point_index < static_cast<int>(spawn_points.size());
    if (own_spawn_point) {
        engine::Node* sp = spawn_points[static_cast<size_t>(other_half_spawn_point_index)];
        bottom->spawn_point = engine::Handle<engine::Node>(sp);
        // A spawn point without a 2D position leaves the half at the top half's place.
        if (auto* sp2d = dynamic_cast<engine::Node2D*>(sp)) bottom->set_position(level->to_level_local(sp2d->get_global_position()));
    } else {
        bottom->spawn_point = spawn_point;
        // Ahead of the top half on its own path, not on the spawn point's next one.
        bottom->path_index = path_index;
        bottom->traversed_path_length = BOTTOM_HALF_LEAD;
    }
    // add_part takes over the node; the two halves refer to each other through handles, which turn
    // null when one is gone.
    other_half = BossParts::add_part(*level_node, std::move(bottom));
}

HealthComponent* TwinBoss::get_pool() const { return BossParts::find_pool(shared_health_components, main_boss_id); }

HealthComponent* TwinBoss::get_boss_coin_health_component_override() { return get_pool(); }

void TwinBoss::on_hit(const std::shared_ptr<DamageEntity>& hit) {
    // The base handling can end this half, so the handle is checked before the pool is looked up.
    engine::Handle<TwinBoss> self(this);
    Enemy::on_hit(hit);
    if (!self) return;
    // The pool falls by what the half lost, once and silently; the record
    // itself stays as applied, so meters and numbers keep its true damage.
    if (HealthComponent* pool = get_pool()) pool->set_health(pool->get_health() - (hit->damage - hit->overkill_amount));
}

void TwinBoss::enrage_other_half() {
    TwinBoss* other = other_half.get();
    // The other half may already be gone, and then there is nobody to speed up.
    if (!other) return;
    StatusOptions o;
    o.status_type = Status::Type::ENEMY_FAST;
    o.target = engine::Handle<engine::Node>(other);
    o.effect_value = ENRAGE_SPEEDUP_AMOUNT;
    o.duration = 0.0;
    Status::apply_status(StatusEntity::create(o));
    CombatSound::play(Audio::sfx::SPEEDUP, other->get_global_position(), 1.0f, 1.0f, 3.0f);
}

void TwinBoss::_process(double delta) {
    Enemy::_process(delta);
    // The body follows the sprite's animated scale and position, so it is drawn anew each frame.
    queue_redraw();
}

void TwinBoss::_draw(engine::Canvas& canvas) {
    // The sprite is hidden but still supplies scale and position; a negative scale counts as 0 and
    // nothing is drawn.
    const float r = BODY_RADIUS * std::max(0.0f, sprite ? sprite->get_scale().x : 0.0f);
    if (r <= 0.5f) return;
    const engine::Vec2 at = sprite ? sprite->get_position() : engine::Vec2{};
    // Each half is a half disc, the top one domed upwards, the bottom one downwards.
    const bool top = half == Half::TOP;
    canvas.draw_polygon(Shapes::translate(half_outline(r, 24), at), ColorUtils::darkened(tint_color, 0.3));
    // Both outlines share the centre of the flat edge, so the darker rim shows along the curve and
    // not across the cut.
    canvas.draw_polygon(Shapes::translate(half_outline(r * 0.8f, 24), at), tint_color);
    // The top half's bar sits just below its flat edge, the bottom half's below its dome, which
    // keeps them apart when the halves overlap.
    BossParts::draw_health_bar(canvas, at + engine::Vec2(0, top ? 6.0f : r + 8.0f), 56.0f, 1.0 - get_health_bar_progress());
}

/*
 * Runs a boss made of a chain of enemies that drain one health pool. The head creates the pool,
 * spawns the followers behind itself on its own path and links neighbours with bands; the parts
 * then find the pool and each other through one shared struct of handles. A hit on a part lowers
 * the pool, after which the head rescales the chain and, at zero, starts the death of every
 * remaining part. Slow and shock landing on a follower move to the head, while a speed-up is
 * copied along the chain.
 */
#include "entities/enemy/centipede_boss.h"

#include "engine/scene/camera.h"
#include "engine/render/canvas.h"
#include "ui/color_utils.h"
#include "utilities/shapes.h"
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/combat/explosion.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/boss_level_services.h"
#include "entities/enemy/boss_parts.h"
#include "entities/enemy/centipede_body_connector.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status/status_entity.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(CentipedeBoss)

using ST = Status::Type;

namespace {

constexpr std::string_view SHARED_KEY = "centipede_shared_status";
constexpr float PI = std::numbers::pi_v<float>;

/// The signed angle that turns `from` onto `to`.
float angle_between(engine::Vec2 from, engine::Vec2 to) { return std::atan2(from.cross(to), from.dot(to)); }

/// The mandibles' angle for a walking direction, measured from straight up.
float mandible_angle(engine::Vec2 direction) { return -angle_between(direction, engine::Vec2(0, -1)); }

// Tells a copy made by hand_on from an original. A status without metadata, or without the mark,
// counts as an original.
bool is_shared_copy(const StatusEntity& status) {
    const engine::Variant* flag = status.metadata ? status.metadata->find(SHARED_KEY) : nullptr;
    return flag && flag->to_bool(false);
}

bool is_multi_part_boss(Enemies::Types type) {
    return type == Enemies::Types::SLIME_BOSS || type == Enemies::Types::TWIN_BOSS ||
           type == Enemies::Types::CENTIPEDE_BOSS;
}

} // namespace

void CentipedeBoss::register_kind() {
    BossParts::register_scene<CentipedeBoss>(Enemies::Types::CENTIPEDE_BOSS);
}

CentipedeBoss::CentipedeBoss() { set_name("CentipedeBoss"); }

// --- configuration -------------------------------------------------------------------

void CentipedeBoss::configure() {
    type = Enemies::Types::CENTIPEDE_BOSS;
    movement_velocity = 100.0;
    sway_wave_length = std::numbers::pi;
    sway_wave_amplitude = 4;
    core_damage = 99;
    edge_color = ColorUtils::darkened(ProjectColors::ENEMY_CENTIPEDE_BOSS, 0.5);
    speedup_color = ColorUtils::lightened(ProjectColors::SPEEDUP_STATUS, 0.15);
    Enemy::configure();
    // The kind draws its own body; the plain disc stays hidden.
    if (sprite) sprite->hide();
    if (light_occluder) light_occluder->polygon = Shapes::circle(BODY_RADIUS, 24);

    if (is_head()) {
        setup_head();
    } else {
        mandibles_visible = false;
        health_component->infinite_health = true;
        // Body parts carry the field unset, so they never pass the main-part tests.
        main_boss_id = engine::INVALID_OBJECT_ID;
    }
}

// The order matters: the pool has to be in `shared` before the followers spawn, because they
// receive that same struct and look the pool up through it. The bands come last, since they need
// the finished part list.
void CentipedeBoss::setup_head() {
    main_boss_id = get_instance_id();
    main_part = engine::Handle<CentipedeBoss>(this);
    if (!shared) shared = std::make_shared<Shared>();

    LevelInterface* level = this->level();
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    // The pool takes its size from the head's own maximum. The head's own health then becomes
    // infinite, like a follower's, so that only the pool decides when the boss dies.
    HealthComponent& pool = BossParts::add_pool(*this, "CentipedeBossPool", health_component->max_health);
    shared->main_health_component = engine::Handle<HealthComponent>(&pool);
    health_component->infinite_health = true;

    // The head goes in first, so that an index in this list equals the part number and neighbours
    // in the list are neighbours in the chain.
    shared->parts = {engine::Handle<CentipedeBoss>(this)};
    spawn_body_parts();

    if (level_node) {
        // Ten parts give nine bands, 0-1 up to 8-9. Testing i + 1 against the size avoids the
        // unsigned wrap that size() - 1 would have on an empty list.
        for (size_t i = 0; i + 1 < shared->parts.size(); ++i) {
            auto connector = std::make_unique<CentipedeBodyConnector>();
            connector->parts[0] = engine::Handle<Enemy>(shared->parts[i].get());
            connector->parts[1] = engine::Handle<Enemy>(shared->parts[i + 1].get());
            // The level node takes ownership of the band; `shared` keeps only a handle, which is
            // checked before use when the bands fade.
            auto* added = static_cast<CentipedeBodyConnector*>(level_node->add_child(std::move(connector)));
            shared->body_connectors.emplace_back(added);
        }
    }
    for (CentipedeBoss* part : get_parts()) {
        engine::Handle<CentipedeBoss> from(part);
        part->rewound.connect(
            [this, from] {
                // A sibling's rewind may raise this same signal again. The flag belongs to the
                // head and covers the whole relay, so the parts can't keep rewinding one another.
                if (relaying_rewind_) return;
                relaying_rewind_ = true;
                for (CentipedeBoss* other : get_parts())
                    if (!from.refers_to(other)) other->rewind(true);
                relaying_rewind_ = false;
            },
            this);
    }

    // Value and target start out equal, so the jaws don't swing at spawn. Their scale starts at 0
    // instead and grows to 1 in _physics_process.
    if (path.size() >= 2) mandible_rotation = mandible_rotation_target = mandible_angle(path[1] - path[0]);
    mandible_scale = 0.0;
    passed_world_coords.connect([this](engine::Vec2 point, int index) { on_passed_world_coords(point, index); }, this);
}

// Creates parts 1 to 9 and fills in everything they need before they enter the level. Without a
// level node nothing is spawned and the head stays alone in the list.
void CentipedeBoss::spawn_body_parts() {
    LevelInterface* level = this->level();
    engine::Node2D* level_node = level ? level->get_level_node() : nullptr;
    if (!level_node) return;
    engine::Handle<CentipedeBoss> self(this);
    for (int i = 0; i < MAX_PARTS - 1; ++i) {
        auto part = CentipedeBoss::Scene::instantiate();
        part->set_position(level->to_level_local(get_global_position()));
        // A negative length places the part behind the start of the path: part 1 begins at -65 and
        // part 9 at -585, which keeps the chain spaced as it walks in.
        part->traversed_path_length = -PART_SPACING * (i + 1);
        part->wave_prop_overrides = wave_prop_overrides;
        part->part_number = i + 1;
        part->shared = shared;
        part->spawned_wave_index = spawned_wave_index;
        part->spawn_index = spawn_index;
        part->main_part = engine::Handle<CentipedeBoss>(this);
        part->spawn_point = spawn_point;
        // The chain walks one path, whatever the spawn point's turn would give each part.
        part->path_index = path_index;
        // The handle has to be taken before the next line moves the pointer away.
        shared->parts.emplace_back(part.get());
        BossParts::add_part(*level_node, std::move(part));
        // Adding a part runs code outside this class. If that frees the head, the loop must not
        // touch its members again.
        if (!self) return;
    }
}

// --- shared state ---------------------------------------------------------------------

HealthComponent* CentipedeBoss::get_pool() const { return shared ? shared->main_health_component.get() : nullptr; }

// Null once the head is gone, and also before setup has assigned it, so callers have to check.
CentipedeBoss* CentipedeBoss::get_head() const { return main_part.get(); }

// Returns plain pointers that hold only until a part is freed. Code that may free parts while
// looping has to wrap them in handles first, as on_pool_hit does.
std::vector<CentipedeBoss*> CentipedeBoss::get_parts() const {
    std::vector<CentipedeBoss*> out;
    if (!shared) return out;
    for (const auto& handle : shared->parts)
        if (CentipedeBoss* part = handle.get()) out.push_back(part);
    return out;
}

HealthComponent* CentipedeBoss::get_boss_coin_health_component_override() { return get_pool(); }

double CentipedeBoss::get_health_percentage() const {
    const HealthComponent* pool = get_pool();
    return pool ? pool->get_health_percentage() : Enemy::get_health_percentage();
}

std::shared_ptr<StatusEntity> CentipedeBoss::get_highest_slow_status() const {
    if (is_head()) return Enemy::get_highest_slow_status();
    // The whole chain walks at its head's slow.
    const CentipedeBoss* head = get_head();
    // Names the base version explicitly to read the head's own statuses. Without a head the result
    // is null, even if this part carries a slow itself.
    return head ? head->Enemy::get_highest_slow_status() : nullptr;
}

// --- hits --------------------------------------------------------------------------------

void CentipedeBoss::on_hit(const std::shared_ptr<DamageEntity>& hit) {
    // The base handling may free this part, so the handle is checked before any member is used
    // again.
    engine::Handle<CentipedeBoss> self(this);
    Enemy::on_hit(hit);
    if (!self) return;
    HealthComponent* pool = get_pool();
    // Hits that arrive after the pool has emptied stop here; otherwise each of them would start
    // the deaths of all parts again.
    if (!pool || pool->get_health() <= 0.0) return;
    // The pool takes the hit once and silently: no second report anywhere.
    pool->set_health(pool->get_health() - hit->damage);
    if (CentipedeBoss* head = get_head()) head->on_pool_hit();
}

void CentipedeBoss::on_pool_hit() {
    HealthComponent* pool = get_pool();
    if (!pool) return;
    const double ratio = pool->get_health_percentage();
    std::vector<CentipedeBoss*> parts = get_parts();
    for (CentipedeBoss* part : parts) {
        // Parts shrink with the pool but keep at least 0.7 of their base size here: at half health
        // the factor is 0.7 + 0.3 * 0.5 = 0.85.
        part->scale_target = part->base_scale * (0.7 + 0.3 * ratio);
        part->update_health_bar();
    }
    if (ratio > 0.0) return;
    // One part's death may free another, so the pointers become handles and each is looked up
    // again just before its turn. The tasks are detached, which lets all parts die side by side.
    std::vector<engine::Handle<CentipedeBoss>> handles(parts.begin(), parts.end());
    for (const auto& handle : handles)
        if (CentipedeBoss* part = handle.get()) engine::detach(part->on_health_depleted());
}

// --- statuses ---------------------------------------------------------------------------

void CentipedeBoss::on_status_applied(const std::shared_ptr<StatusEntity>& status) {
    engine::Handle<CentipedeBoss> self(this);
    Enemy::on_status_applied(status);
    if (!self || !status) return;
    // Followers take their slow from the head, so they have to recompute their speed whenever the
    // head's slow changes. This must stay above the check for copies, because a slow passed up by
    // a follower reaches the head as a marked copy.
    if (status->status_type == ST::ENEMY_SLOW && is_head())
        for (CentipedeBoss* part : get_parts())
            if (part != this) part->update_velocity_multiplier();
    // A copy must not be handed on again: a speed-up would otherwise be copied back and forth
    // between the parts without end.
    if (is_shared_copy(*status)) return;

    CentipedeBoss* head = get_head();
    const bool speed_or_shock = status->status_type == ST::ENEMY_SLOW || status->status_type == ST::ENEMY_SHOCK;
    if (speed_or_shock && !is_head() && head) {
        // The copy is applied to the head before this part recomputes its speed, so the new slow
        // is already there to be read.
        hand_on(status, {head}, true);
        update_velocity_multiplier();
    } else if (status->status_type == ST::ENEMY_FAST) {
        // The original stays on this part and the others get copies: with ten parts alive, nine of
        // them.
        std::vector<CentipedeBoss*> others;
        for (CentipedeBoss* part : get_parts())
            if (part != this) others.push_back(part);
        hand_on(status, others, false);
    }
}

void CentipedeBoss::hand_on(const std::shared_ptr<StatusEntity>& status, const std::vector<CentipedeBoss*>& receivers,
                            bool move) {
    if (move) {
        // Off the body part at the end of the frame, not inside its own application.
        engine::Handle<CentipedeBoss> self(this);
        // The captured shared pointer keeps the status alive until the deferred call runs, and the
        // handle covers the case that the part is gone by then.
        std::shared_ptr<StatusEntity> original = status;
        auto take_off = [self, original] {
            CentipedeBoss* part = self.get();
            if (!part) return;
            // Tells on_status_removed that this removal is only a move. Without it the copy just
            // given to the head would be removed as well.
            part->removing_own_ = original.get();
            Status::remove_status(original);
            part->removing_own_ = nullptr;
        };
        if (engine::SceneTree* tree = engine::SceneTree::current()) tree->call_deferred(take_off);
        else take_off();
    }
    // Shock entries are counts that the shock effect itself consumes: they are not tied to their original.
    const bool linked = status->status_type != ST::ENEMY_SHOCK;
    std::vector<std::shared_ptr<StatusEntity>> copies;
    for (CentipedeBoss* receiver : receivers) {
        std::shared_ptr<StatusEntity> copy = status->duplicate();
        copy->target = engine::Handle<engine::Node>(receiver);
        // The mark has to be set before the copy is applied, since the receiver's
        // on_status_applied tests for it.
        copy->metadata->set(SHARED_KEY, true);
        Status::apply_status(copy);
        if (linked) copies.push_back(copy);
    }
    if (!copies.empty()) {
        // The map key is a bare address. Holding the original in handed_originals_ as well keeps
        // that address from being reused by another status while the entry exists.
        handed_[status.get()] = std::move(copies);
        handed_originals_.push_back(status);
    }
}

void CentipedeBoss::on_status_removed(const std::shared_ptr<StatusEntity>& status) {
    engine::Handle<CentipedeBoss> self(this);
    Enemy::on_status_removed(status);
    if (!self || !status) return;
    if (status->status_type == ST::ENEMY_SLOW && is_head())
        for (CentipedeBoss* part : get_parts())
            if (part != this) part->update_velocity_multiplier();
    if (removing_own_ == status.get()) return;
    // Its source took the original away: the copies it handed on go with it.
    auto it = handed_.find(status.get());
    if (it == handed_.end()) return;
    // The entry leaves the map before its copies are removed, because each removal can call back
    // into status handling while the loop runs.
    std::vector<std::shared_ptr<StatusEntity>> copies = std::move(it->second);
    handed_.erase(it);
    std::erase(handed_originals_, status);
    for (const auto& copy : copies) Status::remove_status(copy);
}

void CentipedeBoss::_exit_tree() {
    Enemy::_exit_tree();
    // A part that leaves early (into the core) takes the statuses it handed on with it.
    auto handed = std::move(handed_);
    // The map was emptied by the move above, and clearing it puts it in a defined state, so
    // callbacks from the removals below find nothing left to hand back.
    handed_.clear();
    handed_originals_.clear();
    for (auto& [original, copies] : handed)
        for (const auto& copy : copies) Status::remove_status(copy);
}

// --- walking and looks ------------------------------------------------------------------

void CentipedeBoss::on_passed_world_coords(engine::Vec2, int k) {
    // The last point of the path starts no segment, so the jaws keep their direction there: with 5
    // points, k = 4 returns.
    if (k < 0 || k + 1 >= static_cast<int>(path.size())) return;
    float target = mandible_angle(path[static_cast<size_t>(k) + 1] - path[static_cast<size_t>(k)]);
    const float current = static_cast<float>(mandible_rotation_target);
    // A new angle more than π away is shifted by a full turn. Going from 3.0 to -3.0 differs by
    // -6.0, so the target becomes about 3.28 and the jaws turn 0.28 instead of swinging all the
    // way back.
    if (target - current > PI) target -= 2.0f * PI;
    else if (target - current < -PI) target += 2.0f * PI;
    mandible_rotation_target = target;
}

void CentipedeBoss::_physics_process(double delta) {
    Enemy::_physics_process(delta);
    if (!is_head()) return;
    // Both motions are damped springs of stiffness 500, whose critical damping is 2 * √500, about
    // 45. At 100 the jaws ease into a new angle; at 30 their growth runs slightly past 1 before
    // settling. Velocity is updated before position, and the new velocity is used at once.
    mandible_velocity_ += (500.0 * (mandible_rotation_target - mandible_rotation) - 100.0 * mandible_velocity_) * delta;
    mandible_rotation += mandible_velocity_ * delta;
    mandible_scale_velocity_ += (500.0 * (1.0 - mandible_scale) - 30.0 * mandible_scale_velocity_) * delta;
    mandible_scale += mandible_scale_velocity_ * delta;
}

// --- death --------------------------------------------------------------------------------

void CentipedeBoss::register_defeat(bool get_rewards) { Enemy::register_defeat(get_rewards && is_head()); }

bool CentipedeBoss::is_final() const {
    BossLevelServices* services = BossLevelServices::of(this);
    if (!services || !services->is_spawn_queue_empty()) return false;
    for (const Enemy* enemy : services->get_active_enemies()) {
        if (!enemy) continue;
        // The head carries its own id and the followers the invalid one, so head and follower
        // don't match here. Between them the next test decides, and it passes only for a part that
        // is already dead.
        if (enemy->main_boss_id && main_boss_id && *enemy->main_boss_id == *main_boss_id) continue;
        if (is_multi_part_boss(enemy->type) && enemy->is_dead) continue;
        return false;
    }
    return true;
}

engine::Task<> CentipedeBoss::blast(int i, float radius, double scale_step, double min_scale) {
    engine::Rng& rng = this->rng();
    std::vector<CentipedeBoss*> parts = get_parts();
    if (parts.empty()) co_return;
    // Three blasts make a full turn: i = 0 points up, 1 and 2 are 120 and 240 degrees round, and 3
    // points up again. The distance is drawn before the part is picked; swapping the two draws
    // would change a seeded fight.
    const engine::Vec2 offset = engine::Vec2(0, -1).rotated(static_cast<float>(i) / 3.0f * 2.0f * PI) *
                                rng.randf_range(25.0f, 50.0f);
    CentipedeBoss* at = parts[rng.bounded(static_cast<uint32_t>(parts.size()))];
    if (LevelInterface* level = this->level()) level->shake_camera(offset.normalized(), 10.0f);
    ExplosionOptions o;
    for (CentipedeBoss* part : parts) {
        if (part->sprite) part->sprite->set_scale(part->sprite->get_scale() - engine::Vec2(0.1f, 0.1f));
        // The target falls with each blast down to min_scale. The six blasts of start_death go
        // from 0.9 to 0.4 of the base size; those of final_sequence reach their floor of 0.7 at i
        // = 11.
        part->scale_target = part->base_scale * std::max(min_scale, 1.0 - scale_step * (i + 1));
        o.excluded_enemies.push_back(part->get_instance_id());
    }
    o.base_damage = 500.0;
    o.damage_multipliable = false;
    o.source = engine::Handle<engine::Node>(this);
    o.base_radius = static_cast<int>(radius);
    o.type = Explosion::ExplosionType::BOSS_DEFEAT;
    o.fireball_direction = -direction;
    if (LevelWorld* w = world()) Explosion::explode_at(*w, at->get_global_position() + offset, ExplosionEntity(o));
}

// The death waits count physics steps, not frames, like every gameplay wait:
// a seeded fight blasts at the same steps at any frame rate.
engine::Task<> CentipedeBoss::start_death() {
    // The first blast comes at once and the sixth after 1.25 seconds, inside the 1.5 seconds that
    // boss_death_sequence waits.
    for (int i = 0; i < 6; ++i) {
        if (i > 0) co_await engine::wait_seconds(0.25, false, true);
        co_await blast(i, 100.0f, 0.1, 0.0);
    }
}

engine::Task<bool> CentipedeBoss::final_sequence() {
    engine::Handle<CentipedeBoss> self(this);
    co_await engine::wait_seconds(3.0, false, true);
    died.emit();
    // Listeners to the signal may free this part, so the handle is checked before the loop uses
    // it.
    if (!self) co_return false;
    // Followers run the same waits without blasting, so they finish together with the head. The
    // pauses grow from 0.25 to 0.725 seconds and add up to 9.75.
    for (int i = 0; i < 20; ++i) {
        if (is_head()) co_await blast(i, 200.0f, 0.025, 0.7);
        co_await engine::wait_seconds(0.25 + 0.025 * i, false, true);
    }
    co_return false;
}

engine::Task<bool> CentipedeBoss::boss_death_sequence() {
    co_await engine::wait_seconds(0.1, false, true);
    // Decided once, before the long waits, so enemies that come or go during them don't change
    // which ending plays.
    const bool final = is_final();
    LevelInterface* level = this->level();
    if (level && level->is_marked_enemy(*this)) level->untarget_marked_enemy();
    BossLevelServices* services = BossLevelServices::of(this);
    if (final && services && services->get_level_id() == FINAL_LEVEL_ID) {
        co_await final_sequence();
        co_return false;
    }
    // Detached so that the blasts run during the wait below and not before it. Only the head
    // starts them, or every part would set off its own series.
    if (is_head()) engine::detach(start_death());
    co_await engine::wait_seconds(1.5, false, true);
    // Each dying part gets here, but repeated calls only set the same fade target again.
    if (shared)
        for (const auto& handle : shared->body_connectors)
            if (CentipedeBodyConnector* connector = handle.get()) connector->disappear();
    co_return true;
}

StatsBlock CentipedeBoss::get_stats(int stats_level) const {
    StatsBlock block = Enemy::get_stats(stats_level);
    // Replaces the first entry with the pool's current and maximum health, so it relies on the
    // base block listing health first. Without a pool the base block stays as it is.
    if (const HealthComponent* pool = get_pool(); pool && !block.items.empty())
        block.items.front().value = StringUtils::format_number(std::round(pool->get_health())) + " / " +
                                    StringUtils::format_number(std::round(pool->max_health));
    return block;
}

void CentipedeBoss::_process(double delta) {
    Enemy::_process(delta);
    queue_redraw();
}

void CentipedeBoss::_draw(engine::Canvas& canvas) {
    const float s = std::max(0.0f, sprite ? sprite->get_scale().x : 0.0f);
    const float r = BODY_RADIUS * s;
    // A part that has shrunk to almost nothing, or has no sprite, draws nothing at all, including
    // the head's bar.
    if (r <= 0.5f) return;
    const engine::Vec2 at = sprite ? sprite->get_position() : engine::Vec2{};
    if (is_head() && mandibles_visible) {
        const float m = static_cast<float>(std::max(0.0, mandible_scale)) * s;
        for (float side : {-1.0f, 1.0f}) {
            // One triangle mirrored by `side`. It turns about the body's centre before being moved
            // there, and it is drawn ahead of the discs so that they cover its root.
            std::vector<engine::Vec2> jaw = {{side * 14.0f * m, -30.0f * m}, {side * 30.0f * m, -62.0f * m}, {side * 4.0f * m, -44.0f * m}};
            canvas.draw_polygon(Shapes::translate(Shapes::rotate(jaw, static_cast<float>(mandible_rotation)), at),
                                ColorUtils::darkened(tint_color, 0.25));
        }
    }
    canvas.draw_polygon(Shapes::translate(Shapes::circle(r, 36), at + engine::Vec2(0, 6.0f * s)), edge_color);
    canvas.draw_polygon(Shapes::translate(Shapes::circle(r, 36), at), tint_color);
    if (is_head()) BossParts::draw_health_bar(canvas, at + engine::Vec2(0, r + 10.0f), 70.0f, 1.0 - get_health_bar_progress());
}

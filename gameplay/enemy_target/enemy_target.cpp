/*
 * Keeps one enemy marked and moves a rotating picture along with it. Requests come from the input
 * action, from spawn and wave signals, or from the marked enemy's death. They go through untarget,
 * which clears the old mark at once, and complete_target, which sets the new one after the next
 * physics step; in between, current_target is empty. The links hold the connections to marked
 * enemies and are dropped with the mark. Code that goes on using members after an emit first
 * checks that this node still exists.
 */
#include "gameplay/enemy_target/enemy_target.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "effects/polygon_node.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world_picker.h"
#include "entities/enemy/enemy.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_world.h"
#include "gameplay/level/spawn_manager.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "gameplay/status/status.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status/status_options.h"
#include "ui/project_colors.h"
#include "utilities/collision_check.h"
#include "utilities/shapes.h"
#include "utilities/upgrade_values.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(EnemyTarget)

Enemy* EnemyTarget::find_closest_enemy(const CollisionCheck& world, engine::Vec2 pos, float radius,
                                       std::span<const engine::ObjectId> excluded_enemies) {
    // Every hit counts (no cap): a cut-off list in grid order could leave the nearest out.
    static const uint32_t enemy_layer = CollisionCheck::mask_of({"Enemy"});
    Enemy* best = nullptr;
    float best_d = 0.0f;
    world.visit_circle(pos, radius, enemy_layer, std::numeric_limits<int>::max(), [&](const CollisionCheck::SlotHit& hit) {
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
        if (!enemy || enemy->is_dead) return;
        if (std::find(excluded_enemies.begin(), excluded_enemies.end(), hit.owner) != excluded_enemies.end()) return;
        // Squared distances order enemies just as real ones do, without a square root.
        float d = pos.distance_squared_to(enemy->get_global_position());
        if (!best || d < best_d) {
            best = enemy;
            best_d = d;
        }
    });
    return best;
}

EnemyTarget::EnemyTarget() : engine::Node2D("EnemyTarget") {
    active = upgrade_values().get_value(UpgradeId::TARGETTING) == 1.0;
    auto* picture = make_child<PolygonNode>();
    picture->set_name("Sprite");
    std::vector<engine::Vec2> ring = Shapes::circle(40.0f, 4);
    picture->set_polygon(ring);
    picture->set_color(ProjectColors::FAIL_FOREGROUND.with_alpha(0.6f));
    picture_ = picture;
}

EnemyTarget::~EnemyTarget() {
    // These signals are static and outlive this node, so its lambdas must be removed here. The
    // list does not say which signal a connection belongs to, so both are asked.
    for (engine::Connection c : static_connections_) {
        Level::static_signals.wave_started.disconnect(c);
        SpawnManager::static_signals.enemy_spawned.disconnect(c);
    }
}

void EnemyTarget::_ready() {
    has_auto_target_upgrade = upgrade_values().get_value(UpgradeId::TARGETTING_AUTO) == 1.0;
    ZIndex::set_layer(*this, ZIndex::UI);
    hide();
    // Needs has_auto_target_upgrade read above, because this call also looks for a first target
    // when auto-marking applies.
    untarget();
    static_connections_.push_back(Level::static_signals.wave_started.connect(
        [this](engine::ObjectId level, int wave) { on_wave_started(level, wave); }, this));
    static_connections_.push_back(
        SpawnManager::static_signals.enemy_spawned.connect([this](engine::ObjectId id) { on_enemy_spawned(id); }, this));
    set_process_input(true);
}

void EnemyTarget::_exit_tree() {
    // The lambdas in the enemies' signals capture this node, so they are taken out as it leaves
    // the tree; an enemy already gone has nothing to disconnect.
    for (const Link& l : links_) {
        if (Enemy* e = l.enemy.get()) {
            e->died.disconnect(l.died);
            e->destroyed.disconnect(l.destroyed);
        }
    }
    links_.clear();
}

bool EnemyTarget::should_auto_target() const { return has_auto_target_upgrade || ScenarioPlayer::running; }

Enemy* EnemyTarget::get_current_target() const { return current_target.get(); }

void EnemyTarget::_input(const engine::InputEvent& event) {
    if (!active || !event.is_action_pressed(TARGET_ACTION)) return;
    attempt_to_target();
}

void EnemyTarget::attempt_to_target() {
    LevelWorld* world = LevelWorld::of(this);
    engine::SceneTree* tree = get_tree();
    if (!world || !tree) return;
    const engine::Vec2 screen = tree->get_input().get_pointer_position();
    engine::WorldPicker* picker = engine::WorldPicker::of(tree);
    const engine::Vec2 pointer = picker ? picker->screen_to_world(screen) : screen;
    // The nearest under the pointer, among every enemy there (a cut-off list could leave it out).
    static const uint32_t enemy_layer = CollisionCheck::mask_of({"Enemy"});
    Enemy* best = nullptr;
    float best_d = 0.0f;
    world->collision().visit_circle(pointer, TARGET_RADIUS, enemy_layer, std::numeric_limits<int>::max(),
                                    [&](const CollisionCheck::SlotHit& hit) {
                                        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(hit.owner));
                                        // An enemy queued for deletion is passed over too, since
                                        // complete_target would refuse it a step later; another
                                        // one further off can then win.
                                        if (!enemy || enemy->is_dead || enemy->is_queued_for_deletion()) return;
                                        const float d = pointer.distance_squared_to(enemy->get_global_position());
                                        if (!best || d < best_d) {  // the first in grid order wins a tie
                                            best = enemy;
                                            best_d = d;
                                        }
                                    });
    if (best) target(*best);
}

void EnemyTarget::target(Enemy& enemy) {
    if (current_target.refers_to(&enemy)) return;
    // False, so that the release does not start an automatic pick that would compete with this
    // enemy.
    untarget(false);
    engine::detach(complete_target(engine::Handle<Enemy>(&enemy)));
}

engine::Task<> EnemyTarget::complete_target(engine::Handle<Enemy> handle) {
    // The enemy may die or be freed during this wait, which is why a handle crosses it and is
    // checked again below.
    co_await engine::next_physics_frame();
    Enemy* enemy = handle.get();
    if (!enemy || enemy->is_dead || enemy->is_queued_for_deletion()) {
        untarget(true);
        co_return;
    }
    current_target = handle;
    enemy->cached_targetting_priority = enemy->get_targetting_priority();
    // Two requests made within one step both get here, so the second takes off the first one's
    // status before adding its own.
    if (last_applied_vulnerable_status) Status::remove_status(last_applied_vulnerable_status);
    StatusOptions options;
    options.status_type = Status::Type::ENEMY_VULNERABLE;
    options.target = engine::Handle<engine::Node>(enemy);
    options.source = engine::Handle<engine::Node>(this);
    options.duration = 0.0;
    last_applied_vulnerable_status = StatusEntity::create(options);
    Status::apply_status(last_applied_vulnerable_status);
    // Taken before the emit, because a listener may delete this node or the enemy; members must
    // not be touched until both are checked.
    engine::Handle<EnemyTarget> self(this);
    target_changed.emit(enemy->get_instance_id());
    if (!self || !handle) co_return;
    // An enemy asked for twice before the step completes gets here twice; connecting it again
    // would run untarget twice on its death.
    const bool linked = std::any_of(links_.begin(), links_.end(), [&](const Link& l) { return l.enemy == handle; });
    if (!linked) {
        Link link;
        link.enemy = handle;
        link.died = enemy->died.connect([this] { untarget(); }, this);
        link.destroyed = enemy->destroyed.connect([this] { untarget(); }, this);
        links_.push_back(link);
    }
    // follow_target uses one of these at once and leaves one for the next physics step. Each
    // resets interpolation, so the picture appears on the new enemy instead of sliding over from
    // the old one.
    jump_steps_ = 2;
    follow_target();
    show();
    set_physics_process(true);
}

void EnemyTarget::unlink(const Enemy* enemy) {
    for (auto it = links_.begin(); it != links_.end();) {
        // Links whose enemy no longer exists are cleared along the way, so stale entries do not
        // pile up.
        if (!it->enemy.is_valid() || it->enemy.refers_to(enemy)) {
            if (Enemy* e = it->enemy.get()) {
                e->died.disconnect(it->died);
                e->destroyed.disconnect(it->destroyed);
            }
            it = links_.erase(it);
        } else {
            ++it;
        }
    }
}

void EnemyTarget::untarget(bool auto_target) {
    if (Enemy* marked = current_target.get()) {
        unlink(marked);
        if (last_applied_vulnerable_status) Status::remove_status(last_applied_vulnerable_status);
        last_applied_vulnerable_status.reset();
    }
    engine::Handle<EnemyTarget> self(this);
    if (auto_target && should_auto_target() && is_inside_tree()) {
        std::vector<Enemy*> alive;
        for (engine::Node* n : get_tree()->get_nodes_in_group("enemies"))
            if (auto* e = engine::object_cast<Enemy>(n); e && !e->is_dead) alive.push_back(e);
        // Highest first, by priorities as last cached rather than worked out here; equal ones keep
        // their order in the group.
        std::stable_sort(alive.begin(), alive.end(), [](const Enemy* a, const Enemy* b) {
            return a->cached_targetting_priority > b->cached_targetting_priority;
        });
        // The coroutine waits for a physics step before it sets anything, so the reset, signal and
        // hide below come first and cannot wipe out the new mark.
        if (!alive.empty()) engine::detach(complete_target(engine::Handle<Enemy>(alive.front())));
    }
    current_target.reset();
    target_removed.emit();
    if (!self) return;
    hide();
    set_physics_process(false);
}

void EnemyTarget::follow_target() {
    Enemy* enemy = current_target.get();
    if (!enemy) return;
    const engine::Node2D* sprite = enemy->sprite ? enemy->sprite : enemy;
    set_global_position(sprite->get_global_position());
    if (jump_steps_ > 0) {
        --jump_steps_;
        reset_physics_interpolation();
    }
}

void EnemyTarget::_physics_process(double delta) {
    if (!current_target) return;
    follow_target();
    // An eighth of a turn per second, so a full turn takes eight seconds.
    if (PolygonNode* p = picture_.get()) p->set_rotation(p->get_rotation() + float(std::numbers::pi / 4.0 * delta));
}

void EnemyTarget::on_enemy_spawned(engine::ObjectId id) {
    if (current_target || !should_auto_target()) return;
    if (auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id))) target(*enemy);
}

void EnemyTarget::on_wave_started(engine::ObjectId, int) {
    if (current_target || !should_auto_target()) return;
    engine::detach(auto_target_after_wave_start());
}

engine::Task<> EnemyTarget::auto_target_after_wave_start() {
    co_await SpawnManager::static_signals.enemy_spawned;
    // With nothing marked, untarget serves here as the automatic search, picking among the enemies
    // alive after this spawn.
    if (!current_target) untarget();
}

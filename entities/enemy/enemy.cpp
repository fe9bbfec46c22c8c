/*
 * Runs one enemy from entering the level to its removal. Entering the tree builds the child nodes,
 * settles health, path and colours, connects the health and status signals and registers a
 * collision body; physics steps then advance the enemy along a table of path segments. Its place
 * on the path is a travelled length, a segment index and that segment's start length, which must
 * change together. Hits arrive through the health component's signals and lead to springs, boss
 * gem payouts and finally a timed death. Signal handlers may delete the enemy, so code that goes
 * on after emitting usually tests a handle to itself first.
 */
#include "entities/enemy/enemy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <unordered_map>

#include "effects/combat/explosion.h"
#include "effects/spring.h"
#include "effects/combat/explosion_entity.h"
#include "engine/core/mixin_cast.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy_sprite.h"
#include "gameplay/damage/combat_sound.h"
#include "gameplay/damage/damage_entity.h"
#include "gameplay/damage/tower_interface.h"
#include "utilities/upgrade_values.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status_entity.h"
#include "gameplay/status_effects/status_effect.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/shapes.h"
#include "utilities/string_utils.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Enemy)

using engine::Vec2;
using ST = Status::Type;

namespace {
// Whole health from a product; a broken factor (not finite, negative, huge) gives a bounded whole number.
int whole_health(double value) {
    // The test is negated so that NaN, which fails any ordered comparison, ends here too. With
    // value <= 0.0 it would slip through both tests to the cast, and turning NaN into an int is
    // undefined.
    if (!(value > 0.0)) return 0;
    // Infinity stops here as well. The cap fits in a 32-bit int, so the cast below cannot
    // overflow.
    if (value > 1e9) return 1000000000;
    return static_cast<int>(std::trunc(value));
}

} // namespace

engine::Vec2 Enemy::world_to_parent(engine::Vec2 world) const { return to_parent_in(world, world_.get()); }

namespace {
// The inverse of the global transform of the canvas item `parent` stands in (or of its nearest canvas-item ancestor).
engine::Transform2D inverse_global_of(const engine::Node* parent) {
    // The search starts with the parent itself and stops at a canvas layer, because a layer starts
    // a coordinate space of its own and the transforms above it do not apply. With no canvas item
    // found the default transform is returned.
    for (const engine::Node* n = parent; n; n = n->get_parent()) {
        if (n->is_canvas_layer()) break;
        if (n->is_canvas_item()) return static_cast<const engine::CanvasItem*>(n)->get_global_transform().affine_inverse();
    }
    return {};
}
} // namespace

// Answers null without a parent, a tree or a level world, and to_parent_in then works the
// transform out for itself. The world keeps a single entry, so enemies under different parents
// would still get right answers but would keep replacing each other's.
const LevelWorld::ParentFrame* Enemy::shared_parent_frame(LevelWorld* level_world) const {
    const engine::Node* parent = get_parent();
    engine::SceneTree* tree = get_tree();
    if (!parent || !tree || !level_world) return nullptr;
    // Enemies walk in world coordinates under one parent (the level). Its
    // transform is looked up once per physics step and shared through the
    // level's world, not once per enemy.
    LevelWorld::ParentFrame& cache = level_world->parent_frame();
    const uint64_t frame = tree->get_physics_frames();
    // The entry is reused only for the same parent within the same physics step. Outside a step it
    // is rebuilt on every call, since the step counter stands still there while the parent may
    // move.
    if (cache.parent != parent->get_instance_id() || cache.frame != frame || !tree->is_in_physics_step()) {
        cache = {parent->get_instance_id(), frame, inverse_global_of(parent)};
        const engine::Transform2D& t = cache.to_parent;
        // The comparison is exact on purpose: identity lets callers skip the transform altogether,
        // so even a slight shift or turn of the parent has to take the full route.
        cache.identity = t.x == Vec2(1, 0) && t.y == Vec2(0, 1) && t.origin == Vec2();
    }
    return &cache;
}

// Three cases: the shared frame when there is one, the same inverse worked out afresh when there
// is a tree but no world, and the point unchanged when the enemy stands outside a tree.
engine::Vec2 Enemy::to_parent_in(engine::Vec2 world, LevelWorld* level_world) const {
    if (const LevelWorld::ParentFrame* frame = shared_parent_frame(level_world))
        return frame->identity ? world : frame->to_parent.xform(world);
    const engine::Node* parent = get_parent();
    return parent && get_tree() ? inverse_global_of(parent).xform(world) : world;
}

LevelInterface* Enemy::level() const {
    LevelWorld* w = world_.get();
    return w ? &w->level() : nullptr;
}

// Hands out the level's generator by reference, so each draw moves on the sequence that other
// users of it share. Adding, dropping or reordering a draw changes what a given seed replays.
engine::Rng& Enemy::rng() const {
    LevelWorld* w = world_.get();
    // Outside a level: the running level's, else the fixed fallback (never this function again).
    return w ? w->rng() : LevelInterface::rng_of(this);
}

// The id is cleared even when the world has already gone, so both _exit_tree and the destructor
// may call this and the second call returns at once.
void Enemy::remove_area() {
    if (area_ == CollisionCheck::NULL_BODY) return;
    if (LevelWorld* w = world_.get()) w->collision().remove_body(area_);
    area_ = CollisionCheck::NULL_BODY;
}

// Takes world coordinates, not the parent's. The walk does not come through here, as it sends
// position and priority together; this serves jumps such as rewind.
void Enemy::move_area(engine::Vec2 world_position) {
    if (area_ == CollisionCheck::NULL_BODY) return;
    if (LevelWorld* w = world_.get()) w->collision().set_position(area_, world_position);
}

// configure() asks for some of these keys by the same strings, for instance "max_health" and
// "health_multiplier", so a key renamed here has to be renamed there too.
void Enemy::bind_properties(engine::ClassBuilder<Enemy>& b) {
    // Only what wave entries may set; any other key is logged and ignored.
    b.property("max_health", &Enemy::max_health)
        .property("health_multiplier", &Enemy::health_multiplier)
        .property("endless_hp_adjustment", &Enemy::endless_hp_adjustment)
        .property("token_drops", &Enemy::token_drops)
        .property("hide_boss_health_bar", &Enemy::hide_boss_health_bar)
        .property("base_movement_velocity_multiplier", &Enemy::base_movement_velocity_multiplier)
        .property("spawn_point_index", &Enemy::spawn_point_index);
}

Enemy::Enemy() : engine::Node2D("Enemy") {
    slowed_color = ProjectColors::SLOWED_STATUS;
    speedup_color = ProjectColors::SPEEDUP_STATUS;
    // A random starting phase keeps enemies spawned together from hopping in unison. It is drawn
    // from the cosmetic generator and not from rng(), as it only affects looks.
    sprite_animation_progress = CombatSound::cosmetic_rng().randf();
    // The walk's fields, read on every step (see the walk in enemy.h).
    note_step_bytes(&traversed_path_length, &world_ + 1);
}

Enemy::~Enemy() { remove_area(); }

// The health component doubles as the sign that the children exist, so a repeated call does
// nothing. This has to run before configure(), which writes the starting health into that
// component.
void Enemy::build_scene() {
    if (health_component) return;
    health_component = make_child<HealthComponent>();
    status_component = make_child<StatusComponent>();
    sprite_container = make_child<engine::Node2D>("SpriteContainer");
    body_sprite_ = sprite_container->make_child<EnemySprite>();
    sprite = body_sprite_;
    light_occluder = make_child<engine::LightOccluder>("LightOccluder");
    light_occluder->polygon = Shapes::circle(OCCLUDER_RADIUS, 16);
}

// Null when the spawn point has gone or does not offer the interface; configure() then keeps
// whatever path the enemy already has.
LevelInterface::SpawnPointInterface* Enemy::get_spawn_point_interface() const {
    return engine::mixin_cast<LevelInterface::SpawnPointInterface>(spawn_point.get());
}

// --- entering the level ----------------------------------------------------------

void Enemy::_enter_tree() {
    world_ = engine::Handle<LevelWorld>(LevelWorld::of(this));
    // A later entry refreshes only the world handle. Running the rest again would connect the
    // signals twice and add a second pair of springs.
    if (configured_) return;
    configured_ = true;
    build_scene();
    ZIndex::set_layer(*this, ZIndex::ENEMY);
    add_to_group("enemies");

    // These upgrade values are read once and kept for the hit code, so an upgrade bought later
    // does not change them for an enemy already in the level. The explosion rolls, by contrast,
    // read the upgrades at the time of the hit.
    const UpgradeValues& upgrades = upgrade_values();
    partial_drop_ratio_ = upgrades.get_data_value(UpgradeId::BOSS_DEFEAT_PARTIAL_TOKEN, "drop_coin_per_health", 0.1);
    partial_drop_bonus_ = upgrades.get_value(UpgradeId::BOSS_DAMAGE_TAKEN_BASIC_TOKEN_INCREASE);
    per_status_damage_bonus_ = upgrades.get_value(UpgradeId::STATUS_EFFECT_COUNT_INCREASE_DAMAGE) +
                               upgrades.get_value(UpgradeId::STATUS_EFFECT_COUNT_INCREASE_DAMAGE_EXTRA);
    core_bonus_bought_ = upgrades.is_bought(UpgradeId::CORE_LOST_HEALTH_INCREASE_DAMAGE);
    economy_damage_value_ = upgrades.get_value(UpgradeId::ECONOMY_DAMAGE_INCREASE_BY_COINS);
    economy_damage_max_ = upgrades.get_data_value(UpgradeId::ECONOMY_DAMAGE_INCREASE_BY_COINS, "max_damage_increase", 0.3);

    // Comes before the signals are connected, so setting the starting health does not set off the
    // bar animation, and before the path is measured, because it decides offset_path.
    configure();

    // Length and segments are both taken from offset_path, the line really walked. Measuring the
    // unshifted path instead would put the end of the walk before or after the last segment.
    path_length = Shapes::line_length(offset_path);
    build_segments();
    path_segment_index = 0;
    path_segment_start_length = 0.0;
    velocity = movement_velocity * base_movement_velocity_multiplier * movement_velocity_multiplier;
    if (sprite) sprite_rest_position = sprite->get_position();

    health_component->receive_damage.connect([this](const std::shared_ptr<DamageEntity>& hit) { on_hit(hit); }, this);
    health_component->health_depleted.connect([this] { engine::detach(on_health_depleted()); }, this);
    health_component->health_changed.connect([this](double, double) { update_health_bar(); }, this);
    status_component->status_applied.connect([this](const std::shared_ptr<StatusEntity>& s) { on_status_applied(s); }, this);
    status_component->status_removed.connect([this](const std::shared_ptr<StatusEntity>& s) { on_status_removed(s); }, this);
    damage_hook_ = health_component->register_callback(HealthComponent::CallbackEvents::BEFORE_APPLY_DAMAGE, this,
                                                       [this](DamageEntity& hit) { return before_damage_hook(hit); });

    // The body slides on a position spring and grows in on a scale spring.
    // Callbacks rather than properties by name: springs are children, so `this` outlives them.
    position_spring_ = Spring::create({.add_to = this,
                                       .animated_callback = [this](const AnimatedValue& v) { sprite_container->set_position(v.as_vec2()); },
                                       .start = Vec2{},
                                       .target = Vec2{},
                                       .stiffness = 100.0,
                                       .damping = 10.0});
    // Start and target are both zero here; the aim_scale call below gives the real target, so the
    // body grows in when drawn and takes its full size at once when not.
    scale_spring_ = Spring::create({.add_to = this,
                                    .animated_callback = [this](const AnimatedValue& v) { sprite->set_scale(v.as_vec2()); },
                                    .start = Vec2{0, 0},
                                    .target = Vec2{0, 0},
                                    .stiffness = 250.0,
                                    .damping = 17.0});
    generate_light_occluder();
    follow_sprite_with_occluder();
    aim_scale(base_scale);

    if (LevelWorld* w = world_.get())
        area_ = w->collision().add_circle(get_instance_id(), get_global_position(), AREA_RADIUS, "Enemy");
    set_physics_process(true);
    set_process(true);
}

void Enemy::_exit_tree() { remove_area(); }

// Builds the starting values in layers: the kind's row, the spawn point's path, the wave's
// overrides, then the health multipliers and the rounding. A later layer wins, which is why the
// overrides must not be applied before the row.
void Enemy::configure() {
    const EnemyTypeRow& row = Enemies::get_row(type);
    base_color = row.base_color;
    token_drops = row.base_token_drops;
    max_health = row.base_max_health;
    is_boss_ = row.is_boss;

    if (auto* sp = get_spawn_point_interface()) {
        spawn_index_for_spawn_point = sp->get_spawn_index();
        LevelInterface::EnemyPath chosen = sp->get_path_for_enemy(*this, path_index);
        path = std::move(chosen.path);
        path_index = chosen.path_index;
    }
    // The sideways shift is made once, here. Both lines are kept, because move() walks the shifted
    // one but reports corners from the plain one.
    offset_path = path_offset != 0.0 ? Shapes::offset_line(path, float(path_offset)) : path;

    set_properties(wave_prop_overrides);

    LevelInterface* level = this->level();
    // A wave that names max_health outright gets neither the level's multiplier nor the endless
    // adjustment. The endless boss multiplier and the rounding to 5 further down still apply to
    // it.
    if (!wave_prop_overrides.has("max_health")) {
        // The wave's own health_multiplier replaces the level's figure and is not stacked on it.
        // With no level the factor is 1.
        double multiplier = wave_prop_overrides.has("health_multiplier")
                                ? health_multiplier
                                : (level ? level->get_base_health_multiplier(spawned_wave_index) : 1.0);
        // The fraction is dropped at each multiplication, not just at the end. A base of 50 at
        // 1.33 gives 66.5, kept as 66, and the rounding below makes it 65.
        max_health = whole_health(max_health * multiplier);
        if (wave_prop_overrides.has("endless_hp_adjustment"))
            max_health = whole_health(max_health * endless_hp_adjustment);
    }
    if (is_boss_ && level && level->is_any_endless_mode()) {
        max_health = whole_health(max_health * level->get_boss_health_multiplier(spawned_wave_index));
        core_damage = ENDLESS_BOSS_CORE_DAMAGE;
    }
    // Whole multiples of 5, rounded down; never below 5, so no enemy starts dead.
    max_health = (max_health / 5) * 5;
    if (max_health < 5) {
        engine::log_warning("Enemy: health of " + std::string(Enemies::type_name(type)) + " came to " +
                            std::to_string(max_health) + "; using 5");
        max_health = 5;
    }
    health_component->set_health(max_health);
    health_component->max_health = max_health;

    if (is_boss_) {
        if (level && !level->is_any_endless_mode()) level->boss_health_bar_appear(*this);
        coin_drop_thresholds.clear();
        if (partial_drop_ratio_ > 0.0) {
            // A ratio of 0.1 gives ten thresholds, 0 to 0.9; the small subtraction keeps float
            // error in the division from making it eleven. A ratio of 0.3 gives four: 0, 0.3, 0.6
            // and 0.9. Full health is never a threshold, and the loop stops at 1000 however small
            // the ratio.
            int count = static_cast<int>(std::ceil(1.0 / partial_drop_ratio_ - 1e-9));
            for (int i = 0; i < count && i < 1000; ++i) coin_drop_thresholds.push_back(partial_drop_ratio_ * i);
            // Sorting through reverse iterators puts the highest threshold first, so front() is
            // the first one a falling health meets.
            std::sort(coin_drop_thresholds.rbegin(), coin_drop_thresholds.rend());
        }
        next_threshold = coin_drop_thresholds.empty() ? 0.0 : coin_drop_thresholds.front();
    }

    // Rolled before the tints are copied from base_color, since a success changes the enemy's
    // colours.
    roll_explosive();
    tint_target = base_color;
    tint_color = base_color;
}

// The chance climbs with each miss and starts over after a success. With a base of 0.1 the limit
// is 0.2 and the steps are 0.05, 0.1, 0.15 and 0.2, staying at 0.2 until a roll succeeds. A kind
// with no base chance returns before drawing a number.
void Enemy::roll_explosive() {
    if (base_explosive_chance <= 0.0) return;
    const double max = 2.0 * base_explosive_chance;
    const int t = static_cast<int>(type);
    if (t < 0 || t >= Enemies::TYPE_COUNT) return;
    // Kept per kind in the level's world, so a level's seed replays the same fight.
    LevelWorld* w = world_.get();
    // Without a world the chance lives in this local map and is lost on return, so such an enemy
    // rolls at a quarter of the limit.
    std::unordered_map<int, double> none;
    auto& kept = w ? w->kept_explosive_chances() : none;
    double chance = kept.count(t) ? kept[t] : 0.0;
    if (chance == 0.0) chance = max / 4.0;
    if (static_cast<double>(rng().randf()) < chance) {
        is_explosive = true;
        // Zero means "start over": the next roll of this kind reads it and begins again at a
        // quarter of the limit.
        kept[t] = 0.0;
        engine::Color::from_html("#8D00A4", base_color);
        slowed_color = ColorUtils::darkened(slowed_color, 0.5);
        speedup_color = ColorUtils::darkened(speedup_color, 0.5);
    } else {
        kept[t] = std::min(max, chance + max / 4.0);
    }
}

// Looks the kind up without adding an entry. Zero covers both a kind that has not rolled yet and
// one whose last roll succeeded.
double Enemy::get_kept_explosive_chance(const LevelWorld& world, Enemies::Types type) {
    const auto& kept = world.kept_explosive_chances();
    auto it = kept.find(static_cast<int>(type));
    return it == kept.end() ? 0.0 : it->second;
}

// --- walking -----------------------------------------------------------------------

void Enemy::_physics_process(double delta) {
    if (is_dead || !active) return;
    move(delta);
    // The walk may have reached the core or run signal handlers, and either can kill the enemy or
    // take it out of the tree, so both are asked again.
    if (is_dead || !is_inside_tree()) return;

    // The hop is the look of the walk: worked out only while something draws the tree.
    if (springs_shown()) {
        sprite_animation_progress += delta * base_movement_velocity_multiplier * movement_velocity_multiplier;
        if (sprite) {
            // The absolute sine gives a row of bounces that only ever rise from the rest position.
            // Only the sprite moves; the enemy's own position and its collision body stay on the
            // path.
            const double hop = std::fabs(std::sin(sprite_animation_progress * sway_wave_length)) * sway_wave_amplitude;
            sprite->set_position({sprite_rest_position.x, sprite_rest_position.y - float(hop)});
        }
    }

    elapsed_physics_time += delta;
    if (elapsed_physics_time - last_state_registered_at > STATE_INTERVAL) register_state();
}

// Whether this physics step's frame of the level is known and is the identity:
// then a world point is the enemy's own position.
inline bool Enemy::walks_in_world_frame(const LevelWorld* level_world) const {
    // Only reads the shared frame and never refreshes it, so an entry from another step or parent
    // answers false. In move() the first enemy of a step therefore takes the to_parent_in route,
    // which fills the entry, and later enemies under that parent can skip the conversion.
    if (!level_world) return false;
    const LevelWorld::ParentFrame& known = level_world->parent_frame();
    const engine::SceneTree* tree = get_tree();
    const engine::Node* parent = get_parent();
    return known.identity && tree && parent && known.frame == tree->get_physics_frames() && tree->is_in_physics_step() &&
           known.parent == parent->get_instance_id();
}

// Saves the walk's fields beside the position, so that rewind() can resume in the middle of a
// segment without searching the path for the place.
void Enemy::register_state() {
    // Under a level at the origin (unturned, unscaled) the global position is the position.
    const Vec2 at = walks_in_world_frame(world_.get()) ? get_position() : get_global_position();
    previous_states.push_back({at, velocity, traversed_path_length, path_segment_index, path_segment_start_length});
    last_state_registered_at = elapsed_physics_time;
}

// With a world the table is asked of the world, otherwise it is made for this enemy alone. Setting
// direction_segment_ to -1 matches no segment, so the next move looks at the turn again.
void Enemy::build_segments() {
    LevelWorld* world = world_.get();
    segments_ = world ? world->path_segments(offset_path) : LevelWorld::make_path_segments(offset_path);
    direction_segment_ = -1;
}

// Adds the step to the travelled length, then moves the segment index forward until that length
// falls inside a segment. With segments of 100 and 50 and a travelled length of 120, the first is
// passed, its 100 is added to the start length, and the enemy stands 20 into the second, at 0.4 of
// its delta.
void Enemy::move(double delta) {
    // The segment table stands for offset_path (made when the enemy entered).
    if (!segments_) build_segments();
    const LevelWorld::PathSegments& segments = *segments_;
    const int segment_count = static_cast<int>(segments.size());
    if (segment_count < 1) return;
    LevelWorld* world = world_.get();
    traversed_path_length += velocity * delta;
    // At the end of the path the enemy drops to the lowest priority before the level is told. The
    // method returns straight after core_enter_with_enemy and touches nothing more of the enemy,
    // as the level may have dealt with it there.
    if (traversed_path_length >= path_length) {
        traversed_path_length = path_length;
        cached_targetting_priority = -INF;
        if (world) {
            world->collision().set_priority(area_, cached_targetting_priority);
            world->level().core_enter_with_enemy(*this);
        }
        return;
    }
    // A loop rather than a single test, because one long step can pass several corners, and each
    // of them must be announced.
    while (path_segment_index < segment_count) {
        const LevelWorld::PathSegment& seg = segments[size_t(path_segment_index)];
        const double walked = traversed_path_length - path_segment_start_length;
        // A segment of no length is passed over; it has no direction to place anyone on.
        if (seg.length > 1e-6 && walked <= seg.length) {
            const Vec2 at = seg.from + seg.delta * float(walked * seg.inverse_length);
            set_position(walks_in_world_frame(world) ? at : to_parent_in(at, world));
            // Has to be set before the priority, which is worked out from this distance.
            distance_from_core = path_length - traversed_path_length;
            cached_targetting_priority = targetting_priority_in(world ? &world->level() : nullptr);
            // The body and the priority towers rank it by, in one call.
            if (world) world->collision().set_position(area_, at, cached_targetting_priority);
            // The turn is the segment's: looked at when the walk reaches a segment, not every step.
            if (direction_segment_ != path_segment_index) {
                direction_segment_ = path_segment_index;
                // A segment that is not cardinal leaves the direction as it was, and an equal turn
                // is skipped so that direction_changed is not emitted for nothing.
                if (seg.cardinal && !(seg.turn() == direction)) set_direction(seg.turn());
            }
            return;
        }
        // Start length and index advance together and before the signal, so handlers see the enemy
        // already on the next segment.
        path_segment_start_length += seg.length;
        path_segment_index += 1;
        // Reports the corner of the unshifted path where it has one at this index, so listeners
        // get the same point whatever the enemy's sideways offset. The shifted path and then the
        // segment's end are the fallbacks.
        const Vec2 passed = path_segment_index < int(path.size())          ? path[path_segment_index]
                            : path_segment_index < int(offset_path.size()) ? offset_path[path_segment_index]
                                                                           : seg.from + seg.delta;
        engine::Handle<Enemy> self(this);
        passed_world_coords.emit(passed, path_segment_index);
        // A handler may have deleted or killed the enemy. The handle is tested first because
        // is_dead cannot be read from a deleted object, and the world is fetched again since it
        // may have changed as well.
        if (!self || is_dead) return;
        world = world_.get();
    }
}

void Enemy::set_direction(Vec2 new_direction) {
    Vec2 old = direction;
    direction = new_direction;
    direction_changed.emit(old, new_direction);
}

std::shared_ptr<StatusEntity> Enemy::get_highest_slow_status() const {
    return status_component ? status_component->get_status_with_highest_effect_value(ST::ENEMY_SLOW) : nullptr;
}

// Only the strongest slow and the strongest speed-up count, and they multiply: a slow of 0.5 with
// a speed-up of 0.2 gives 0.5 × 1.2 = 0.6. The tint follows the product, so two effects that
// cancel out exactly show the plain colour.
void Enemy::update_velocity_multiplier() {
    double slow = 1.0;
    if (auto s = get_highest_slow_status()) slow = 1.0 - s->effect_value;
    double fast = 1.0;
    if (auto f = status_component ? status_component->get_status_with_highest_effect_value(ST::ENEMY_FAST) : nullptr)
        fast = 1.0 + f->effect_value;
    movement_velocity_multiplier = slow * fast;
    if (movement_velocity_multiplier == 1.0) tint_target = base_color;
    else if (movement_velocity_multiplier < 1.0) tint_target = slowed_color;
    else tint_target = speedup_color;
    // A floor of 0.01, not 0: a fully stunned enemy still creeps.
    velocity = movement_velocity * std::max(movement_velocity_multiplier, 0.01) * base_movement_velocity_multiplier;
}

void Enemy::rewind(bool silent) {
    // Does nothing, and emits nothing, until the history is full. As the history is emptied below,
    // a second rewind has to wait until it has filled again.
    if (previous_states.size() < size_t(MAX_PREVIOUS_STATES)) return;
    State oldest = previous_states.front();
    // The body slides back visibly while the enemy jumps to the snapshot.
    knockback_target = {};
    if (position_spring_ && springs_shown()) {
        // The offset must be taken before the enemy moves. Jumping from x = 300 back to x = 200
        // starts the body at +100, where it was last seen, and the spring then draws it in to
        // zero.
        position_spring_->skip_to(get_global_position() - oldest.global_position);
        position_spring_->set_target(Vec2{});
    } else if (position_spring_) {
        position_spring_->skip_to(Vec2{});
    }
    set_global_position(oldest.global_position);
    // A jump, not a walk: drawn at the snapshot at once, not slid there between two steps.
    reset_physics_interpolation();
    move_area(oldest.global_position);
    velocity = oldest.velocity;
    traversed_path_length = oldest.traversed_path_length;
    // After a rewind across a corner direction_segment_ still names the later segment, so the next
    // move finds a mismatch and turns the enemy back.
    path_segment_index = oldest.path_segment_index;
    path_segment_start_length = oldest.path_segment_start_length;
    previous_states.clear();
    // Works the speed out from the statuses held now, since the snapshot's velocity belongs to
    // those held then.
    update_velocity_multiplier();
    if (!silent) rewound.emit();
}

// A larger value ranks higher. An enemy 40 from the core gets -40 and beats one at 200 with -200,
// and a marked enemy beats both. The level is passed in so that the walk need not look it up
// again.
double Enemy::targetting_priority_in(const LevelInterface* level) const {
    if (level && level->is_marked_enemy(*this)) return INF;
    return -distance_from_core;
}

// The factors stack before the cap: a core damage of 2 on a hard artifact level is 2 × 5 × 3 = 30,
// then held to MAX_CORE_DAMAGE.
int Enemy::get_core_damage() const {
    int damage = core_damage;
    if (LevelInterface* level = this->level()) {
        if (level->is_hard_mode()) damage *= 5;
        if (level->is_artifact_level()) damage *= 3;
    }
    return std::min(damage, MAX_CORE_DAMAGE);
}

// --- hits ----------------------------------------------------------------------------

bool Enemy::before_damage_hook(DamageEntity& hit) {
    LevelInterface* level = this->level();
    if (core_bonus_bought_ && level) hit.damage *= level->get_core_bonus_damage_multiplier();
    if (economy_damage_value_ > 0.0 && level)
        hit.damage *= 1.0 + std::min(economy_damage_value_ * level->get_gem_stash_value(), economy_damage_max_);
    if (per_status_damage_bonus_ > 0.0 && status_component)
        hit.damage *= 1.0 + status_component->get_number_of_status_effects() * per_status_damage_bonus_;
    return true;
}

void Enemy::on_hit(const std::shared_ptr<DamageEntity>& hit) {
    double ratio = get_health_percentage();
    // The body shrinks with lost health but keeps at least 0.7 of its size while hit: at half
    // health the factor is 0.85.
    aim_scale(base_scale * (0.7 + 0.3 * ratio));
    push_scale(-0.1);
    hit_flash();
    if (health_component->get_health() <= 0.0) {
        Vec2 from = get_global_position();
        Vec2 dir = hit->direction;
        LevelWorld* w = world_.get();
        // The killing blow throws the body 40 units along the hit, for a direction of length 1, or
        // to 10 short of a wall within 50. A wall 30 away gives 20; one at the full 50 gives 40,
        // the same as no wall.
        auto wall = w ? w->collision().ray(from, from + dir * 50.0f, {"Wall"}) : std::nullopt;
        knockback_target = wall ? (wall->position - from - dir * 10.0f) : dir * 40.0f;
        if (position_spring_ && springs_shown()) position_spring_->set_target(knockback_target);
        else if (position_spring_) position_spring_->skip_to(knockback_target);
    } else if (position_spring_ && springs_shown()) {
        position_spring_->add_velocity(hit->direction * 5.0f);
    }
    engine::Handle<Enemy> self(this);
    roll_hit_explosion(hit);
    // An explosion set off by this hit may have removed the enemy, so nothing of it is read before
    // this test.
    if (!self) return;
    check_drop_boss_coins();
    if (LevelInterface* level = this->level()) level->update_stats(*this, true);
}

// The body's springs are looks only: with nothing drawing the tree (a
// headless run) a spring is set straight to where it would come to rest and
// a push is dropped, so no spring steps for a picture nobody sees. The
// per-frame looks (tint, health bar, shadow) wait for a drawer too.
bool Enemy::springs_shown() const {
    const engine::SceneTree* tree = get_tree();
    return tree && tree->is_drawn();
}

// The target is noted even before the spring exists, and the spring is then either steered or set
// outright depending on whether the tree is drawn.
void Enemy::aim_scale(double scale) {
    scale_target = scale;
    if (!scale_spring_) return;
    if (springs_shown()) scale_spring_->set_target(Vec2{float(scale), float(scale)});
    else scale_spring_->skip_to(Vec2{float(scale), float(scale)});
}

void Enemy::push_scale(double by) {
    if (scale_spring_ && springs_shown()) scale_spring_->add_velocity(Vec2{float(by), float(by)});
}

void Enemy::hit_flash() {
    flash_ = 1.0;
    queue_redraw();
}

// Only direct hits roll. The second upgrade adds to the first but counts only when the first gives
// something, and no random number is drawn for other kinds or without the upgrade.
void Enemy::roll_hit_explosion(const std::shared_ptr<DamageEntity>& hit) {
    if (hit->damage_type != Damage::DamageType::DIRECT) return;
    const UpgradeValues& upgrades = upgrade_values();
    double chance = 0.0;
    if (is_boss_) {
        if (upgrades.get_value(UpgradeId::EXPLOSIVE_BOSSES) <= 0.0) return;
        chance = upgrades.get_value(UpgradeId::EXPLOSIVE_BOSSES) + upgrades.get_value(UpgradeId::EXPLOSIVE_BOSSES_2);
    } else if (Enemies::is_enemy_elite(type)) {
        if (upgrades.get_value(UpgradeId::EXPLOSIVE_ELITES) <= 0.0) return;
        chance = upgrades.get_value(UpgradeId::EXPLOSIVE_ELITES) + upgrades.get_value(UpgradeId::EXPLOSIVE_ELITES_2);
    } else {
        return;
    }
    if (static_cast<double>(rng().randf()) < chance) hit_explode(hit);
}

void Enemy::hit_explode(const std::shared_ptr<DamageEntity>& hit) {
    if (hit->damage <= 0.0) return;
    const UpgradeValues& upgrades = upgrade_values();
    ExplosionOptions options;
    if (is_boss_) {
        options.base_damage = hit->damage * upgrades.get_data_value(UpgradeId::EXPLOSIVE_BOSSES, "damage", 1.0);
        options.type = Explosion::ExplosionType::BOSS_HIT;
        options.base_radius = 100;
        options.visual_radius = 100;
    } else {
        // The blast takes a share of the hit that caused it: at 0.5 a hit of 40 gives 20. It is
        // drawn at a wider radius than base_radius.
        options.base_damage = hit->damage * upgrades.get_data_value(UpgradeId::EXPLOSIVE_ELITES, "damage", 0.5);
        options.type = Explosion::ExplosionType::ELITE_HIT;
        options.base_radius = 25;
        options.visual_radius = 75;
    }
    options.damage_multipliable = false;
    options.damage_variance = 0.0;
    options.source = hit->source;
    options.fireball_direction = -direction;
    if (LevelWorld* w = world_.get()) Explosion::explode_at(*w, get_global_position(), ExplosionEntity(options));
}

// The flag makes the blast happen at most once. Its damage is a share of the last hit taken, so at
// 0.15 a final hit of 200 gives 30; with no recorded hit the blast still occurs, with a base
// damage of zero.
void Enemy::explode() {
    if (has_exploded) return;
    has_exploded = true;
    auto last = health_component->get_last_damage_entity();
    ExplosionOptions options;
    options.base_damage = (last ? last->damage : 0.0) *
                          upgrade_values().get_data_value(UpgradeId::EXPLOSIVE_GRUNTS, "damage", 0.15);
    options.damage_multipliable = false;
    if (last && last->source) options.source = last->source;
    options.base_radius = 100;
    options.type = Explosion::ExplosionType::EXPLODING_ENEMY;
    options.fireball_direction = -direction;
    if (LevelWorld* w = world_.get()) Explosion::explode_at(*w, get_global_position(), ExplosionEntity(options));
}

void Enemy::check_drop_boss_coins() {
    LevelInterface* level = this->level();
    if (!upgrade_values().is_bought(UpgradeId::BOSS_DEFEAT_PARTIAL_TOKEN) || !level || level->is_game_over() || !is_boss_)
        return;
    // Of a boss made of several parts only the main one pays out, and through the override it can
    // measure a health pool other than its own, so the parts do not pay for the same loss twice.
    if (main_boss_id && *main_boss_id != get_instance_id()) return;
    HealthComponent* pool = get_boss_coin_health_component_override();
    if (!pool) pool = health_component;
    double percentage = pool->get_health_percentage();
    // A quick way out for most hits. After the first payout next_threshold holds the lowest
    // threshold crossed, so getting past this test does not prove a new one was reached; the list
    // of crossed thresholds decides that.
    if (percentage > next_threshold) return;
    double total = fractional_coins_remainder;
    // One threshold's share of the reward. With 42 gems, a ratio of 0.1 and no bonus it is 4.2, so
    // a single hit from 95% to 48% crosses 0.9 to 0.5 and adds five shares.
    const double slice = Enemies::get_gem_drops(type, false) * partial_drop_ratio_ * (1.0 + partial_drop_bonus_);
    for (double threshold : coin_drop_thresholds) {
        if (percentage > threshold) continue;
        if (std::find(boss_coin_drop_thresholds_crossed.begin(), boss_coin_drop_thresholds_crossed.end(), threshold) !=
            boss_coin_drop_thresholds_crossed.end())
            continue;
        boss_coin_drop_thresholds_crossed.push_back(threshold);
        total += slice;
        next_threshold = threshold;
    }
    // A hair of float error must not cost a whole gem (4.2 × 5 is 21).
    double whole = std::floor(total + 1e-9);
    if (whole >= 1.0) level->drop_gems(static_cast<int>(whole), gem_drop_point());
    // The fraction waits for the next payout instead of being lost. The maximum is needed because
    // the small allowance above can round up past the total and leave a tiny negative rest.
    fractional_coins_remainder = std::max(0.0, total - whole);
}

// The bar's progress is the share of health lost, from 0 unhurt to 1 empty. A negative elapsed
// time means no animation is running.
void Enemy::update_health_bar(bool instant) {
    // A new value takes over from wherever the running animation has got to.
    const double target = std::clamp(1.0 - get_health_percentage(), 0.0, 1.0);
    health_bar_to_ = target;
    if (instant) {
        health_bar_elapsed_ = -1.0;
        health_bar_progress_ = target;
    } else {
        health_bar_from_ = health_bar_progress_;
        health_bar_elapsed_ = 0.0;
    }
    queue_redraw();
}

double Enemy::health_bar_ease(double t) {
    if (t <= 0.0) return 0.0;
    // Traced at two points: t = 0.2 gives about 0.87, and t = 0.5 gives about 1.06, already past
    // the target. The progress can thus briefly exceed 1, which the drawing has to allow for.
    if (t >= 1.0) return 1.0;
    // A damped swing: most of the way in the first fifth, a few percent past, then settled.
    return 1.0 - std::pow(1.0 - t, 4.0) * std::cos(2.0 * std::numbers::pi * t);
}

void Enemy::advance_health_bar(double delta) {
    if (health_bar_elapsed_ < 0.0) return;
    health_bar_elapsed_ += delta;
    const double t = health_bar_elapsed_ / HEALTH_BAR_ANIMATION_SECONDS;
    if (t >= 1.0) {
        health_bar_elapsed_ = -1.0;
        // Ends on the exact target rather than on the last eased value, so no error builds up from
        // one hit to the next.
        health_bar_progress_ = health_bar_to_;
    } else {
        health_bar_progress_ = health_bar_from_ + (health_bar_to_ - health_bar_from_) * health_bar_ease(t);
    }
    queue_redraw();
}

void Enemy::follow_sprite_with_occluder() {
    // The shadow grows in, shrinks with the hits and goes with the body.
    if (!light_occluder || !sprite) return;
    const Vec2 scale = sprite->get_scale();
    if (!(light_occluder->get_scale() == scale)) light_occluder->set_scale(scale);
}

double Enemy::get_health_percentage() const {
    return health_component ? health_component->get_health_percentage() : 0.0;
}

double Enemy::get_token_drops() const {
    double bonus = 0.0;
    // The bonuses are added together before they are applied: 0.2 and 0.3 make a factor of 1.5,
    // not 1.56.
    for (const auto& [id, value] : token_drop_multipliers) bonus += value;
    return token_drops * (1.0 + bonus);
}

// Compares the health left with damage counted as on its way: 30 health with 30 incoming is
// already about to die. Without a health component the answer is false.
bool Enemy::is_about_to_die() const { return health_component && health_component->get_health() <= incoming_damage; }

// --- death ------------------------------------------------------------------------------

void Enemy::register_defeat(bool get_rewards) {
    if (LevelInterface* level = this->level()) level->register_defeated_enemy(*this, get_rewards);
}

void Enemy::drop_coins(double multiplier) {
    LevelInterface* level = this->level();
    // Bosses are left out because check_drop_boss_coins pays theirs out bit by bit as their health
    // falls.
    if (!level || level->is_game_over() || is_boss_) return;
    int count = static_cast<int>(Enemies::get_gem_drops(type) * multiplier);
    if (count > 0) level->drop_gems(count, gem_drop_point());
}

// Where the sprite comes to rest on its position spring: gems drop there, so
// that they fly the same way whether or not anything draws the spring.
engine::Vec2 Enemy::gem_drop_point() const {
    if (!position_spring_) return sprite_container->get_global_position();
    // Uses the spring's target, not its present value, which depends on how far the animation has
    // run. The target is in the enemy's own coordinates, hence the conversion.
    return to_global(position_spring_->target.as_vec2());
}

// Gameplay waits count physics steps, not frames, so a seed replays the same
// fight at any frame rate.
engine::Task<> Enemy::on_health_depleted() {
    if (is_dead) co_return;
    // Set before any signal goes out, so a second depletion caused by a handler returns at the
    // test above and the defeat is registered once.
    is_dead = true;
    engine::Handle<Enemy> self(this);
    before_died.emit();
    if (!self) co_return;
    velocity = 0.0;
    register_defeat(true);
    if (!self) co_return;
    if (is_boss_) {
        bool go_on = co_await boss_death_sequence();
        // A false answer from the sequence ends the death here: died is not emitted and the
        // aftermath does not run.
        if (!go_on) co_return;
    }
    co_await engine::wait_seconds(0.3, false, true);
    push_scale(-0.1);
    aim_scale(0.0);
    sprite_container->set_modulate(engine::Color(1, 1, 1, 0));
    if (light_occluder) light_occluder->hide();
    died.emit();
    if (!self) co_return;
    engine::detach(death_aftermath());
}

engine::Task<> Enemy::death_aftermath() {
    engine::Handle<Enemy> self(this);
    auto last = health_component->get_last_damage_entity();
    if (last) {
        // The cast gives null when the source is not a tower, and then no tower is credited with
        // the defeat.
        if (auto* tower = engine::mixin_cast<TowerInterface>(last->source.get())) tower->register_defeated_enemy(*this);
    }
    if (!self) co_return;
    const double zone_chance = upgrade_values().get_value(UpgradeId::SLOW_ZONE);
    if (zone_chance > 0.0 && static_cast<double>(rng().randf()) < zone_chance)
        if (LevelWorld* w = world_.get()) Explosion::create_slow_zone(*w, get_global_position());
    // Gems 0.1 s after the body vanished; the blast then too; gone 0.3 s after it vanished.
    co_await engine::wait_seconds(0.1, false, true);
    drop_coins();
    if (is_explosive) explode();
    co_await engine::wait_seconds(0.2, false, true);
    destroy();
}

void Enemy::destroy() {
    if (is_queued_for_deletion()) return;
    // Leaves the group before the signal, so a handler that goes through "enemies" no longer finds
    // this one. A repeated call stops at the deletion test above.
    remove_from_group("enemies");
    engine::Handle<Enemy> self(this);
    destroyed.emit();
    // A handler of destroyed may already have deleted the enemy, so the handle decides whether
    // there is anything left to free.
    if (self) queue_free();
}

engine::Task<bool> Enemy::boss_death_sequence() {
    LevelInterface* level = this->level();
    if (level && level->is_marked_enemy(*this)) level->untarget_marked_enemy();
    engine::Rng& rng = this->rng();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) co_await engine::wait_seconds(0.35, false, true);
        // The angles are 0, 120, 240 and 360 degrees, so the fourth blast goes the same way as the
        // first, at a distance drawn anew.
        Vec2 offset = Vec2(0, -1).rotated(float(i) / 3.0f * 2.0f * std::numbers::pi_v<float>) * rng.randf_range(25.0f, 50.0f);
        if (LevelInterface* l = this->level()) l->shake_camera(offset.normalized(), 10.0f);
        push_scale(-0.1);
        aim_scale(base_scale * (1.0 - 0.25 * (i + 1)));
        ExplosionOptions options;
        options.base_damage = 500.0;
        options.damage_multipliable = false;
        options.source = engine::Handle<engine::Node>(this);
        options.base_radius = 100;
        // The boss is kept out of its own blasts, which are meant for the enemies around it.
        options.excluded_enemies = {get_instance_id()};
        options.type = Explosion::ExplosionType::BOSS_DEFEAT;
        options.fireball_direction = -direction;
        if (LevelWorld* w = world_.get()) Explosion::explode_at(*w, get_global_position() + offset, ExplosionEntity(options));
    }
    co_await engine::wait_seconds(1.5 - 3 * 0.35, false, true);
    co_return true;
}

// --- statuses --------------------------------------------------------------------------

void Enemy::on_status_applied(const std::shared_ptr<StatusEntity>& status) {
    // Other statuses do not touch the speed, so only these two need the multiplier worked out
    // again.
    if (status->status_type == ST::ENEMY_SLOW || status->status_type == ST::ENEMY_FAST) update_velocity_multiplier();
    if (status->status_type == ST::ENEMY_BURNING || status->status_type == ST::ENEMY_SHOCK) hit_flash();
    engine::detach(update_stats_next_physics_frame(false));
}

void Enemy::on_status_removed(const std::shared_ptr<StatusEntity>& status) {
    if (status->status_type == ST::ENEMY_SLOW || status->status_type == ST::ENEMY_FAST) update_velocity_multiplier();
    engine::detach(update_stats_next_physics_frame(true));
}

engine::Task<> Enemy::update_stats_next_physics_frame(bool) {
    // The refresh waits for the next physics step, so it runs after the signal that asked for it
    // has finished and not in the middle of it. The level is looked up only after the wait.
    co_await engine::next_physics_frame();
    if (LevelInterface* level = this->level()) level->update_stats(*this, true);
}

// --- frames and stats ---------------------------------------------------------------------

void Enemy::_process(double delta) {
    // Tint, health bar and shadow are looks only, kept up while something draws the tree.
    if (!springs_shown()) return;
    // The full change of 0.4 takes 0.15 seconds whatever the frame rate: a frame of 0.015 seconds
    // moves it by 0.04. The hit flash fades over the same time.
    const double rate = 0.4 * delta / 0.15;
    lightening = stats_active ? std::min(0.4, lightening + rate) : std::max(0.0, lightening - rate);
    if (flash_ > 0.0) flash_ = std::max(0.0, flash_ - delta / 0.15);
    engine::Color base = ColorUtils::mix_colors(tint_target, ColorUtils::lightened(tint_target, 0.65), flash_);
    tint_color = ColorUtils::lightened(base, lightening);
    if (body_sprite_) body_sprite_->set_tint(tint_color);
    advance_health_bar(delta);
    follow_sprite_with_occluder();
}

void Enemy::_draw(engine::Canvas& canvas) {
    // The health bar, once the enemy has been hurt.
    if (health_bar_progress_ <= 0.0 || is_dead) return;
    const engine::Rect2 back({-16, -28}, {32, 4});
    canvas.draw_rect(back, ProjectColors::DARK_BACKGROUND);
    // The clamp absorbs the overshoot of the easing, which would otherwise give a negative width.
    // With a quarter of the health lost, 0.75 × 32 = 24 units stay filled.
    const float left = static_cast<float>(std::clamp(1.0 - health_bar_progress_, 0.0, 1.0));
    canvas.draw_rect(engine::Rect2({-16, -28}, {32.0f * left, 4}), tint_target);
}

// Lists health first, then the rows of the active statuses in a fixed order. The status tags go to
// the bottom block in enum order and are not sorted with the rows.
StatsBlock Enemy::get_stats(int) const {
    StatsBlock block;
    block.title = Enemies::get_enemy_name(type, is_explosive);
    StatsRow health_row;
    health_row.name = "HEALTH";
    health_row.value = StringUtils::format_number(std::round(health_component->get_health())) + " / " +
                       StringUtils::format_number(std::round(health_component->max_health));
    block.items.push_back(health_row);

    std::vector<StatsRow> rows;
    std::vector<StatsTag> tags;
    for (int t = 0; t < Status::TYPE_COUNT; ++t) {
        auto type_t = static_cast<ST>(t);
        StatusEffect* effect = status_component->get_status_effect(type_t);
        if (!effect) continue;
        // Taken by value, because the row is recoloured and then moved into the list.
        for (StatsRow row : effect->get_stats()) {
            row.color = Status::get_status_color(type_t);
            row.bold = true;
            row.status_type = type_t;
            rows.push_back(std::move(row));
        }
        tags.push_back({std::string(Status::get_status_name(type_t)),
                        ColorUtils::darkened(Status::get_status_color(type_t), 0.35)});
    }
    auto order = [](const StatsRow& r) {
        for (size_t i = 0; i < STATUS_STATS_ORDER.size(); ++i)
            if (r.status_type && *r.status_type == STATUS_STATS_ORDER[i]) return int(i);
        // Statuses missing from STATUS_STATS_ORDER get a number larger than any index and so come
        // last, sorted by name among themselves.
        return 999999;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const StatsRow& a, const StatsRow& b) {
        int oa = order(a), ob = order(b);
        return oa != ob ? oa < ob : a.name < b.name;
    });
    block.items.insert(block.items.end(), rows.begin(), rows.end());
    if (!tags.empty()) {
        StatsRow statuses;
        statuses.name = "STATUSES";
        statuses.tags = std::move(tags);
        block.bottom_items.push_back(std::move(statuses));
    }
    return block;
}

// A kind without a case, BASE among them, gets 1.0, so a new kind with a larger body needs a case
// of its own.
double Enemy::status_visual_scale_of(Enemies::Types kind) {
    using T = Enemies::Types;
    switch (kind) {
    case T::GRUNT: return 1.1;
    case T::GRUNT_ELITE: return 1.45;
    case T::RUNNER: return 1.0;
    case T::RUNNER_ELITE: return 1.25;
    case T::LEAPER: return 1.0;
    case T::LEAPER_ELITE: return 1.4;
    case T::SHIELDER: return 1.4;
    case T::GRUNT_BOSS: return 2.15;
    case T::RUNNER_BOSS: return 1.65;
    case T::LEAPER_BOSS: return 2.25;
    case T::SLIME_BOSS: return 2.15;
    case T::TWIN_BOSS: return 1.75;
    case T::CENTIPEDE_BOSS: return 2.3;
    default: return 1.0;
    }
}

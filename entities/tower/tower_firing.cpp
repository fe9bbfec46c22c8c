// Tower, second half: targeting, the firing cadence, charge, stop/resume and
// the cast bar.

#include <algorithm>
#include <limits>

#include "effects/charge_effect.h"
#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/scene/scene_tree.h"
#include "entities/enemy/enemy.h"
#include "entities/tower/tower.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/level/level_interface.h"
#include "gameplay/level/level_world.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "utilities/upgrade_values.h"

using engine::Vec2;

namespace {
// The black it blends into carries the colour's own alpha, so only brightness changes: an amount
// of 0.15 leaves 85% of each channel and the opacity as it was.
engine::Color mixed_towards_black(engine::Color c, float amount) {
    return c.lerp(engine::Color{0, 0, 0, c.a}, amount);
}

// Counts as 0 when no scene tree is current, so callers need no null check of their own.
uint64_t game_ticks() {
    engine::SceneTree* tree = engine::SceneTree::current();
    return tree ? tree->get_game_ticks() : 0;
}

// Game milliseconds of a tick count, exact for the counts a level reaches.
double ticks_to_msec(uint64_t ticks) {
    return double(ticks) * 1000.0 / double(engine::SceneTree::PHYSICS_TICKS_PER_SECOND);
}

// Accepts null, so the result of a failed cast can be passed straight in. The about-to-die test
// applies only when the caller asks for it.
bool usable_target(const Enemy* enemy, bool exclude_about_to_die) {
    return enemy && !enemy->is_dead && !enemy->is_queued_for_deletion() &&
           !(exclude_about_to_die && enemy->is_about_to_die());
}
} // namespace

// --- cadence -------------------------------------------------------------------------------

void Tower::_physics_process(double delta) {
    // The cooldown stops at 0: only charges bank shots below it.
    if (shoot_cooldown > 0.0) shoot_cooldown -= delta;
    // The bar and the range area are updated ahead of the early returns below, so both stay
    // current between waves and while the tower is stopped.
    update_cast_time_shader_progress();
    track_range();

    LevelInterface* level_ = get_level();
    // Only shooting waits for a wave. The cooldown has already been lowered above, so a tower can
    // enter a wave ready to fire.
    if (!level_ || !level_->is_any_wave_in_progress()) return;
    if (shoot_cooldown > 0.0 || disabled) return;
    const uint64_t now = game_ticks();
    // Compared in whole ticks, so the 50 ms gap never depends on how the clock's sum rounds.
    if (last_shoot_tick_ && ticks_to_msec(now - *last_shoot_tick_) <= SHOOT_INTERNAL_COOLDOWN_MS) return;
    // Recorded before shoot() runs, so the gap is measured from this attempt whatever shoot()
    // does. The test above refuses a gap equal to the limit: at 60 ticks a second, 3 ticks are
    // exactly 50 ms and are refused, and the fourth tick passes.
    last_shoot_tick_ = now;
    last_shoot_time = ticks_to_msec(now);
    shoot();
}

// --- range ---------------------------------------------------------------------------------------

void Tower::rebuild_range_area(float radius) {
    LevelWorld* w = world_.get();
    if (!w) return;
    CollisionCheck& shapes = w->collision();
    shapes.remove_body(range_area_);
    // These ids came from the old area's events. The new area reports its own entries, so keeping
    // the old ones could leave enemies listed that are outside the new circle.
    in_range_.clear();
    range_radius_ = radius;
    // An area on no layer of its own: explosions and shields find the tower by its small body.
    range_area_ = shapes.add_circle(get_instance_id(), get_global_position(), radius, "Tower", true);
    shapes.set_layer_value(range_area_, "Tower", false);
    shapes.set_mask_value(range_area_, "Enemy", true);
    // track_range compares this frame number with the current one to know when the list can be
    // relied on.
    range_area_frame_ = engine::SceneTree::current() ? engine::SceneTree::current()->get_physics_frames() : 0;
    range_tracked_ = false;
}

// Keeps in_range_ in step with the collision world, rebuilding the area first if there is none yet
// or the fire range has changed. Preview towers get no area, so their targeting always uses the
// direct query.
void Tower::track_range() {
    LevelWorld* w = world_.get();
    if (!w || preview) return;
    const float radius = float(get_fire_range());
    if (range_area_ == CollisionCheck::NULL_BODY || radius != range_radius_) rebuild_range_area(radius);
    CollisionCheck& shapes = w->collision();
    // The event lists cover the whole world, so each event is matched by area. Exits are applied
    // before entries: an enemy with both in one step is removed and then added again, ending up in
    // the list.
    for (const engine::AreaEvent& e : shapes.exit_events())
        if (e.area == range_area_) std::erase(in_range_, e.other_owner);
    // The search keeps ids unique; a duplicate would make the same enemy appear twice among the
    // targets.
    for (const engine::AreaEvent& e : shapes.enter_events())
        if (e.area == range_area_ && std::find(in_range_.begin(), in_range_.end(), e.other_owner) == in_range_.end())
            in_range_.push_back(e.other_owner);
    // The world steps its events on the first read of a physics frame; a read in a later frame
    // than the area's creation has seen it.
    engine::SceneTree* tree = engine::SceneTree::current();
    if (tree && tree->get_physics_frames() > range_area_frame_) range_tracked_ = true;
}

// Collects usable enemies in range, then ranks them by cached_targetting_priority. With
// max_results 1 only the best is returned, above 1 the list is sorted and cut, and with 0 or less
// every enemy found comes back unsorted.
std::vector<Enemy*> Tower::get_targettable_enemies(bool exclude_about_to_die, int max_results) {
    std::vector<Enemy*> found;
    LevelWorld* w = world();
    if (!w) return found;
    const double range = get_fire_range();
    const Vec2 center = get_global_position();

    Enemy* marked = nullptr;
    if (LevelInterface* level_ = get_level()) {
        Enemy* candidate = level_->get_marked_enemy();
        // Squared lengths are compared, which avoids a square root; an enemy exactly at the range
        // still counts.
        if (usable_target(candidate, exclude_about_to_die) &&
            double((candidate->get_global_position() - center).length_squared()) <= range * range)
            marked = candidate;
    }
    if (marked) {
        // When one target is wanted, a marked enemy in range wins outright, whatever its priority.
        if (max_results == 1) return {marked};
        found.push_back(marked);
    }

    // Both sources of ids go through this filter. An id that yields no Enemy becomes null and is
    // rejected, and the marked enemy is skipped because it is already in the list.
    auto consider = [&](engine::ObjectId id) {
        auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id));
        if (enemy == marked || !usable_target(enemy, exclude_about_to_die)) return;
        found.push_back(enemy);
    };
    // Both sides are the fire range converted to float, so exact equality holds as long as the
    // range has not changed since the area was built. After an upgrade it fails until track_range
    // rebuilds the area.
    if (range_tracked_ && float(range) == range_radius_) {
        for (engine::ObjectId id : in_range_) consider(id);
    } else {
        // The area is new or about to change size: ask the world directly this once, for every
        // enemy in range as the tracked area would give (the ranking below picks among them all).
        static const uint32_t enemy_layer = CollisionCheck::mask_of({"Enemy"});
        std::vector<engine::ObjectId> in_circle;
        w->collision().visit_circle(center, float(range), enemy_layer, std::numeric_limits<int>::max(),
                                    [&](const CollisionCheck::SlotHit& hit) { in_circle.push_back(hit.owner); });
        for (engine::ObjectId id : in_circle) consider(id);
    }
    if (found.empty()) return found;

    auto higher = [](const Enemy* a, const Enemy* b) {
        return a->cached_targetting_priority > b->cached_targetting_priority;
    };
    // A single pass replaces the sort here. The comparison is strict, so the first of several
    // equals stays: with priorities 5, 7, 7 the second enemy is chosen, as the stable sort below
    // would also do.
    if (max_results == 1) {
        Enemy* best = found.front();
        for (Enemy* e : found)
            if (higher(e, best)) best = e;
        return {best};
    }
    if (max_results > 1) {
        // Stable, so equal priorities keep the order they came into range and a seeded run replays exactly.
        std::stable_sort(found.begin(), found.end(), higher);
        if (int(found.size()) > max_results) found.resize(size_t(max_results));
    }
    return found;
}

// --- charge ----------------------------------------------------------------------------------------

void Tower::charge(double base_seconds, bool) {
    const UpgradeValues& upgrades = upgrade_values();
    const double seconds = base_seconds + upgrades.get_value(UpgradeId::CHARGE_AMOUNT) +
                           upgrades.get_value(UpgradeId::CHARGE_AMOUNT_2);
    shoot_cooldown -= seconds;
    if (engine::Node2D* sprites = sprite_container_.get()) {
        auto effect = ChargeEffect::Scene::instantiate();
        effect->set_position({0.0f, -ChargeEffect::OFFSET_ABOVE_TOWER});
        sprites->add_child(std::move(effect));
    }
    // Listeners of these signals may free the tower, so the handle is tested before any member is
    // touched again.
    engine::Handle<Tower> self(this);
    static_signals.tower_charged.emit(get_instance_id(), seconds);
    ChallengeEvents::static_signals.tower_charged.emit(seconds);
    if (!self) return;
    // At the cap a further charge still shortens the cooldown but adds no damage bonus.
    if (active_charge_bonuses < max_active_charge_bonuses) engine::detach(charge_bonus_until_next_shot());
}

// Holds one bonus from now until the tower's next shot. Each running copy gives back exactly the
// one it added, so the count returns to where it was once the waiting copies have resumed.
engine::Task<> Tower::charge_bonus_until_next_shot() {
    ++active_charge_bonuses;
    // Called after the counter changes, here and below, so the refresh sees the new number of
    // bonuses.
    if (LevelInterface* level_ = get_level()) level_->update_stats(*this, false);
    co_await shot;
    --active_charge_bonuses;
    if (LevelInterface* level_ = get_level()) level_->update_stats(*this, false);
}

// Bonuses add up rather than compound: with an upgrade value of 0.1 and two active bonuses, 100
// damage becomes 100 * (1 + 0.1 * 2) = 120.
double Tower::charge_damage_bonus_hook(double damage, int) const {
    return damage * (1.0 + upgrade_values().get_value(UpgradeId::CHARGE_DAMAGE_BONUS) * active_charge_bonuses);
}

// --- stop and resume -----------------------------------------------------------------------------

void Tower::disable_tower() {
    if (disabled || !can_be_disabled()) return;
    // Must change before the new animation starts: the animation copies this number when it
    // begins, and any older one still running sees the difference after its next wait and ends.
    ++color_animation_serial_;
    disabled = true;
    engine::detach(play_color_animation(true));
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{-0.1f, -0.1f});
    if (LevelInterface* level_ = get_level()) level_->update_stats(*this, false);
}

void Tower::enable_tower() {
    if (!disabled || !can_be_disabled()) return;
    disabled = false;
    ++color_animation_serial_;
    // Full opacity is restored at once. The animation started below then reads 1 as its starting
    // point, so its opacity steps hold at 1 and only the fill tint visibly fades.
    if (LineNode* top = get_top_shape()) {
        engine::Color c = top->get_modulate();
        c.a = 1.0f;
        top->set_modulate(c);
    }
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{0.1f, 0.1f});
    engine::detach(play_color_animation(false));
    if (LevelInterface* level_ = get_level()) level_->update_stats(*this, false);
    // The resume animation leaves unfilled_tint alone, so the darkened colour from stopping is
    // replaced here.
    update_cast_time_shader();
}

// Runs in stages, one step per physics frame: opacity over 9 frames, the fill tint over 6 and,
// only when stopping, the unfilled tint over 6 more. A newer stop or resume ends it at the next
// step.
engine::Task<> Tower::play_color_animation(bool disabling) {
    const uint64_t serial = color_animation_serial_;
    auto opacity = [this]() {
        LineNode* top = get_top_shape();
        return top ? top->get_modulate().a : 1.0f;
    };
    const float opacity_to = disabling ? 0.25f : 1.0f;
    const int opacity_steps = 9;  // 0.15 s
    // Starts from the opacity now on screen, so a toggle in the middle of a fade causes no jump.
    // From 1 to 0.25, step 3 of 9 gives 1 - 0.75 * 3 / 9 = 0.75.
    const float opacity_from = opacity();
    for (int i = 1; i <= opacity_steps; ++i) {
        co_await engine::next_physics_frame();
        if (serial != color_animation_serial_) co_return;
        // Fetched again after each wait instead of being kept across it, since the shape may be
        // gone by then.
        if (LineNode* top = get_top_shape()) {
            engine::Color c = top->get_modulate();
            c.a = opacity_from + (opacity_to - opacity_from) * float(i) / float(opacity_steps);
            top->set_modulate(c);
        }
    }
    const engine::Color fill_to =
        disabling ? mixed_towards_black(ProjectColors::HIGHLIGHTED_FOREGROUND, 0.15f) : engine::Color{1, 1, 1, 1};
    const int tint_steps = 6;  // 0.1 s
    // Read only now, after the opacity stage, so the blend starts from the tint the bar has at
    // this moment.
    const engine::Color fill_from = cast_bar_color("fill_tint");
    for (int i = 1; i <= tint_steps; ++i) {
        co_await engine::next_physics_frame();
        if (serial != color_animation_serial_) co_return;
        set_cast_bar_color("fill_tint", fill_from.lerp(fill_to, float(i) / float(tint_steps)));
    }
    if (!disabling) co_return;
    const engine::Color unfilled_to = mixed_towards_black(ProjectColors::HIGHLIGHTED_FOREGROUND, 0.25f);
    const engine::Color unfilled_from = cast_bar_color("unfilled_tint");
    for (int i = 1; i <= tint_steps; ++i) {
        co_await engine::next_physics_frame();
        if (serial != color_animation_serial_) co_return;
        set_cast_bar_color("unfilled_tint", unfilled_from.lerp(unfilled_to, float(i) / float(tint_steps)));
    }
}

// --- cast bar ------------------------------------------------------------------------------------

const engine::MaterialParams& Tower::get_cast_bar_params() const {
    // Static, so the returned reference stays valid for towers without a cast bar.
    static const engine::MaterialParams none;
    return cast_bar_ ? *cast_bar_ : none;
}

// Falls back to white both without a cast bar and for a name that has not been set.
engine::Color Tower::cast_bar_color(std::string_view name) const {
    if (cast_bar_)
        for (const engine::MaterialParam& p : cast_bar_->values)
            if (p.name == name) return {p.value[0], p.value[1], p.value[2], p.value[3]};
    return {1, 1, 1, 1};
}

// Without a cast bar the colour is dropped, but the top shape is still redrawn.
void Tower::set_cast_bar_color(std::string_view name, engine::Color color) {
    if (cast_bar_) cast_bar_->set_color(std::string(name), color);
    if (LineNode* top = get_top_shape()) top->queue_redraw();
}

void Tower::add_cast_time_shader() {
    cast_bar_ = std::make_unique<engine::MaterialParams>();
    cast_bar_->set_float("progress", 0.0f)
        .set_float("progress_start_offset", -0.08f)
        .set_float("progress_end_offset", 1.02f)
        .set_color("fill_tint", {1, 1, 1, 1})
        .set_float("smoothness", 0.02f);
    // Must follow the creation of cast_bar_, because it returns early without one. It supplies
    // unfilled_tint, which the list above leaves out.
    update_cast_time_shader();
}

// Picks the tint of the unfilled part: an enchant's colour wins over the centre shape's, and white
// is used when there is neither.
void Tower::update_cast_time_shader() {
    if (!cast_bar_) return;
    engine::Color base{1, 1, 1, 1};
    if (enchant != Enchants::Type::NONE) base = enchant_color(enchant);
    else if (PolygonNode* center = get_center_shape()) base = center->get_color();
    set_cast_bar_color("unfilled_tint", ColorUtils::lightened(base, 0.4));
}

void Tower::update_cast_time_shader_progress() {
    // A bar that is not to be shown gets no new value and causes no redraw.
    if (!cast_bar_ || !(always_show_cast_bar_ || is_above_minimum_cast_bar_threshold)) return;
    // The share of the shot period still to wait: 1 just after a shot, not clamped.
    const double progress = shoot_cooldown <= 0.05 ? 0.0 : shoot_cooldown * get_fire_rate();
    // With a fire rate of 2 shots a second and 0.25 s left, progress is 0.5. The last 0.05 s and
    // any banked time below zero read as 0.
    cast_bar_->set_float("progress", float(progress));
    if (LineNode* top = get_top_shape()) top->queue_redraw();
}

void Tower::on_always_show_cast_bar_changed(bool on) {
    always_show_cast_bar_ = on;
    // Pushes the current value immediately, so a bar that has just been switched on does not show
    // an old one until the next physics step.
    update_cast_time_shader_progress();
}

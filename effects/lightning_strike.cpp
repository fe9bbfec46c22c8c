/*
 * Plays a bolt from start to finish: run enters it in the pool's active list, builds the line and
 * starts a timed coroutine, physics steps keep the line moving, and release hands the bolt back.
 * run_serial_ guards this: run, reset and mark_recycled raise it, so a coroutine still waiting
 * finds its number out of date and stops. Set the start, targets and duration after acquire and
 * before run, because acquire resets a reused bolt.
 */
#include "effects/lightning_strike.h"

#include <algorithm>
#include <cmath>

#include "effects/audio.h"
#include "effects/lightning_strike_pool.h"
#include "effects/transition.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "utilities/services.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LightningStrike)

using engine::Vec2;

void LightningStrike::bind_properties(engine::ClassBuilder<LightningStrike>& b) {
    b.property("line_width", &LightningStrike::line_width);
    b.property("duration", &LightningStrike::duration);
    b.property("auto_run", &LightningStrike::auto_run);
}

LightningStrike::LightningStrike() : engine::Node2D("LightningStrike") {
    TransitionOptions o;
    o.add_to = this;
    o.start = 16.0;
    o.target = 16.0;
    o.duration = WIDTH_FADE_SECONDS;
    // Holds a handle, so a transition that outlives the bolt has nothing to write to.
    o.animated_callback = [h = engine::Handle<LightningStrike>(this)](const AnimatedValue& v) {
        if (LightningStrike* bolt = h.get()) bolt->set_width(float(v.as_number()));
    };
    width_transition_ = engine::Handle<Transition>(Transition::create(o));
}

LightningStrike::~LightningStrike() {
    // The id has to leave the pool's lists, or a bolt that is gone would still count towards the
    // running limit.
    if (LightningStrikePool* p = pool_.get()) p->forget(get_instance_id());
}

LightningStrike* LightningStrike::acquire(engine::Node& parent, int tries) {
    engine::SceneTree* tree = parent.get_tree();
    if (!tree) return nullptr;
    return LightningStrikePool::of(*tree).acquire(parent, tries);
}

void LightningStrike::set_max_active(engine::SceneTree& tree, int value) {
    LightningStrikePool::of(tree).set_max_active(value);
}

// Prefers the remembered pool. Otherwise it asks the tree, which makes a pool if it has none, so
// this const call can add a node.
LightningStrikePool* LightningStrike::pool() const {
    if (LightningStrikePool* p = pool_.get()) return p;
    engine::SceneTree* tree = get_tree();
    return tree ? &LightningStrikePool::of(*tree) : nullptr;
}

void LightningStrike::_ready() {
    ZIndex::set_layer(*this, ZIndex::BULLET);
    set_global_position({0.0f, 0.0f});
    // The width the maker gave (48 for a rail shot) is the bolt's own from now on.
    if (Transition* t = width_transition_.get()) t->skip_to(double(line_width));
    width_ = line_width;
    if (LightningStrikePool* p = pool()) pool_ = engine::Handle<LightningStrikePool>(p);
    if (auto_run) run();
}

void LightningStrike::reset() {
    // Whatever run was pending belongs to an earlier user: its remaining steps end quietly.
    ++run_serial_;
    targets.clear();
    target_positions_.clear();
    random_angles_.clear();
    line_points_.clear();
    start_position.reset();
    end_position = {};
    duration = DEFAULT_DURATION;
    running_ = false;
    recycled_ = false;
    // The last run may have thinned the width to 0. The transition has to go back along with
    // width_, or the next fade would start from the old value.
    if (Transition* t = width_transition_.get()) t->skip_to(double(line_width));
    width_ = line_width;
    line_color = {1, 1, 1, 1};
    line_tint = {1, 1, 1, 1};
    set_modulate({1, 1, 1, 1});
    set_physics_process(false);
    queue_redraw();
}

// When the pool takes a bolt over, reset follows at once and clears recycled_ again, so it is the
// raised serial that stops the old run.
void LightningStrike::mark_recycled() {
    ++run_serial_;
    running_ = false;
    recycled_ = true;
}

void LightningStrike::run() {
    LightningStrikePool* p = pool();
    recycled_ = false;
    running_ = true;
    // Running again while a run is pending makes the earlier coroutine stop at its next check.
    const uint64_t serial = ++run_serial_;
    if (p) {
        pool_ = engine::Handle<LightningStrikePool>(p);
        update_frame_phase_ = p->take_update_phase();
        p->add_active(*this);
    }
    if (Services* s = Services::current()) {
        if (Audio* audio = s->find<Audio>()) {
            Audio::SfxOptions o;
            o.volume_db = -7.5;
            // Without a pool there is no random source, so the pitch is fixed at 0.9, the middle
            // of the range.
            o.pitch_scale = p ? double(p->rng().randf_range(0.7f, 1.1f)) : 0.9;
            const std::vector<Vec2> anchors = get_anchor_points();
            if (!anchors.empty()) o.global_position = anchors.front();
            audio->play_fx(Audio::sfx::LIGHTNING, o);
        }
    }
    rebuild_line();
    set_physics_process(true);
    engine::detach(run_sequence(serial));
}

engine::Task<> LightningStrike::run_sequence(uint64_t serial) {
    // A takeover (or a newer run) changes the serial: this run then ends without a word.
    auto taken_over = [this, serial] { return recycled_ || serial != run_serial_; };
    co_await engine::wait_seconds(duration / 2.0);
    if (taken_over()) co_return;
    // The fade has its own length of 0.3 seconds. With the default duration it starts at 0.25 and
    // the bolt is released at 0.5, slightly before the width would reach 0.
    if (Transition* t = width_transition_.get()) t->set_target(0.0);
    co_await engine::wait_seconds(duration / 2.0);
    if (taken_over()) co_return;
    engine::Handle<LightningStrike> self(this);
    completed.emit();
    // A listener to completed may have freed the bolt or run it again. The handle catches the
    // first and the serial the second.
    if (self && serial == run_serial_) release();
}

void LightningStrike::release() {
    running_ = false;
    LightningStrikePool* p = pool();
    if (p) p->remove_active(*this);
    // Raises the serial too, so a release in the middle of a run also ends the waiting coroutine.
    reset();
    if (p) {
        if (get_parent() != p) reparent(p);
        p->add_idle(*this);
    }
    hide();
}

void LightningStrike::_physics_process(double delta) {
    if (!running_) {
        set_physics_process(false);
        return;
    }
    double step = delta;
    if (LightningStrikePool* p = pool_.get(); p && p->is_throttled()) {
        // Under load a third of the bolts rebuild on each step, each with three steps' time.
        engine::SceneTree* tree = get_tree();
        const uint64_t frame = tree ? tree->get_physics_frames() : 0;
        // With a period of 3, a bolt of phase 1 rebuilds on frames 2, 5 and 8, since (2 + 1) % 3
        // is 0.
        if ((frame + uint64_t(update_frame_phase_)) % LightningStrikePool::UPDATE_PERIOD_FRAMES != 0) return;
        step = delta * LightningStrikePool::UPDATE_PERIOD_FRAMES;
    }
    drift_angles(step);
    rebuild_line();
}

void LightningStrike::drift_angles(double delta) {
    LightningStrikePool* p = pool_.get();
    if (!p) return;
    // At 60 steps a second an angle moves by up to 9.42 / 60 = 0.157 radians either way, and the
    // clamp keeps it within 0.471.
    const float drift = float(SUB_SEGMENT_RANDOM_ROTATION_UPDATE_SPEED * delta);
    for (double& angle : random_angles_)
        angle = std::clamp(angle + double(p->rng().randf_range(-drift, drift)), -SUB_SEGMENT_MAX_RANDOM_ROTATION,
                           SUB_SEGMENT_MAX_RANDOM_ROTATION);
}

std::vector<Vec2> LightningStrike::get_anchor_points() {
    std::vector<Vec2> points;
    if (start_position) points.push_back(*start_position);
    target_positions_.resize(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        if (engine::Node2D* target = targets[i].get()) {
            target_positions_[i] = target->get_global_position();
            points.push_back(target_positions_[i]);
        }
    }
    // Tests the list, not the live nodes: if the targets have all been freed, the end position is
    // still not used, and the start may be the one point left.
    if (targets.empty() && !(end_position == Vec2{})) points.push_back(end_position);
    return points;
}

void LightningStrike::rebuild_line() {
    const std::vector<Vec2> anchors = get_anchor_points();
    line_points_.clear();
    queue_redraw();
    if (anchors.empty()) return;
    // A single anchor leaves one point here, and _draw needs two, so nothing shows.
    line_points_.push_back(anchors.front());
    LightningStrikePool* p = pool();
    size_t vertex = 0;
    for (size_t i = 1; i < anchors.size(); ++i) {
        const Vec2 b = anchors[i];
        const double length = double((b - anchors[i - 1]).length());
        const double ratio = length / SEGMENT_LENGTH_UNIT;
        // A length of 100 has ratio 2 and count 4: three bent vertices, then the anchor. Up to 50
        // the count is 1 and the piece is straight; above about 122 it stays at 7.
        const int count = int(std::ceil(std::clamp(ratio * ratio, 1.0, double(LINE_SUB_SEGMENTS))));
        // A seventh of the length whatever the count, so in a short segment the bent vertices lie
        // near its start and the last piece covers the rest.
        const double advance = length / LINE_SUB_SEGMENTS;
        for (int k = 1; k < count; ++k, ++vertex) {
            // The index runs on across segments and the angles last between rebuilds, so the line
            // wavers instead of jumping to a new shape. Angles are added when the line needs more
            // than before.
            if (vertex >= random_angles_.size()) {
                const float limit = float(SUB_SEGMENT_MAX_RANDOM_ROTATION);
                random_angles_.push_back(p ? double(p->rng().randf_range(-limit, limit)) : 0.0);
            }
            const double angle = random_angles_[vertex];
            const Vec2 from = line_points_.back();
            const Vec2 toward = b - from;
            // A point already on the anchor has no direction to turn. The loop still advances
            // vertex, so later vertices keep their angles.
            if (toward.length_squared() <= 0.0f) continue;
            // Dividing by the cosine makes the progress towards the anchor equal advance at any
            // angle. The angle limit of 0.471 keeps the cosine at 0.891 or more, well away from
            // zero.
            const Vec2 step = toward.normalized().rotated(float(angle)) * float(advance / std::cos(angle));
            line_points_.push_back(from + step);
        }
        // Ending on the anchor itself joins the segments and stops the bends from carrying the
        // line past a target.
        line_points_.push_back(b);
    }
}

void LightningStrike::set_width(float width) {
    width_ = width;
    queue_redraw();
}

void LightningStrike::_draw(engine::Canvas& canvas) {
    if (line_points_.size() < 2 || width_ <= 0.0f) return;
    std::vector<Vec2> local;
    local.reserve(line_points_.size());
    for (Vec2 p : line_points_) local.push_back(to_local(p));
    engine::LineStyle style;
    style.width = width_;
    canvas.draw_polyline(local, line_color * line_tint, style);
}

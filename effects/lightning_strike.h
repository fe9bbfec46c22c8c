#pragma once
// LightningStrike: the bolt drawn for every lightning effect (the lightning
// tower's chains, the rail shot, overkill jumps). A jagged line from an
// optional start point through a list of targets, or to an end point; it
// follows the targets while they move, flickers, thins out and goes back to
// its tree's LightningStrikePool. Users acquire one, set the start, targets,
// duration and colour, then run it.
//
// Points are world coordinates. Targets are the nodes whose positions the
// line passes through (an enemy's sprite); a target that is freed drops out.

#include <optional>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node2d.h"

class LightningStrikePool;
class Transition;
namespace engine {
class Canvas;
class SceneTree;
}

class LightningStrike : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(LightningStrike, engine::Node2D)

public:
    using Scene = engine::PackedScene<LightningStrike>;

    /// Vertices per segment at most, its end included.
    static constexpr int LINE_SUB_SEGMENTS = 7;
    static constexpr double SUB_SEGMENT_MAX_RANDOM_ROTATION = 0.15 * 3.14159265358979323846;
    /// Radians per second a deflection drifts at most.
    static constexpr double SUB_SEGMENT_RANDOM_ROTATION_UPDATE_SPEED = 3.0 * 3.14159265358979323846;
    /// Segment length whose square over this gives the vertex count.
    static constexpr double SEGMENT_LENGTH_UNIT = 50.0;
    static constexpr double WIDTH_FADE_SECONDS = 0.3;
    static constexpr double DEFAULT_DURATION = 0.5;

    LightningStrike();
    ~LightningStrike() override;

    /// A bolt of `parent`'s tree pool under `parent`, or null (then skip the picture).
    static LightningStrike* acquire(engine::Node& parent, int tries = 0);
    /// Caps the running bolts of `tree` (never below 1).
    static void set_max_active(engine::SceneTree& tree, int value);

    /// The width the bolt is made with and goes back to on reuse.
    float line_width = 16.0f;
    std::optional<engine::Vec2> start_position;
    /// Used only when there are no targets; zero means unset.
    engine::Vec2 end_position;
    std::vector<engine::Handle<engine::Node2D>> targets;
    double duration = DEFAULT_DURATION;
    /// Runs by itself once ready.
    bool auto_run = false;
    engine::Color line_color{1, 1, 1, 1};
    engine::Color line_tint{1, 1, 1, 1};

    /// Plays once (half the duration full, then thinning out) and returns to the pool.
    void run();
    /// Back to the pool at once.
    void release();
    /// The user made the bolt run; it may be taken over while it runs.
    bool is_running() const { return running_; }
    bool is_recycled() const { return recycled_; }
    /// Emitted at the end of a run that was not taken over.
    engine::Signal<> completed;

    /// The line's points after the last rebuild, in world coordinates.
    const std::vector<engine::Vec2>& get_line_points() const { return line_points_; }
    float get_current_width() const { return width_; }
    int get_update_frame_phase() const { return update_frame_phase_; }
    /// The points the zig-zag joins: start, live targets, or the end when there are no targets.
    std::vector<engine::Vec2> get_anchor_points();
    /// Rebuilds the jagged line now.
    void rebuild_line();
    /// What a pool does to a bolt it hands out or takes back.
    void reset();
    void mark_recycled();
    /// Its pool is going away: the bolt stops reporting to it.
    void forget_pool() { pool_ = {}; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(engine::Canvas& canvas) override;

private:
    engine::Task<> run_sequence(uint64_t serial);
    void drift_angles(double delta);
    void set_width(float width);
    LightningStrikePool* pool() const;

    std::vector<engine::Vec2> target_positions_;
    std::vector<double> random_angles_;
    std::vector<engine::Vec2> line_points_;
    engine::Handle<Transition> width_transition_;
    engine::Handle<LightningStrikePool> pool_;
    float width_ = 16.0f;
    int update_frame_phase_ = 0;
    uint64_t run_serial_ = 0;
    bool running_ = false;
    bool recycled_ = false;
};

#pragma once
// Cursor: the game's own drawn pointer. It follows the pointer on its canvas
// layer, collects the pick-ups (dropped gems) it touches, shows an enemy's
// stats while the pointer rests on it, and tells the option items how far
// the pointer moved since the last press.
//
// Its two areas live in the level's shape world at the pointer's world
// position, worked out through the current camera (zoom and offset
// included), so picking up and hovering work under any zoom.

#include "effects/spring.h"
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "utilities/collision_check.h"

class LevelWorld;
class PolygonNode;
class LineNode;
class Spring;

class Cursor : public engine::Node2D {
    ENGINE_CLASS(Cursor, engine::Node2D)

public:
    using Scene = engine::PackedScene<Cursor>;

    /// The canvas layer the cursor puts its layer on, above every other.
    static constexpr int CANVAS_LAYER = 1025;
    static constexpr float PICKUP_RADIUS = 24.0f;
    static constexpr float ENEMY_HOVER_RADIUS = 8.0f;
    static constexpr double HIDE_STATS_DELAY = 1.0;
    static constexpr float PRESSED_SCALE = 0.8f;

    Cursor();
    ~Cursor() override;
    void build_scene() override;

    /// The cursor that entered the tree last, or null.
    static Cursor* get_active_cursor() { return active_cursor_.get(); }

    /// Pointer position at the last mouse-button press (screen).
    engine::Vec2 last_click_pos;
    /// A delayed closing of an enemy's stats is pending.
    bool will_hide_stats = false;

    /// Screen distance from the last press to the pointer now.
    double get_distance_moved_since_last_click() const;
    /// Builds the arrow: a triangle on a stem, turned to point up and left.
    void generate_cursor();
    /// Puts both areas at the pointer's world position.
    void update_area_positions();
    /// The arrow's outline (hot spot at the origin).
    static std::vector<engine::Vec2> cursor_shape();

    /// Where the areas are now (world).
    engine::Vec2 get_area_position() const { return area_position_; }
    /// Whether the drawn cursor shows (the system-cursor preference is off, not on mobile).
    bool is_drawn_cursor_visible() const { return is_visible(); }
    /// Whether the system pointer should show now (the platform reads it).
    bool is_system_pointer_visible() const { return system_pointer_visible_; }
    /// The pointer left (false) or entered (true) the window.
    void set_pointer_inside_window(bool inside);

    Spring* get_scale_spring() const { return scale_spring_.get(); }

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;
    void _input(const engine::InputEvent& event) override;

private:
    void apply_system_cursor(bool system_cursor);
    void make_areas();
    void remove_areas();
    void on_enemy_entered(engine::ObjectId enemy);
    void on_enemy_exited(engine::ObjectId enemy);
    engine::Task<> hide_stats_later(engine::ObjectId enemy);
    engine::Vec2 pointer_screen_position() const;

    static inline engine::Handle<Cursor> active_cursor_;

    engine::Handle<engine::Node2D> graphics_;
    engine::Handle<PolygonNode> fill_;
    engine::Handle<LineNode> outline_;
    engine::Handle<Spring> scale_spring_;
    engine::Handle<LevelWorld> world_;
    CollisionCheck::BodyId pickup_area_ = CollisionCheck::NULL_BODY;
    CollisionCheck::BodyId enemy_hover_area_ = CollisionCheck::NULL_BODY;
    engine::Vec2 area_position_;
    bool system_cursor_ = false;
    bool pointer_inside_window_ = true;
    bool system_pointer_visible_ = true;
    bool mobile_ = false;
};

/*
 * Draws the arrow, moves it with the pointer and turns overlaps in the level's shape world into
 * pick-ups and enemy stats. Each frame places the arrow in canvas coordinates and the two areas in
 * world coordinates; each physics tick reads the areas' enter and exit events and acts on them.
 * Mouse presses drive a scale spring and store the click position. The system-cursor preference
 * and the pointer's presence in the window together decide whether the system pointer shows.
 */
#include "gameplay/cursor/cursor.h"

#include <cmath>
#include <numbers>

#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "effects/spring.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world_picker.h"
#include "entities/enemy/enemy.h"
#include "entities/gem/gem.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_world.h"
#include "gameplay/level/tower_stats_link.h"
#include "ui/project_colors.h"
#include "utilities/build.h"
#include "utilities/display.h"
#include "utilities/pick_up_target.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/shapes.h"
#include "utilities/user_preferences.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(Cursor)

namespace {
using engine::Vec2;

// Gives the nearest canvas layer above the node, or null when there is none. The cast relies on
// `is_canvas_layer` having been tested first.
engine::CanvasLayer* parent_layer(engine::Node* node) {
    for (engine::Node* n = node->get_parent(); n; n = n->get_parent())
        if (n->is_canvas_layer()) return static_cast<engine::CanvasLayer*>(n);
    return nullptr;
}

// Looked up afresh on each use, as the active level can change or be absent; callers must handle
// null.
TowerStatsLink* stats_panel() {
    Level* level = Level::get_active_level();
    return level ? level->get_tower_stats() : nullptr;
}
} // namespace

// Keeps the arrow moving and its input handled while the tree is paused.
Cursor::Cursor() : engine::Node2D("Cursor") { set_process_mode(ProcessMode::ALWAYS); }

// Covers a cursor whose areas are still registered; after `_exit_tree` the ids are already null
// and this removes nothing.
Cursor::~Cursor() { remove_areas(); }

void Cursor::build_scene() {
    // Both `_enter_tree` and `generate_cursor` come through here, so the children must be built
    // just once.
    if (graphics_) return;
    auto* graphics = make_child<engine::Node2D>("Graphics");
    graphics_ = graphics;
    fill_ = graphics->make_child<PolygonNode>();
    fill_->set_name("Fill");
    outline_ = graphics->make_child<LineNode>();
    outline_->set_name("Outline");
}

std::vector<Vec2> Cursor::cursor_shape() {
    // A triangle 32 wide and 40 high, apex up, joined with a 12 x 24 stem under it.
    const Shapes::Points head = Shapes::triangle(32, 40);
    const Shapes::Points stem = Shapes::translate(Shapes::rectangle(12, 24), {0, 24});
    const std::vector<Shapes::Points> merged = Shapes::merge_all({head, stem});
    const Shapes::Points& outline = merged.empty() ? head : merged.front();
    // With y pointing down, an eighth of a turn back takes the apex direction (0, -1) to about
    // (-0.71, -0.71).
    return Shapes::rotate(outline, -std::numbers::pi_v<float> / 4.0f);
}

void Cursor::generate_cursor() {
    build_scene();
    const std::vector<Vec2> shape = cursor_shape();
    if (PolygonNode* f = fill_.get()) {
        f->set_polygon(shape);
        f->set_color(ProjectColors::FOREGROUND);
    }
    if (LineNode* o = outline_.get()) {
        std::vector<Vec2> closed = shape;
        // A line does not close itself as the polygon does, so the first point is repeated at the
        // end.
        if (!closed.empty()) closed.push_back(closed.front());
        o->set_points(closed);
        o->set_width(3.0f);
    }
}

void Cursor::_enter_tree() {
    build_scene();
    active_cursor_ = engine::Handle<Cursor>(this);
}

void Cursor::_ready() {
    // This renumbers the parent layer itself, so whatever else sits on that layer moves up with
    // the cursor.
    if (engine::CanvasLayer* layer = parent_layer(this)) layer->layer = CANVAS_LAYER;
    else engine::log_warning("Cursor: not under a canvas layer; it draws with the world");
    ZIndex::set_layer(*this, ZIndex::CURSOR);
    SpringOptions scale;
    scale.add_to = this;
    // The spring scales the graphics child and leaves the cursor node's own transform to
    // `_process`. Start and target are equal, so it begins at rest.
    scale.animated_node = {engine::Handle<engine::Object>(graphics_.get())};
    scale.animated_prop = "scale";
    scale.start = Vec2{1, 1};
    scale.target = Vec2{1, 1};
    scale.stiffness = 500.0;
    scale.damping = 20.0;
    scale.active_process_mode = ProcessMode::ALWAYS;
    scale_spring_ = Spring::create(scale);
    generate_cursor();

    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    // Has to be set before `make_areas` and `apply_system_cursor`, which both read it. Without a
    // build service the cursor counts as not mobile.
    mobile_ = build && build->is_mobile;
    make_areas();
    update_area_positions();
    // Places the arrow now, so it does not wait for the first `_process` to leave the origin.
    set_position(pointer_screen_position());
    Settings* settings = s ? s->find<Settings>() : nullptr;
    apply_system_cursor(settings && settings->user_prefs && settings->user_prefs->system_cursor);
    if (settings) settings->system_cursor_changed.connect(this, &Cursor::apply_system_cursor);
    if (s) s->display().pointer_inside_changed.connect(this, &Cursor::set_pointer_inside_window);
    set_process(true);
    set_physics_process(true);
    set_process_input(true);
}

void Cursor::_exit_tree() {
    remove_areas();
    if (active_cursor_.refers_to(this)) {
        active_cursor_.reset();
        // Without our arrow the system pointer is the only one (a newer cursor keeps its own say).
        if (Services* s = Services::current()) s->display().set_system_pointer_visible(true);
    }
}

void Cursor::make_areas() {
    LevelWorld* world = LevelWorld::of(this);
    // No level world yet is a normal case: the ids stay null and `_physics_process` tries again.
    if (!world) return;
    world_ = engine::Handle<LevelWorld>(world);
    CollisionCheck& shapes = world->collision();
    // Which bodies each area sees is its mask: gems for the pick-up, enemies for the stats.
    pickup_area_ = shapes.add_circle(get_instance_id(), area_position_, PICKUP_RADIUS, "Gem");
    // The circle is made with the layer name "Gem" and then taken off it, so the area looks for
    // gems without counting as one.
    shapes.set_layer_value(pickup_area_, "Gem", false);
    shapes.set_mask_value(pickup_area_, "Gem", true);
    if (!mobile_) {
        enemy_hover_area_ = shapes.add_circle(get_instance_id(), area_position_, ENEMY_HOVER_RADIUS, "Gem");
        shapes.set_layer_value(enemy_hover_area_, "Gem", false);
        shapes.set_mask_value(enemy_hover_area_, "Enemy", true);
    }
}

void Cursor::remove_areas() {
    LevelWorld* world = world_.get();
    // When the world has already gone its handle is null, and forgetting the ids is all that is
    // left to do.
    if (world) {
        if (pickup_area_ != CollisionCheck::NULL_BODY) world->collision().remove_body(pickup_area_);
        if (enemy_hover_area_ != CollisionCheck::NULL_BODY) world->collision().remove_body(enemy_hover_area_);
    }
    pickup_area_ = enemy_hover_area_ = CollisionCheck::NULL_BODY;
    world_.reset();
}

Vec2 Cursor::pointer_screen_position() const {
    engine::SceneTree* tree = get_tree();
    return tree ? tree->get_input().get_pointer_position() : Vec2{};
}

void Cursor::update_area_positions() {
    const Vec2 screen = pointer_screen_position();
    // Through the current camera, so zoom and offset (the portrait fit too) are followed.
    if (engine::WorldPicker* picker = engine::WorldPicker::of(get_tree())) area_position_ = picker->screen_to_world(screen);
    else area_position_ = screen - Vec2{640, 360};  // a camera at the origin, zoom 1, 1280 x 720
    if (LevelWorld* world = world_.get()) {
        if (pickup_area_ != CollisionCheck::NULL_BODY) world->collision().set_position(pickup_area_, area_position_);
        if (enemy_hover_area_ != CollisionCheck::NULL_BODY)
            world->collision().set_position(enemy_hover_area_, area_position_);
    }
}

double Cursor::get_distance_moved_since_last_click() const {
    return double(last_click_pos.distance_to(pointer_screen_position()));
}

void Cursor::_process(double) {
    const Vec2 screen = pointer_screen_position();
    engine::CanvasLayer* layer = parent_layer(this);
    engine::WorldPicker* picker = engine::WorldPicker::of(get_tree());
    // The arrow needs its layer's canvas coordinates, while the areas need world coordinates,
    // hence two conversions of the same screen point.
    set_position(picker ? picker->screen_to_canvas(screen, layer) : screen);
    update_area_positions();
}

void Cursor::_input(const engine::InputEvent& event) {
    if (event.type != engine::InputEvent::Type::MOUSE_BUTTON) return;
    // Wheel steps arrive as mouse buttons too; without this, scrolling would squeeze the arrow and
    // overwrite `last_click_pos`.
    if (event.button == engine::MouseButton::WHEEL_UP || event.button == engine::MouseButton::WHEEL_DOWN) return;
    Spring* s = scale_spring_.get();
    if (event.pressed) {
        if (s) s->set_target(Vec2{PRESSED_SCALE, PRESSED_SCALE});
        last_click_pos = event.position;
    } else if (s) {
        s->set_target(Vec2{1, 1});
    }
}

void Cursor::_physics_process(double) {
    LevelWorld* world = world_.get();
    if (!world) {
        // Reached when the cursor was ready before a level world existed, or when the world it
        // used has gone; the areas are then made in the current one.
        if (!LevelWorld::of(this)) return;
        make_areas();
        world = world_.get();
        if (!world) return;
    }
    update_area_positions();
    CollisionCheck& shapes = world->collision();
    // Copied out first: picking up and showing stats may add or remove bodies.
    std::vector<engine::ObjectId> picked, entered, left;
    for (const engine::AreaEvent& e : shapes.enter_events()) {
        if (e.area == pickup_area_) picked.push_back(e.other_owner);
        else if (e.area == enemy_hover_area_) entered.push_back(e.other_owner);
    }
    for (const engine::AreaEvent& e : shapes.exit_events())
        if (e.area == enemy_hover_area_) left.push_back(e.other_owner);
    // A pick-up can run code that destroys this cursor, so the handle is tested after each one,
    // before another member is touched.
    engine::Handle<Cursor> self(this);
    for (engine::ObjectId id : picked) {
        // Ids are resolved one at a time because an earlier pick-up may have removed a later
        // owner.
        engine::Object* owner = engine::object_from_id(id);
        if (auto* gem = engine::object_cast<Gem>(owner)) gem->pick_up();
        else if (auto* target = dynamic_cast<PickUpTarget*>(owner)) target->pick_up();
        if (!self) return;
    }
    // Exits go first. When the pointer moves from enemy A to B within one tick, A's exit sets
    // `will_hide_stats` and B's entry clears it again.
    for (engine::ObjectId id : left) on_enemy_exited(id);
    for (engine::ObjectId id : entered) on_enemy_entered(id);
}

void Cursor::on_enemy_entered(engine::ObjectId id) {
    auto* enemy = engine::object_cast<Enemy>(engine::object_from_id(id));
    if (!enemy) return;
    if (TowerStatsLink* panel = stats_panel()) panel->appear(*enemy);
    will_hide_stats = false;
}

void Cursor::on_enemy_exited(engine::ObjectId id) {
    TowerStatsLink* panel = stats_panel();
    if (!panel) return;
    engine::Object* shown = panel->active_node();
    // Leaving an enemy whose stats are not on show must not start a closing.
    if (!shown || shown->get_instance_id() != id) return;
    will_hide_stats = true;
    engine::detach(hide_stats_later(id));
}

// Takes an id and looks up the panel and the enemy after the wait, since either may disappear
// during that second.
engine::Task<> Cursor::hide_stats_later(engine::ObjectId id) {
    co_await engine::wait_seconds(HIDE_STATS_DELAY);
    TowerStatsLink* panel = stats_panel();
    if (!Level::get_active_level() || !panel) co_return;
    engine::Object* enemy = engine::object_from_id(id);
    engine::Object* shown = panel->active_node();
    if (!enemy) panel->disappear();
    else if (will_hide_stats && shown == enemy) panel->disappear();
    will_hide_stats = false;
}

void Cursor::apply_system_cursor(bool system_cursor) {
    system_cursor_ = system_cursor;
    set_visible(!system_cursor && !mobile_);
    // Run again with the stored value, because the system pointer's visibility depends on the
    // preference as well.
    set_pointer_inside_window(pointer_inside_window_);
}

// With the preference off, the system pointer is hidden inside the window and shown outside it;
// with it on, it shows in both cases.
void Cursor::set_pointer_inside_window(bool inside) {
    pointer_inside_window_ = inside;
    // Our own arrow replaces the system pointer inside the window only.
    system_pointer_visible_ = system_cursor_ || !inside;
    // A cursor outside the tree just records the result, so it cannot override what `_exit_tree`
    // or a newer cursor has set.
    if (is_inside_tree())
        if (Services* s = Services::current()) s->display().set_system_pointer_visible(system_pointer_visible_);
}

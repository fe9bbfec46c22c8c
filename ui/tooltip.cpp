/*
 * Moves a tooltip into a shared canvas layer, then opens and closes it beside its hover node.
 * _ready makes the springs and schedules setup, which takes the content, records mouse filters and
 * connects the hover signals. Entering the node starts appear, a coroutine that measures, waits,
 * places and then springs open; leaving it clears should_appear, which a waiting appear reads
 * before it shows anything. The springs' callbacks do the visible work, so other methods mostly
 * set targets. Placement goes through tooltip_position_with_direction, which both update_position
 * and the screen-edge test use.
 */
#include "ui/tooltip.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera_2d.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/button.h"
#include "engine/widgets/gui_root.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Tooltip)

using engine::Vec2;

// Holds handles, not ownership: the scene owns each layer, and setup replaces an entry whose layer
// is gone.
std::map<int, std::map<int, engine::Handle<engine::CanvasLayer>>> Tooltip::tooltip_layers;

namespace {

/// The scale of the canvas layer `node` is drawn on (1 off any layer).
float layer_scale(const engine::Node* node) {
    // The nearest layer above the node decides; layers further up are not multiplied in.
    for (const engine::Node* n = node->get_parent(); n; n = n->get_parent())
        if (n->is_canvas_layer()) {
            const float scale = static_cast<const engine::CanvasLayer*>(n)->scale;
            // The caller divides by this value, so a scale of 0 or less counts as 1.
            return scale > 0.0f ? scale : 1.0f;
        }
    return 1.0f;
}

/// A view point in the units of `layer` (a view point without one).
Vec2 to_layer(const engine::CanvasLayer* layer, Vec2 view_point) {
    if (!layer || !(layer->scale > 0.0f)) return view_point;
    // With offset (100, 0) and scale 2, the view point (500, 300) becomes (200, 150).
    return (view_point - layer->offset) / layer->scale;
}

} // namespace

void Tooltip::bind_properties(engine::ClassBuilder<Tooltip>& b) {
    b.property("auto_setup", &Tooltip::auto_setup);
    b.property("margin", &Tooltip::margin);
    b.property("camera_dependent", &Tooltip::camera_dependent);
    b.property("canvas_layer_index", &Tooltip::canvas_layer_index);
    b.property("ignore_mouse", &Tooltip::ignore_mouse);
    b.property(
        "direction",
        [](Tooltip& t, const engine::Variant& v) {
            // The fallback of -1 lies outside the range, so a value that gives no integer is
            // refused like any other bad number. Accepted numbers follow the enum's order, so
            // reordering Direction changes what stored values mean.
            const int64_t d = v.to_int(-1);
            if (d < 0 || d > 3) return false;
            // Sets only the current side. _ready copies it into original_direction, so a value
            // bound before then also becomes the preferred side.
            t.direction = Direction(d);
            return true;
        },
        [](const Tooltip& t) { return int64_t(t.direction); });
    b.property(
        "alignment",
        [](Tooltip& t, const engine::Variant& v) {
            const int64_t a = v.to_int(-1);
            if (a < 0 || a > 2) return false;
            t.alignment = Alignment(a);
            return true;
        },
        [](const Tooltip& t) { return int64_t(t.alignment); });
}

float Tooltip::alignment_factor(Alignment a) {
    switch (a) {
        case Alignment::BEGIN: return 0.0f;
        case Alignment::CENTER: return 0.5f;
        case Alignment::END: return 1.0f;
    }
    return 0.5f;
}

// The pivot is the edge nearest the hover node: a tooltip on side UP sits above it and so grows
// from the middle of its bottom edge.
Vec2 Tooltip::pivot_fraction(Direction d) {
    switch (d) {
        case Direction::UP: return {0.5f, 1.0f};
        case Direction::RIGHT: return {0.0f, 0.5f};
        case Direction::LEFT: return {1.0f, 0.5f};
        case Direction::DOWN: return {0.5f, 0.0f};
    }
    return {0.5f, 1.0f};
}

Tooltip::Routing& Tooltip::routing() {
    static Routing r;
    return r;
}

engine::Signal<>& Tooltip::navigation_started() {
    static engine::Signal<> s;
    return s;
}

Tooltip::Tooltip() { set_name("Tooltip"); }

// --- entering and set-up ------------------------------------------------------------------

void Tooltip::_ready() {
    ZIndex::set_layer(*this, ZIndex::UI_TOP);
    set_mouse_filter(MouseFilter::IGNORE);
    set_process_mode(ProcessMode::ALWAYS);
    original_direction = direction;
    make_springs();
    // Set-up waits for a physics step, which leaves the creator time to fill in hover_node and the
    // other settings. With auto_setup off, setup must be called by hand.
    engine::detach(setup_after_a_step());
}

engine::Task<> Tooltip::setup_after_a_step() {
    co_await engine::next_physics_frame();
    if (auto_setup) setup();
}

void Tooltip::make_springs() {
    // Both _ready and setup call this, so a second call must not add another pair of springs.
    if (opacity_spring_.is_valid()) return;
    engine::Handle<Tooltip> self(this);
    opacity_spring_ = Spring::create({.add_to = this,
                                      .animated_callback =
                                          [self](const AnimatedValue& v) {
                                              Tooltip* t = self.get();
                                              if (!t) return;
                                              const float a = float(v.as_number());
                                              t->set_modulate(t->get_modulate().with_alpha(a));
                                              // The tooltip's own alpha carries the fade, while
                                              // the content is switched fully on or off. At 0.5
                                              // the content stays at 1; at 0.01 or below it drops
                                              // to 0.
                                              if (engine::Control* c = t->content.get())
                                                  c->set_modulate(c->get_modulate().with_alpha(a > 0.01f ? 1.0f : 0.0f));
                                          },
                                      .start = 0.0,
                                      .target = 0.0,
                                      .stiffness = 350.0,
                                      .damping = 35.0});
    // Scales the content rather than the tooltip. The lower clamp keeps a closing spring that
    // overshoots 0 from mirroring the content, and the upper one limits the pop to twice the size.
    scale_spring_ = Spring::create({.add_to = this,
                                    .animated_callback =
                                        [self](const AnimatedValue& v) {
                                            Tooltip* t = self.get();
                                            engine::Control* c = t ? t->content.get() : nullptr;
                                            if (!c) return;
                                            // Worked out at each update because the side and the
                                            // size can change between openings. A 200 by 100
                                            // content on side UP scales around (100, 100).
                                            c->set_pivot_offset(pivot_fraction(t->direction) * c->get_size());
                                            c->set_scale(v.as_vec2());
                                        },
                                    .start = Vec2{0, 0},
                                    .target = Vec2{0, 0},
                                    .clamp_values = {Vec2{0, 0}, Vec2{2, 2}}});
    scale_spring_->stiffness = 320.0;
    scale_spring_->damping = 22.0;
}

void Tooltip::setup() {
    // A second run would connect the hover signals again and record filters already set to IGNORE
    // as the content's own.
    if (is_setup) return;
    engine::SceneTree* tree = get_tree();
    // is_setup is still false here, so setup can be called again once the tooltip is in the tree.
    if (!tree) {
        engine::log_warning("Tooltip: set up outside the tree");
        return;
    }
    is_setup = true;
    make_springs();

    // 1. The layer of this route and index, made anew when its scene went.
    const int route = routing().active_route ? routing().active_route() : 0;
    // A reference into the shared map, so the assignment below also serves later tooltips with the
    // same route and index.
    engine::Handle<engine::CanvasLayer>& slot = tooltip_layers[route][canvas_layer_index];
    if (!slot.is_valid()) {
        engine::Node* scene = routing().active_scene ? routing().active_scene() : nullptr;
        if (!scene) scene = tree->get_root();
        auto layer = std::make_unique<engine::CanvasLayer>("TooltipLayer_" + std::to_string(canvas_layer_index));
        layer->layer = canvas_layer_index;
        slot = static_cast<engine::CanvasLayer*>(scene->add_child(std::move(layer)));
    }
    tooltip_layer = slot;

    // 2. Into the layer, keeping the place on screen.
    const Vec2 screen = get_screen_position();
    if (get_parent() != slot.get()) reparent(slot.get());
    // The layer may have its own offset and scale, so the screen position read before the move is
    // converted to its units.
    set_global_position(to_layer(slot.get(), screen));
    hide();

    // 3.
    if (get_child_count() > 0) content = dynamic_cast<engine::Control*>(get_child(0));
    if (!content.is_valid()) engine::log_warning("Tooltip: '" + get_name() + "' has no content panel");
    own_filters_.clear();
    // Recorded as IGNORE, so the tooltip's own rectangle stays transparent to the pointer even
    // when its content takes input.
    own_filters_.emplace_back(this, MouseFilter::IGNORE);
    // Walks the content's subtree with a stack and notes each control's filter. This must come
    // before set_pointer_input(false), which overwrites them. Controls added to the content later
    // are not in the list and keep their own filter.
    std::vector<engine::Node*> stack{content.get()};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (!n) continue;
        if (auto* c = dynamic_cast<engine::Control*>(n)) own_filters_.emplace_back(c, c->get_mouse_filter());
        for (const auto& ch : n->children())
            if (!dynamic_cast<Spring*>(ch.get())) stack.push_back(ch.get());
    }
    set_pointer_input(false);

    // 4. The hover node.
    engine::Control* hover = hover_node.get();
    // Set-up still counts as done without a hover node. One assigned later gets no connections,
    // because setup runs once.
    if (!hover) {
        engine::log_warning("Tooltip: '" + get_name() + "' has no hover node");
    } else {
        Services* s = Services::current();
        Build* build = s ? s->find<Build>() : nullptr;
        if (build && build->is_mobile) {
            // Touch has no hovering, so holding a button takes its place; a hover node that is not
            // a button does not open the tooltip there.
            if (auto* button = dynamic_cast<engine::Button*>(hover)) {
                button->button_down.connect(this, &Tooltip::_on_mouse_entered);
                button->button_up.connect(this, &Tooltip::_on_mouse_exited);
            }
        } else {
            hover->mouse_entered.connect(this, &Tooltip::_on_mouse_entered);
            hover->mouse_exited.connect(this, &Tooltip::_on_mouse_exited);
        }
    }
    // 5.
    navigation_started().connect(this, &Tooltip::disappear);
}

// --- enter and leave -------------------------------------------------------------------------

void Tooltip::_on_mouse_entered() {
    // Set before appear starts, since appear checks it again after its delay.
    should_appear = true;
    engine::detach(appear());
}

void Tooltip::_on_mouse_exited() {
    // An appear still waiting out its delay finds this false and ends without showing the tooltip.
    should_appear = false;
    disappear();
}

// Both fields change because update_position(true) returns to original_direction. A tooltip
// already placed stays where it is until the next update_position.
void Tooltip::set_direction(Direction dir) {
    direction = dir;
    original_direction = dir;
}

void Tooltip::set_alignment(Alignment align) { alignment = align; }

// --- placement ---------------------------------------------------------------------------------

engine::Camera* Tooltip::current_camera() const {
    engine::SceneTree* tree = get_tree();
    return tree ? engine::Camera::find_current(tree->get_root()) : nullptr;
}

Vec2 Tooltip::view_size() const {
    if (engine::GuiRoot* root = engine::GuiRoot::of(get_tree())) return root->get_viewport_size();
    return {1280, 720};
}

engine::Transform2D Tooltip::view_transform() const {
    engine::Camera* cam = current_camera();
    if (!cam) return {};
    engine::Camera2D view;
    view.position = cam->get_global_position();
    view.offset = cam->offset;
    view.zoom = cam->zoom;
    return view.view_transform(view_size());
}

// Works in the units of the tooltip's layer and, for a node in the camera's world, in view
// coordinates. The side fixes one axis with the margin, and the alignment slides the tooltip along
// the other.
Vec2 Tooltip::tooltip_position_with_direction(Direction dir, Vec2 t) const {
    engine::Control* hover = hover_node.get();
    if (!hover) return {};
    engine::Camera* cam = current_camera();
    const Vec2 zoom = cam && camera_dependent ? cam->zoom : Vec2{1, 1};
    // A hover node on a screen layer is placed in this tooltip's layer units (either may be scaled).
    const bool in_world = cam && camera_dependent;
    const Vec2 o = in_world ? view_transform().xform(hover->get_global_position())
                            : to_layer(tooltip_layer.get(), hover->get_screen_position());
    // A world node grows with the zoom, a layer node with the ratio of the two layer scales: 100
    // units wide on a layer of scale 2 is 200 units on a tooltip layer of scale 1.
    const Vec2 s = hover->get_size() * zoom * (in_world ? 1.0f : layer_scale(hover) / layer_scale(this));
    const float a = alignment_factor(alignment);
    switch (dir) {
        // For a node at (400, 300) of 100 by 40, a tooltip of 200 by 80 and margin 80, CENTER
        // gives (350, 140). END gives x = 300, so both right edges meet at 500.
        case Direction::UP: return {o.x + s.x * a - t.x * a, o.y - t.y - margin};
        case Direction::DOWN: return {o.x + s.x * a - t.x * a, o.y + s.y + margin};
        case Direction::LEFT: return {o.x - t.x - margin, o.y + s.y * a - t.y * a};
        case Direction::RIGHT: return {o.x + s.x + margin, o.y + s.y * a - t.y * a};
    }
    return {};
}

bool Tooltip::is_tooltip_outside_screen(Direction dir) const {
    engine::Camera* cam = current_camera();
    // Tooltips on a screen layer are never reported as outside, so they keep their preferred side.
    if (!camera_dependent || !cam) return false;
    // The floor keeps a zoom of 0 from dividing by zero below.
    const Vec2 zoom{std::max(cam->zoom.x, 0.0001f), std::max(cam->zoom.y, 0.0001f)};
    // The comparison is made in world units: a view of 1280 by 720 at zoom 2 covers 640 by 360 of
    // the world. The tooltip's corner goes back through the inverse view transform and its size is
    // divided by the zoom to match.
    const Vec2 cam_size = view_size() / zoom;
    const Vec2 cam_centre = cam->get_global_position() + cam->offset;
    const Vec2 cam_start = cam_centre - cam_size * 0.5f;
    const Vec2 tip_start = view_transform().affine_inverse().xform(tooltip_position_with_direction(dir, content_size));
    const Vec2 tip_size = content_size / zoom;
    // Touching an edge exactly still counts as inside.
    const bool inside = tip_start.x >= cam_start.x && tip_start.y >= cam_start.y &&
                        tip_start.x + tip_size.x <= cam_start.x + cam_size.x &&
                        tip_start.y + tip_size.y <= cam_start.y + cam_size.y;
    return !inside;
}

bool Tooltip::has_moved_camera_since_last_position_update() const {
    engine::Camera* cam = current_camera();
    if (!camera_props_at_last_position_update) return true;
    // With no camera to compare, each appearance places the tooltip afresh.
    if (!cam) return true;
    return !(*camera_props_at_last_position_update == CameraProps{cam->get_global_position() + cam->offset, cam->zoom});
}

void Tooltip::update_position(bool update_direction) {
    // 1.
    if (Spring* s = scale_spring_.get()) s->skip_to(Vec2{1, 1});
    // 2.
    const bool measured = content_size != Vec2{0, 0};
    // Before the first measurement the control's own size stands in, and the edge test further
    // down is skipped.
    const Vec2 size = measured ? content_size : get_size();
    // 3.
    engine::Camera* cam = current_camera();
    // Stored only when the direction is updated, so a plain update_position() does not stop the
    // next appearance from choosing a side again.
    if (update_direction && cam) camera_props_at_last_position_update = CameraProps{cam->get_global_position() + cam->offset, cam->zoom};
    // Starting from the preferred side lets a tooltip that was turned away earlier come back once
    // there is room.
    if (update_direction) direction = original_direction;
    // 4.
    Vec2 position = tooltip_position_with_direction(direction, size);
    // Anchoring to the top left makes the position set at the end count from the parent's corner.
    set_anchors_and_offsets_preset(LayoutPreset::TOP_LEFT);
    // 5. Turn away from the view's edges: the other sides in a fixed order.
    if (update_direction && measured && is_tooltip_outside_screen(direction)) {
        // The first side that fits wins. If UP is preferred and leaves the view, DOWN is tried
        // next; if no side fits, the preferred one stays.
        for (Direction d : {Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT}) {
            if (d == direction || is_tooltip_outside_screen(d)) continue;
            direction = d;
            position = tooltip_position_with_direction(d, size);
            break;
        }
    }
    // 6.
    set_position(position);
}

// The caller must show the tooltip first. Full scale at zero opacity lets the content be laid out
// unseen, and both springs then return to 0, ready for opening.
engine::Task<> Tooltip::calculate_content_size() {
    if (Spring* s = scale_spring_.get()) s->skip_to(Vec2{1, 1});
    if (Spring* s = opacity_spring_.get()) s->skip_to(0.0);
    co_await engine::next_physics_frame();
    co_await engine::next_physics_frame();
    if (engine::Control* c = content.get()) content_size = c->get_size() * 1.0f;
    if (Spring* s = scale_spring_.get()) s->skip_to(Vec2{0, 0});
    if (Spring* s = opacity_spring_.get()) s->skip_to(0.0);
}

// --- appearing and disappearing -------------------------------------------------------------------

engine::Task<> Tooltip::appear() {
    // 1.
    if (!enabled) co_return;
    Spring* opacity = opacity_spring_.get();
    Spring* scale = scale_spring_.get();
    if (!opacity || !scale) co_return;
    // 2. Measure first, then start over.
    if (content_size == Vec2{0, 0}) {
        // setup left the tooltip hidden, and it has to be visible to be laid out.
        show();
        co_await calculate_content_size();
        // Stopping here prevents an endless round of measuring for a content that stays empty.
        if (content_size == Vec2{0, 0}) {
            engine::log_warning("Tooltip: '" + get_name() + "' has an empty content");
            co_return;
        }
        // Starts again from the top now that the size is known, so the enabled check, the delay
        // and should_appear still apply after the wait.
        engine::detach(appear());
        co_return;
    }
    // 3. A tooltip caught mid-animation skips the delay.
    if (opacity->is_completed && scale->is_completed) co_await engine::wait_seconds(APPEAR_DELAY, true);
    // 4.
    if (!should_appear) co_return;
    // 5.
    engine::Handle<Tooltip> self(this);
    // Listeners run before placement, so they can still change the tooltip. One may also delete
    // it, which is why the handle is tested before another member is touched.
    before_appeared.emit();
    if (!self) co_return;
    show();
    // 6.
    if (has_moved_camera_since_last_position_update()) update_position(true);
    // 7.
    set_modulate(get_modulate().with_alpha(1.0f));
    if (Spring* s = scale_spring_.get()) {
        // Restarts the pop from nothing, even if the tooltip was caught half closed.
        s->skip_to(Vec2{0, 0});
        s->set_target(Vec2{1, 1});
    }
    // update_position may just have put the scale at 1, so the content is set to 0 directly and
    // does not flash at full size.
    if (engine::Control* c = content.get()) c->set_scale({0, 0});
    if (Spring* s = opacity_spring_.get()) s->set_target(1.0);
    // 8.
    is_appeared = true;
    // With ignore_mouse set the recorded controls stay at IGNORE; without it they get back the
    // filters noted in setup.
    set_pointer_input(!ignore_mouse);
    // 9.
    appeared.emit();
}

void Tooltip::disappear() {
    is_appeared = false;
    // Only the targets change, so closing starts from whatever scale and opacity the tooltip has
    // reached.
    if (Spring* s = opacity_spring_.get()) s->set_target(0.0);
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{0, 0});
    engine::Handle<Tooltip> self(this);
    disappeared.emit();
    if (!self) return;
    // Closing does not hide the node, it only fades and shrinks it, so the filters must go back to
    // IGNORE or it could block controls beneath. This comes after the signal, hence the handle
    // test above.
    set_pointer_input(false);
}

void Tooltip::set_pointer_input(bool take) {
    // Controls deleted since set-up have empty handles and are skipped.
    for (auto& [handle, filter] : own_filters_)
        if (engine::Control* c = handle.get()) c->set_mouse_filter(take ? filter : MouseFilter::IGNORE);
}

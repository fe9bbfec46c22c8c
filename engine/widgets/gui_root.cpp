/*
 * Routes input to the controls of a scene tree and holds the state this needs: the registered
 * controls, hover, pointer capture, focus and the list of pop-ups. On entering the tree it hooks
 * itself into the tree's input; handle_input() then sends pointer events to the topmost control
 * under the point and on through its parents, and other events to the focused control, then to
 * focus navigation and shortcuts. Picking and local coordinates share one mapping from canvas to
 * viewport, built from layer and camera. Handlers may free controls in the middle of an event, so
 * dispatch keeps handles and looks them up again after calling out.
 */
#include "engine/widgets/gui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera_2d.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/fixed_advance_measurer.h"
#include "engine/widgets/popup.h"

namespace engine {

ENGINE_REGISTER_CLASS(GuiRoot)

namespace {
constexpr const char* GUI_ROOT_GROUP = "_gui_root";

/// Ancestors from the root down to `node` itself.
std::vector<const Node*> chain_of(const Node* node) {
    std::vector<const Node*> chain;
    for (const Node* n = node; n; n = n->get_parent()) chain.push_back(n);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

/// Whether `a` comes before `b` in a depth-first walk (parents before children).
bool walks_before(const Node* a, const Node* b) {
    // Equal nodes must compare false, since std::sort needs a strict order.
    if (a == b) return false;
    auto ca = chain_of(a);
    auto cb = chain_of(b);
    size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size()) return true;   // a is an ancestor of b
    if (i == cb.size()) return false;  // b is an ancestor of a
    // Within one tree the chains part at two children of the same parent, so sibling order
    // decides.
    return ca[i]->get_index() < cb[i]->get_index();
}

// The nearest canvas layer strictly above the node, or null when the node belongs to the world
// layer.
const CanvasLayer* layer_node_of(const Node* node) {
    for (const Node* n = node->get_parent(); n; n = n->get_parent())
        if (n->is_canvas_layer()) return static_cast<const CanvasLayer*>(n);
    return nullptr;
}
} // namespace

GuiRoot::GuiRoot() : Node("GuiRoot") { set_process_mode(ProcessMode::ALWAYS); }

GuiRoot::~GuiRoot() = default;

GuiRoot* GuiRoot::of(const SceneTree* tree) {
    if (!tree) return nullptr;
    // An active root adds itself to this group in _enter_tree; the cast relies on nothing but a
    // GuiRoot joining it.
    return static_cast<GuiRoot*>(tree->get_first_node_in_group(GUI_ROOT_GROUP));
}

void GuiRoot::_enter_tree() {
    // Has to come before add_to_group, or the root would find itself. A second root returns
    // without touching `hooked_tree_`, which _exit_tree tests.
    if (of(get_tree())) {
        log_warning("GuiRoot: the tree already has a GUI root; this one stays inactive");
        return;
    }
    add_to_group(GUI_ROOT_GROUP);
    hooked_tree_ = get_tree();
    // The hook captures a handle, so after the root is freed it finds null and reports the event
    // as not handled.
    Handle<GuiRoot> self(this);
    hooked_tree_->set_ui_input_hook([self](const InputEvent& e) {
        GuiRoot* root = self.get();
        return root ? root->handle_input(e) : false;
    });
    // Picks up controls that are in the tree already. Resizing comes second because it walks the
    // registered controls.
    collect_existing(get_tree()->get_root());
    resize_root_controls();
}

void GuiRoot::_exit_tree() {
    // A root that stayed inactive must leave here, or it would remove the active root's input
    // hook.
    if (!hooked_tree_) return;
    hooked_tree_->set_ui_input_hook(nullptr);
    hooked_tree_ = nullptr;
    remove_from_group(GUI_ROOT_GROUP);
    controls_.clear();
    hovered_.clear();
    capture_.reset();
    focus_.reset();
    popups_.clear();
}

void GuiRoot::collect_existing(Node* node) {
    if (auto* c = dynamic_cast<Control*>(node)) register_control(c);
    for (const auto& child : node->children()) collect_existing(child.get());
}

void GuiRoot::register_control(Control* control) {
    // Stored by id, so that a lookup can tell a control that no longer exists.
    controls_.insert(control->get_instance_id());
    control->gui_root_ = get_instance_id();
}

void GuiRoot::unregister_control(Control* control) {
    controls_.erase(control->get_instance_id());
    control->gui_root_ = INVALID_OBJECT_ID;
    // Drops the control from everything that could still route events to it, and clears dead
    // handles on the way. Capture and focus are reset directly, so no focus_exited is sent from
    // here.
    std::erase_if(hovered_, [&](const Handle<Control>& h) { return h.refers_to(control) || !h; });
    if (capture_.refers_to(control)) capture_.reset();
    if (focus_.refers_to(control)) focus_.reset();
    std::erase_if(popups_, [&](const Handle<Popup>& h) { return h.refers_to(control) || !h; });
}

// --- viewport --------------------------------------------------------------------------------

void GuiRoot::set_viewport_size(Vec2 size) {
    if (size.x < 0 || size.y < 0) {
        log_warning("GuiRoot: negative viewport size ignored");
        return;
    }
    if (size == viewport_size_) return;
    viewport_size_ = size;
    resize_root_controls();
    size_changed.emit();
}

void GuiRoot::set_content_scale(float scale) {
    // The negated test also refuses NaN, which `scale <= 0` would let in. handle_pointer divides
    // by this value.
    if (!(scale > 0.0f)) {
        log_warning("GuiRoot: content scale must be above 0");
        return;
    }
    content_scale_ = scale;
}

void GuiRoot::set_layer_view_transform(int layer, const Transform2D& canvas_to_viewport) {
    // This view takes the place of the camera for the layer, even for one that follows the camera,
    // because canvas_to_viewport looks here first.
    layer_views_[layer] = canvas_to_viewport;
}

void GuiRoot::resize_root_controls() {
    // Only controls without a parent control take their area from the viewport; the rest are
    // anchored to their parent.
    for (Control* c : get_controls_in_draw_order())
        if (!c->get_parent_control()) c->size_changed();
}

Transform2D GuiRoot::canvas_to_viewport(const Control* control) const {
    Transform2D t;
    int layer = 0;
    bool follows_camera = true;  // the world layer does
    if (const CanvasLayer* l = layer_node_of(control)) {
        t = Transform2D::make(l->offset, 0.0f, {l->scale, l->scale});
        layer = l->layer;
        follows_camera = l->follow_camera;
    }
    // As the drawer does: the layer's transform after the camera's view.
    if (auto it = layer_views_.find(layer); it != layer_views_.end()) {
        // The right-hand transform applies first: with a view that doubles coordinates and a layer
        // offset of 10, x = 5 becomes 10 and then 20.
        t = t * it->second;
    } else if (follows_camera) {
        if (const Transform2D* view = camera_view()) t = t * *view;
    }
    return t;
}

const Transform2D* GuiRoot::camera_view() const {
    // Reused only while a CameraCache is open, and "no camera" is remembered as well. The result
    // points to a member that the next uncached call overwrites, so use it at once.
    if (camera_cache_depth_ > 0 && camera_cached_) return has_camera_ ? &camera_view_ : nullptr;
    has_camera_ = false;
    if (is_inside_tree()) {
        if (const Camera* cam = Camera::find_current(get_tree()->get_root())) {
            Camera2D view;
            view.position = cam->get_global_position();
            view.offset = cam->offset;
            view.zoom = cam->zoom;
            view.shake_offset = cam->shake_offset;
            camera_view_ = view.view_transform(viewport_size_);
            has_camera_ = true;
        }
    }
    camera_cached_ = camera_cache_depth_ > 0;
    return has_camera_ ? &camera_view_ : nullptr;
}

GuiRoot::CameraCache::CameraCache(const GuiRoot& root) : root_(root) {
    // Scopes nest, as when handle_input calls get_control_at. Only the outermost one discards the
    // old view, since the camera may have moved since the last scope.
    if (root_.camera_cache_depth_++ == 0) root_.camera_cached_ = false;
}

GuiRoot::CameraCache::~CameraCache() { --root_.camera_cache_depth_; }

Vec2 GuiRoot::viewport_to_local(const Control* control, Vec2 point) const {
    // Needs an invertible transform; control_accepts_point tests the determinant before it calls
    // this.
    return (canvas_to_viewport(control) * control->get_global_transform()).affine_inverse().xform(point);
}

// --- picking ------------------------------------------------------------------------------------

bool GuiRoot::control_accepts_point(const Control* c, Vec2 p) const {
    if (c->get_mouse_filter() == Control::MouseFilter::IGNORE || !c->is_visible_in_tree()) return false;
    // A control drawn at scale 0 (its own or an ancestor's) covers no point; its transform has no
    // inverse, and the degenerate one would map every point onto its origin.
    const float det = (canvas_to_viewport(c) * c->get_global_transform()).determinant();
    // NaN would pass the comparison with 1e-12, so isfinite has to reject it.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    if (!c->_has_point(viewport_to_local(c, p))) return false;
    // Clipping ancestors, up to a top-level control.
    const Node* n = c;
    // The top-level test runs before the step to the parent, so such a control still gets clipped
    // by nothing above it. Nodes that are not controls are walked through, so a clipping control
    // also limits controls nested below plain nodes. A canvas layer ends the walk.
    while (true) {
        auto* ctl = dynamic_cast<const Control*>(n);
        if (ctl && ctl->is_set_as_top_level()) break;
        n = n->get_parent();
        if (!n || n->is_canvas_layer()) break;
        if (auto* a = dynamic_cast<const Control*>(n); a && a->is_clipping_contents())
            if (!Rect2({}, a->get_size()).has_point(viewport_to_local(a, p))) return false;
    }
    return true;
}

void GuiRoot::sort_topmost_first(std::vector<Control*>& controls) const {
    std::sort(controls.begin(), controls.end(), [](const Control* a, const Control* b) {
        // Layer decides first, then z index, then tree order reversed: of two controls equal in
        // both, the one walked later is on top, so a child wins over its parent.
        int la = a->get_canvas_layer(), lb = b->get_canvas_layer();
        if (la != lb) return la > lb;
        int za = a->get_absolute_z_index(), zb = b->get_absolute_z_index();
        if (za != zb) return za > zb;
        return walks_before(b, a);
    });
}

Control* GuiRoot::get_control_at(Vec2 p) const {
    CameraCache cache(*this);
    std::vector<Control*> hits;
    for (ObjectId id : controls_) {
        // The cast holds because register_control is what fills the set, and it takes controls
        // only.
        auto* c = static_cast<Control*>(object_from_id(id));
        if (c && c->is_inside_tree() && control_accepts_point(c, p)) hits.push_back(c);
    }
    if (hits.empty()) return nullptr;
    sort_topmost_first(hits);
    return hits.front();
}

std::vector<Control*> GuiRoot::get_controls_in_draw_order() const {
    std::vector<Control*> all;
    for (ObjectId id : controls_)
        if (auto* c = static_cast<Control*>(object_from_id(id)); c && c->is_inside_tree()) all.push_back(c);
    sort_topmost_first(all);
    // Now bottom to top, so at equal layer and z index parents precede their children.
    std::reverse(all.begin(), all.end());
    return all;
}

std::vector<Handle<Control>> GuiRoot::pointer_chain(Control* target) const {
    // Runs from the target outwards and ends with the first STOP control. A PASS label in a STOP
    // button in a panel gives label and button; the panel is left out.
    std::vector<Handle<Control>> chain;
    for (Control* c = target; c; c = c->get_parent_control()) {
        if (c->get_mouse_filter() == Control::MouseFilter::IGNORE) continue;
        chain.emplace_back(c);
        if (c->get_mouse_filter() == Control::MouseFilter::STOP) break;
    }
    return chain;
}

bool GuiRoot::is_event_over(const Control* control) const {
    // The chain comes from the control under the pointer even while another one holds the capture,
    // so a pressed button can tell whether the release happened over it.
    for (const auto& h : event_chain_)
        if (h.refers_to(control)) return true;
    return false;
}

// The list runs from the innermost control outwards, so the front is the one nearest the pointer.
Control* GuiRoot::get_hovered_control() const { return hovered_.empty() ? nullptr : hovered_.front().get(); }

// --- dispatch --------------------------------------------------------------------------------------

bool GuiRoot::handle_input(const InputEvent& event) {
    Handle<GuiRoot> self(this);
    input_received.emit(event);
    // A slot may have freed the root or taken it out of the tree; the event then counts as not
    // handled.
    if (!self || !is_inside_tree()) return false;
    // One camera view serves the whole event, even if a handler moves the camera, so picking and
    // local coordinates agree.
    CameraCache cache(*this);
    bool was_dispatching = dispatching_;
    // A handler can feed in another event, which replaces the chain. Putting it back keeps
    // is_event_over right for the outer event.
    auto saved_chain = event_chain_;
    dispatching_ = true;
    bool consumed = event.is_pointer() ? handle_pointer(event) : handle_key(event);
    if (!self) return consumed;
    dispatching_ = was_dispatching;
    event_chain_ = std::move(saved_chain);
    return consumed;
}

bool GuiRoot::handle_pointer(const InputEvent& e) {
    using T = InputEvent::Type;
    InputEvent ev = e;
    ev.position = window_to_viewport(e.position);
    // Motion scales like position: at content scale 2, a move of (10, 4) becomes (5, 2).
    ev.relative = e.relative / content_scale_;
    const bool mouse = e.type == T::MOUSE_BUTTON || e.type == T::MOUSE_MOTION;
    const bool touch = e.type == T::TOUCH || e.type == T::TOUCH_DRAG;
    // Wheel steps arrive as mouse button events. Keeping them out of `press` and `release` means
    // that scrolling does not move focus, close pop-ups or start and end a capture.
    const bool wheel = e.type == T::MOUSE_BUTTON && (e.button == MouseButton::WHEEL_UP || e.button == MouseButton::WHEEL_DOWN);
    const bool press = (e.type == T::MOUSE_BUTTON && e.pressed && !wheel) || (e.type == T::TOUCH && e.pressed);
    const bool release = (e.type == T::MOUSE_BUTTON && !e.pressed && !wheel) || (e.type == T::TOUCH && !e.pressed);
    // The mouse is {false, 0} and finger 2 is {true, 2}, so lifting a finger does not end a
    // capture held by the mouse.
    const PointerId pid{touch, touch ? e.touch_index : 0};

    Handle<GuiRoot> self(this);
    // Handles throughout: signal slots run below may free controls.
    Handle<Control> picked(get_control_at(ev.position));
    event_chain_ = pointer_chain(picked.get());

    // A press keeps its control until the last button (or its finger) lets go.
    if (capture_ && capture_pointer_ == pid && !wheel) {
        // Copied because a release resets `capture_` before the event is delivered, and the held
        // control must still receive that release.
        Handle<Control> cap = capture_;
        if (mouse) {
            // Only the pressed control shows hover while it is held.
            auto cap_chain = pointer_chain(cap.get());
            // Keeps the controls that are both under the pointer and in the held control's chain.
            // Dragging off a pressed button ends its hover, coming back restores it, and other
            // buttons passed on the way stay unlit.
            std::vector<Handle<Control>> both;
            for (const auto& h : event_chain_)
                if (std::find(cap_chain.begin(), cap_chain.end(), h) != cap_chain.end()) both.push_back(h);
            update_hover(both);
        }
        if (!self) return true;
        if (release) {
            // Letting go of the right button while the left is down keeps the capture. The tree's
            // input state has to include this release already, or the capture would stay.
            const Input& in = get_tree()->get_input();
            bool still_held = !touch && (in.is_mouse_button_pressed(MouseButton::LEFT) ||
                                         in.is_mouse_button_pressed(MouseButton::RIGHT) ||
                                         in.is_mouse_button_pressed(MouseButton::MIDDLE));
            if (!still_held) capture_.reset();
        }
        // Goes to the held control wherever the pointer is, and the event counts as consumed
        // whether or not it was accepted.
        if (Control* c = cap.get()) deliver_pointer(c, ev);
        return true;
    }
    if (!capture_) capture_.reset();

    if (press) {
        // A press outside the topmost visible pop-up closes it and is used up, so the control
        // beneath does not react. Lower pop-ups are not closed here.
        if (Popup* top = get_top_popup()) {
            Control* p = picked.get();
            bool inside = p && (p == top || top->is_ancestor_of(p));
            if (!inside) {
                top->close();
                return true;
            }
        }
    }
    // Touch events leave the hover state as it is.
    if (mouse) update_hover(event_chain_);
    if (!self) return true;

    if (press) {
        // The innermost control in the chain that can take focus gets it, so pressing a PASS label
        // can focus the control around it. If none can, the press drops the focus. Either happens
        // before the press is delivered.
        Control* focus_target = nullptr;
        for (const auto& h : event_chain_) {
            Control* c = h.get();
            if (c && c->get_focus_mode() != Control::FocusMode::NONE && c->can_process()) {
                focus_target = c;
                break;
            }
        }
        if (focus_target) set_focus(focus_target);
        else release_focus();
        if (!self) return true;
    }
    // Null when nothing was under the pointer, or when a hover or focus handler has freed the
    // control.
    if (!picked) return false;
    bool consumed = deliver_pointer(picked.get(), ev);
    if (!self) return consumed;
    if (press && consumed && picked) {
        // The picked control is held, not the ancestor that may have accepted the press, so later
        // events start from the same place in the tree.
        capture_ = picked;
        capture_pointer_ = pid;
    }
    return consumed;
}

bool GuiRoot::deliver_pointer(Control* target, const InputEvent& ev) {
    accepted_ = false;
    // The wheel goes past STOP controls until one takes it (a button inside a scroll container).
    const bool wheel = ev.type == InputEvent::Type::MOUSE_BUTTON &&
                       (ev.button == MouseButton::WHEEL_UP || ev.button == MouseButton::WHEEL_DOWN);
    bool stopped = false;
    // The route is settled before any handler runs, so reparenting during delivery does not change
    // it. A control found freed ends the delivery as consumed.
    std::vector<Handle<Control>> chain;
    for (Control* c = target; c; c = c->get_parent_control()) {
        if (c->get_mouse_filter() == Control::MouseFilter::IGNORE) continue;
        chain.emplace_back(c);
        if (!wheel && c->get_mouse_filter() == Control::MouseFilter::STOP) break;
    }
    for (const auto& h : chain) {
        Control* c = h.get();
        if (!c) return true;
        if (c->can_process()) {
            InputEvent local = ev;
            // Motion uses only the basis, without the translation. For a control at (100, 50) with
            // scale 2 and no layer or camera shift, the point (120, 60) becomes (10, 5) and a move
            // of (4, 0) becomes (2, 0).
            Transform2D inv = (canvas_to_viewport(c) * c->get_global_transform()).affine_inverse();
            local.position = inv.xform(ev.position);
            local.relative = inv.basis_xform(ev.relative);
            c->event_accepted_ = false;
            c->call_gui_input(local);
        }
        if (accepted_) return true;
        c = h.get();
        if (!c) return true;
        // STOP uses up the event even when nobody accepted it or the control cannot process. A
        // wheel step carries on to the parents, but the final result is still "consumed".
        if (c->get_mouse_filter() == Control::MouseFilter::STOP) {
            if (!wheel) return true;
            stopped = true;
        }
    }
    return stopped;
}

bool GuiRoot::deliver_key(Control* target, const InputEvent& ev) {
    accepted_ = false;
    // Mouse filters play no part for keys: the event climbs through all parent controls, past
    // those that cannot process, until one accepts it.
    std::vector<Handle<Control>> chain;
    for (Control* c = target; c; c = c->get_parent_control()) chain.emplace_back(c);
    for (const auto& h : chain) {
        Control* c = h.get();
        if (!c) return true;
        if (!c->can_process()) continue;
        c->event_accepted_ = false;
        c->call_gui_input(ev);
        if (accepted_) return true;
    }
    return false;
}

void GuiRoot::update_hover(const std::vector<Handle<Control>>& chain) {
    std::vector<Handle<Control>> next;
    for (const auto& h : chain)
        if (Control* c = h.get(); c && c->can_process()) next.push_back(h);
    // Only differences are reported. Going from label and panel to button and panel, the label
    // exits and the button enters, while the panel hears nothing.
    std::vector<Handle<Control>> left, entered;
    for (const auto& h : hovered_)
        if (std::find(next.begin(), next.end(), h) == next.end()) left.push_back(h);
    for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (std::find(hovered_.begin(), hovered_.end(), *it) == hovered_.end()) entered.push_back(*it);
    // Set before any handler runs, so get_hovered_control already gives the new state inside them.
    hovered_ = next;
    // Innermost leaves first; outermost enters first.
    for (const auto& h : left) {
        if (Control* c = h.get()) {
            c->hovered_ = false;
            c->queue_redraw();
            c->_mouse_exited();
        }
        // Looked up again because _mouse_exited may have freed the control.
        if (Control* c = h.get()) c->mouse_exited.emit();
    }
    for (const auto& h : entered) {
        if (Control* c = h.get()) {
            c->hovered_ = true;
            c->queue_redraw();
            c->_mouse_entered();
        }
        if (Control* c = h.get()) c->mouse_entered.emit();
    }
}

void GuiRoot::drop_hidden_hover() {
    std::vector<Handle<Control>> keep;
    for (const auto& h : hovered_)
        if (Control* c = h.get(); c && c->is_visible_in_tree()) keep.push_back(h);
    // Comparing sizes is enough, since `keep` is drawn from `hovered_` in the same order.
    if (keep.size() != hovered_.size()) update_hover(keep);
}

bool GuiRoot::handle_key(const InputEvent& e) {
    using T = InputEvent::Type;
    Handle<GuiRoot> self(this);
    // A key has no pointer position, so is_event_over answers false for every control during it.
    event_chain_.clear();
    // Taken before the focused control sees the key, so an open pop-up closes first.
    if (e.type == T::KEY && e.pressed && e.key == Key::ESCAPE) {
        if (Popup* top = get_top_popup()) {
            top->close();
            return true;
        }
    }
    Control* f = focus_.get();
    // A control hidden since it took the focus must not go on receiving keys.
    if (f && !f->is_visible_in_tree()) {
        release_focus();
        f = nullptr;
    }
    if (f && deliver_key(f, e)) return true;
    if (!self) return true;
    // Read again, as the handlers may have moved or cleared the focus. Navigation runs only for
    // keys they did not accept, so a control can keep Tab or the arrows for itself; with no focus,
    // these keys go to the shortcuts.
    f = focus_.get();
    if (f && e.type == T::KEY && e.pressed) {
        bool shift = e.shift || get_tree()->get_input().is_key_pressed(Key::SHIFT);
        if (e.key == Key::TAB) {
            move_focus(shift);
            return true;
        }
        int side = -1;
        switch (e.key) {
            case Key::LEFT: side = Control::SIDE_LEFT; break;
            case Key::UP: side = Control::SIDE_TOP; break;
            case Key::RIGHT: side = Control::SIDE_RIGHT; break;
            case Key::DOWN: side = Control::SIDE_BOTTOM; break;
            default: break;
        }
        if (side >= 0) {
            // A missing, hidden or unfocusable neighbour leaves the arrow key to the shortcuts.
            Control* n = f->get_focus_neighbor(static_cast<Control::Side>(side));
            if (n && n->is_visible_in_tree() && n->get_focus_mode() != Control::FocusMode::NONE) {
                set_focus(n);
                return true;
            }
        }
    }
    return run_shortcuts(e);
}

void GuiRoot::move_focus(bool backward) {
    std::vector<Control*> order;
    for (Control* c : get_controls_in_draw_order())
        if (c->get_focus_mode() == Control::FocusMode::ALL && c->is_visible_in_tree() && c->can_process())
            order.push_back(c);
    // Tree order, not draw order: tab goes down the screen as built.
    std::sort(order.begin(), order.end(), [](const Control* a, const Control* b) { return walks_before(a, b); });
    // Also keeps the modulo below from dividing by zero.
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focus_.get());
    // -1 stands for a focus outside the list: forward then gives (-1 + 1) % n = 0, the first
    // control, and backward the last. With 3 controls, forward from 2 wraps to 0 and backward from
    // 0 wraps to 2.
    long i = it == order.end() ? -1 : static_cast<long>(it - order.begin());
    long n = static_cast<long>(order.size());
    long next = backward ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
    set_focus(order[static_cast<size_t>(next)]);
}

bool GuiRoot::run_shortcuts(const InputEvent& e) {
    std::vector<Control*> takers;
    for (ObjectId id : controls_) {
        auto* c = static_cast<Control*>(object_from_id(id));
        if (c && c->wants_shortcuts_ && c->is_inside_tree() && c->is_visible_in_tree() && c->can_process())
            takers.push_back(c);
    }
    if (takers.empty()) return false;
    sort_topmost_first(takers);
    // Handles, because one control's shortcut code may free another that is still waiting its
    // turn.
    std::vector<Handle<Control>> handles(takers.begin(), takers.end());
    for (const auto& h : handles)
        if (Control* c = h.get(); c && c->_shortcut_input(e)) return true;
    return false;
}

// --- focus -------------------------------------------------------------------------------------------

void GuiRoot::set_focus(Control* control) {
    // Focusing the same control again sends no signals.
    if (focus_.get() == control) return;
    Handle<Control> old = focus_;
    // Changed before the exit handlers run, so they already find the new control in `focus_`.
    focus_ = Handle<Control>(control);
    if (Control* c = old.get()) {
        c->queue_redraw();
        c->_focus_exited();
    }
    if (Control* c = old.get()) c->focus_exited.emit();
    Handle<Control> now(control);
    if (Control* c = now.get()) {
        c->queue_redraw();
        c->_focus_entered();
    }
    if (Control* c = now.get()) c->focus_entered.emit();
}

// --- look and text -------------------------------------------------------------------------------------

void GuiRoot::set_theme(std::shared_ptr<Theme> theme) {
    theme_ = std::move(theme);
    // Two passes: every control first drops its cached minimum and hears of the change, and only
    // then are sizes updated, so no container measures a child that still has old values.
    for (Control* c : get_controls_in_draw_order()) {
        c->min_valid_ = false;
        c->_theme_changed();
    }
    for (Control* c : get_controls_in_draw_order()) c->update_minimum_size();
}

void GuiRoot::set_text_measurer(std::shared_ptr<TextMeasurer> measurer) {
    measurer_ = std::move(measurer);
    // Text may measure differently now. Passing null goes back to the shared fixed-advance
    // measurer.
    for (Control* c : get_controls_in_draw_order()) c->update_minimum_size();
}

const TextMeasurer& GuiRoot::get_text_measurer() const {
    if (measurer_) return *measurer_;
    return FixedAdvanceMeasurer::shared();
}

// --- pop-ups ---------------------------------------------------------------------------------------------

void GuiRoot::push_popup(Popup* popup) {
    // Pushing a pop-up that is already listed moves it to the top, with no second entry.
    remove_popup(popup);
    popups_.emplace_back(popup);
}

void GuiRoot::remove_popup(Popup* popup) {
    std::erase_if(popups_, [&](const Handle<Popup>& h) { return h.refers_to(popup) || !h; });
}

Popup* GuiRoot::get_top_popup() const {
    // Searches from the newest; hidden pop-ups stay in the list but are passed over.
    for (auto it = popups_.rbegin(); it != popups_.rend(); ++it)
        if (Popup* p = it->get(); p && p->is_visible_in_tree()) return p;
    return nullptr;
}

// --- layout ----------------------------------------------------------------------------------------------------

void GuiRoot::update_layout() {
    if (!is_inside_tree()) return;
    // Sorting a container can resize others and make them pending again, so passes repeat until
    // run_sorts returns false. The limit of 8 ends layouts that keep setting each other off.
    for (int round = 0; round < 8; ++round)
        if (!Control::run_sorts(get_tree()->get_root())) break;
}

} // namespace engine

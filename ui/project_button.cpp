/*
 * Gives a button its layered panels, springs, sounds, shortcut and long press. `_ready` builds the
 * child panels and runs `set_up`, which `_enter_tree` repeats on later entries to the tree.
 * Pointer signals and shortcut events both end in `on_button_down` and `on_button_up`, which drive
 * the scale spring and share `button_down_up_nonce` with the long-press timer. The action mode
 * decides whether feedback comes on the press or on the release.
 */
#include "ui/project_button.h"

#include "effects/audio.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/gui_root.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(ProjectButton)

using engine::Vec2;

namespace {
template <class T>
T* named_child(engine::Node* parent, const char* name) {
    T* c = parent->make_child<T>();
    c->set_name(name);
    return c;
}
} // namespace

void ProjectButton::bind_properties(engine::ClassBuilder<ProjectButton>& b) {
    b.property("transparent_background", &ProjectButton::transparent_background);
    b.property("hitslop_top", &ProjectButton::hitslop_top);
    b.property("hitslop_bottom", &ProjectButton::hitslop_bottom);
    b.property("hitslop_left", &ProjectButton::hitslop_left);
    b.property("hitslop_right", &ProjectButton::hitslop_right);
}

std::function<void(int, float)>& ProjectButton::vibrate_handheld() {
    // Empty until something is assigned through the returned reference, so callers test it before
    // calling.
    static std::function<void(int, float)> hook;
    return hook;
}

ProjectButton::ProjectButton() { set_name("ProjectButton"); }

ProjectButton::ProjectButton(std::string text) : Button(std::move(text)) { set_name("ProjectButton"); }

void ProjectButton::build_scene() {
    // Makes a second call harmless: `_ready` calls this even if the scene was already built.
    if (background_.is_valid()) return;
    using F = engine::Control::MouseFilter;
    auto full = [](engine::Control* c) {
        c->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::FULL_RECT);
        // The panels cover the whole button, so they must ignore the mouse or they would take its
        // events.
        c->set_mouse_filter(F::IGNORE);
    };
    background_ = named_child<engine::Panel>(this, "Background");
    hover_background_ = named_child<engine::Panel>(this, "HoverBackground");
    toggle_background_ = named_child<engine::Panel>(this, "ToggleBackground");
    hitslop_container_ = named_child<engine::MarginContainer>(this, "HitSlopContainer");
    hitslop_visual_area_ = named_child<engine::Panel>(hitslop_container_.get(), "HitSlopVisualArea");
    full(background_.get());
    full(hover_background_.get());
    full(toggle_background_.get());
    full(hitslop_container_.get());
    hitslop_visual_area_->set_mouse_filter(F::IGNORE);
    toggle_background_->hide();
    hitslop_container_->hide();
    hitslop_visual_area_->set_visible(SHOW_HITSLOP_AREA);
    // The button's own look is its text and these panels.
    set_flat(true);
}

void ProjectButton::_ready() {
    build_scene();
    set_up();
}

void ProjectButton::set_up() {
    // 1. Layers: the button on UI, its highlight just below.
    ZIndex::set_layer(*this, ZIndex::UI);
    ZIndex::set_layer(*background_, ZIndex::UI, -1);
    ZIndex::set_layer(*hover_background_, ZIndex::UI, -1);
    ZIndex::set_layer(*toggle_background_, ZIndex::UI, -1);
    // 2.
    background_->set_visible(!transparent_background);
    hover_background_->show();
    // The panel stays visible at zero opacity, because the hover spring animates its alpha and not
    // its visibility.
    hover_background_->set_modulate(hover_background_->get_modulate().with_alpha(0.0f));
    // 3.
    center_pivot();
    set_focus_mode(FocusMode::NONE);
    // 4.
    update_disabled_style();
    update_hitslop();
    setup_action_event();

    // Springs and signal connections are made once. Without this flag, re-entering the tree would
    // connect each handler again and play every click twice.
    if (!set_up_) {
        set_up_ = true;
        engine::Handle<engine::Panel> hover = hover_background_;
        background_opacity_spring_ = Spring::create({.add_to = this,
                                                     .animated_callback =
                                                         [hover](const AnimatedValue& v) {
                                                             if (engine::Panel* p = hover.get())
                                                                 p->set_modulate(p->get_modulate().with_alpha(
                                                                     float(v.as_number())));
                                                         },
                                                     .start = 0.0,
                                                     .target = 0.0,
                                                     .stiffness = 1000.0,
                                                     .damping = 50.0});
        engine::Handle<ProjectButton> self(this);
        scale_spring_ = Spring::create({.add_to = this,
                                        .animated_callback =
                                            [self](const AnimatedValue& v) {
                                                if (ProjectButton* b = self.get()) b->set_scale(v.as_vec2());
                                            },
                                        .start = Vec2{1, 1},
                                        .target = Vec2{1, 1},
                                        .stiffness = 300.0,
                                        .damping = 15.0});
        // 5.
        if (!is_touch_build()) {
            mouse_entered.connect(this, &ProjectButton::on_mouse_entered);
            mouse_exited.connect(this, &ProjectButton::on_mouse_exited);
        }
        button_down.connect(this, &ProjectButton::on_button_down);
        button_up.connect(this, &ProjectButton::on_button_up);
        toggled.connect(this, &ProjectButton::on_toggled);
        pressed.connect(this, &ProjectButton::on_pressed);
    }
    // Matches the panel to the present state, since `toggled` only reports later changes.
    toggle_background_->set_visible(is_toggle_mode() && is_pressed());
    // 6. A finger has no hover: acting on release lets it slide off to cancel.
    if (is_touch_build()) set_action_mode(ActionMode::BUTTON_RELEASE);

    // Kept outside the one-time block because `_exit_tree` drops this connection and each entry
    // has to make it anew.
    if (!input_connection_) {
        if (engine::GuiRoot* root = engine::GuiRoot::of(get_tree()))
            input_connection_ = root->input_received.connect(
                [this](const engine::InputEvent& e) { on_input_received(e); }, this);
    }
}

void ProjectButton::_enter_tree() {
    // Re-entering the tree runs the set-up again; the first time, _ready does.
    if (is_node_ready()) set_up();
}

void ProjectButton::_exit_tree() {
    if (input_connection_) {
        if (engine::GuiRoot* root = engine::GuiRoot::of(get_tree())) root->input_received.disconnect(input_connection_);
        // Clearing it lets the next `set_up` connect again.
        input_connection_ = {};
    }
}

bool ProjectButton::is_touch_build() const {
    Services* s = Services::current();
    Build* b = s ? s->find<Build>() : nullptr;
    // Without services or a `Build` entry the button counts as a non-touch one.
    return b && b->is_mobile;
}

bool ProjectButton::runs_while_paused() const {
    for (const engine::Node* n = this; n; n = n->get_parent()) {
        const ProcessMode m = n->get_process_mode();
        // The nearest node with a mode of its own decides, starting with the button itself; if
        // every node inherits, the answer is false.
        if (m == ProcessMode::INHERIT) continue;
        return m == ProcessMode::ALWAYS || m == ProcessMode::WHEN_PAUSED;
    }
    return false;
}

void ProjectButton::center_pivot() { set_pivot_offset(get_size() * 0.5f); }

// --- look ---------------------------------------------------------------------------

void ProjectButton::disable(bool update_style) {
    set_disabled(true);
    // With `update_style` false the old opacity stays until the next style update.
    if (update_style) update_disabled_style();
}

void ProjectButton::enable() {
    set_disabled(false);
    update_disabled_style();
}

// Only alpha changes, so a tint set on the button survives.
void ProjectButton::update_disabled_style() { set_modulate(get_modulate().with_alpha(is_disabled() ? 0.5f : 1.0f)); }

bool ProjectButton::has_hitslop() const {
    return is_touch_build() && (hitslop_top > 0 || hitslop_bottom > 0 || hitslop_left > 0 || hitslop_right > 0);
}

void ProjectButton::update_hitslop() {
    engine::MarginContainer* c = hitslop_container_.get();
    if (!c) return;
    if (!has_hitslop()) {
        c->hide();
        return;
    }
    c->show();
    // Negative margins push the edges outwards: a `hitslop_top` of 8 gives -8 and raises the top
    // edge by 8.
    c->set_margin(SIDE_TOP, -hitslop_top);
    c->set_margin(SIDE_BOTTOM, -hitslop_bottom);
    c->set_margin(SIDE_LEFT, -hitslop_left);
    c->set_margin(SIDE_RIGHT, -hitslop_right);
}

bool ProjectButton::_has_point(Vec2 local) const {
    if (!has_hitslop()) return Button::_has_point(local);
    const Vec2 size = get_size();
    // For a 100 wide button with 10 of slop on the left and right, x counts from -10 up to but not
    // including 110.
    return local.x >= -float(hitslop_left) && local.y >= -float(hitslop_top) &&
           local.x < size.x + float(hitslop_right) && local.y < size.y + float(hitslop_bottom);
}

void ProjectButton::setup_action_event() { action_event = get_shortcut_action(); }

// --- handlers ---------------------------------------------------------------------------

void ProjectButton::on_input_received(const engine::InputEvent& event) {
    // `can_process` keeps a paused button from answering its shortcut, and the visibility check
    // does so for a hidden one.
    if (action_event.empty() || !is_visible_in_tree() || !can_process()) return;
    // Calls the virtual handlers directly, so a subclass's own press handling also applies to the
    // shortcut.
    if (event.is_action_pressed(action_event)) on_button_down();
    else if (event.is_action_released(action_event)) on_button_up();
}

void ProjectButton::on_mouse_entered() {
    if (is_disabled()) return;
    if (Spring* s = background_opacity_spring_.get()) s->set_target(1.0);
}

void ProjectButton::on_mouse_exited() {
    // Unlike entering, leaving ignores the disabled state, so a button disabled under the pointer
    // still loses its highlight.
    if (Spring* s = background_opacity_spring_.get()) s->set_target(0.0);
}

void ProjectButton::play_click(double pitch) {
    Services* s = Services::current();
    Audio* audio = s ? s->find<Audio>() : nullptr;
    if (!audio) return;
    Audio::SfxOptions o;
    o.global_position = get_global_position();
    o.volume_db = 0.0;
    // At 1.0 the option is left at its default.
    if (pitch != 1.0) o.pitch_scale = pitch;
    audio->play_fx(Audio::sfx::CLICK, o);
}

void ProjectButton::on_button_down() {
    if (is_disabled()) return;
    did_trigger_long_press = false;
    // Gives this press its own number. A press makes it 1 and the timer remembers 1; a release
    // makes it 2, so the timer finds a mismatch and ends quietly.
    ++button_down_up_nonce;
    // Touch builds don't connect the hover signals, so the highlight follows the finger's press
    // instead.
    if (is_touch_build()) on_mouse_entered();
    const bool release_mode = get_action_mode() == ActionMode::BUTTON_RELEASE;
    // The timer is started only in release mode; in press mode the button has already acted.
    if (release_mode && long_pressed.has_listeners()) engine::detach(long_press_after(button_down_up_nonce));
    center_pivot();
    Spring* scale = scale_spring_.get();
    if (!release_mode) {
        play_click();
        // A kick without a new target, so the spring comes back by itself. Release mode below
        // moves the target instead and holds the squash until `on_button_up`.
        if (scale) scale->add_velocity(Vec2{-0.1f, -0.1f});
    } else if (scale) {
        scale->set_target(Vec2{0.95f, 0.95f});
    }
}

engine::Task<> ProjectButton::long_press_after(int nonce) {
    // Menus that run over a paused game must still see their long presses.
    co_await engine::wait_seconds(LONG_PRESS_TIME, runs_while_paused());
    // A release or a newer press during the wait has changed the number, which cancels this long
    // press.
    if (nonce != button_down_up_nonce) co_return;
    if (auto& vibrate = vibrate_handheld()) vibrate(VIBRATION_MSEC, 1.0f);
    engine::Handle<ProjectButton> self(this);
    long_pressed.emit();
    // A listener may have destroyed the button, so its members are touched only after this check.
    if (!self) co_return;
    // Keeps the coming release from also emitting `short_pressed` or playing a second click; the
    // next press resets it.
    did_trigger_long_press = true;
    play_click();
}

void ProjectButton::on_button_up() {
    // Comes before the early return, so any release cancels a pending long press, even on a
    // disabled button.
    ++button_down_up_nonce;
    if (is_touch_build()) on_mouse_exited();
    // Press mode needs no spring back, as its target never left 1.
    if (is_disabled() || get_action_mode() == ActionMode::BUTTON_PRESS) return;
    engine::Handle<ProjectButton> self(this);
    if (!did_trigger_long_press) short_pressed.emit();
    // A `short_pressed` listener may destroy the button, for example by closing its menu.
    if (!self) return;
    center_pivot();
    if (Spring* scale = scale_spring_.get()) scale->set_target(Vec2{1, 1});
}

void ProjectButton::on_toggled(bool on) {
    if (engine::Panel* p = toggle_background_.get()) p->set_visible(on);
}

void ProjectButton::on_pressed() {
    // Press mode already clicked in `on_button_down`, and a long press in `long_press_after`, so
    // each action sounds once.
    if (get_action_mode() == ActionMode::BUTTON_RELEASE && !is_disabled() && !did_trigger_long_press) play_click();
}

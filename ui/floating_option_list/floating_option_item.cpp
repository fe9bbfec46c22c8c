/*
 * Runs one entry of a floating option list: an icon, a name and a cost in a panel that springs
 * open from its owner's point. Values set early are stored in fields, and build_content() or
 * _ready() pushes them into the widgets, so setters work before the panel exists. appear() and
 * disappear() drive two springs and connect or disconnect the panel's pointer signals. Clicks pass
 * through the active, can_afford and enabled flags before chosen is emitted. What a choice does is
 * left to the listeners.
 */
#include "ui/floating_option_list/floating_option_item.h"

#include "ui/floating_option_list/floating_option_panel.h"

#include <algorithm>
#include <cstdio>

#include "effects/spring.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "engine/widgets/h_box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/style_box.h"
#include "engine/widgets/texture_rect.h"
#include "engine/widgets/v_box_container.h"
#include "gameplay/cursor/cursor.h"
#include "gameplay/level/level.h"
#include "utilities/build.h"
#include "utilities/services.h"
#include "utilities/wall_clock.h"
#include "utilities/window_manager.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(FloatingOptionItem)

namespace {
using engine::Vec2;

// With no current Services, or no Build among them, the item behaves as on desktop.
bool is_mobile_build() {
    Services* s = Services::current();
    Build* build = s ? s->find<Build>() : nullptr;
    return build && build->is_mobile;
}

// A missing WindowManager counts as landscape, so the portrait styles stay off.
bool is_portrait_layout() {
    Services* s = Services::current();
    WindowManager* wm = s ? s->find<WindowManager>() : nullptr;
    return wm && wm->is_portrait();
}

constexpr engine::Color WHITE{1, 1, 1, 1};
} // namespace

FloatingOptionItem::FloatingOptionItem() {
    set_name("FloatingOptionItem");
    // The root takes no pointer events; its panel child does, through the STOP filter set in
    // build_content().
    set_mouse_filter(MouseFilter::IGNORE);
    // Menus keep animating and taking input while the game is paused.
    set_process_mode(ProcessMode::ALWAYS);
}

FloatingOptionItem::~FloatingOptionItem() = default;

// Builds the widgets once; later calls return at once. The tail then applies what the setters and
// style calls stored while there was no panel.
void FloatingOptionItem::build_content() {
    if (panel_) return;
    auto* panel = make_child<FloatingOptionPanel>();
    panel->set_name("Panel");
    // The panel alone stops the pointer and everything inside ignores it, so moving from icon to
    // label does not count as leaving the item.
    panel->set_mouse_filter(MouseFilter::STOP);
    panel_ = panel;
    auto* row = panel->make_child<engine::HBoxContainer>();
    row->set_name("Row");
    row->set_mouse_filter(MouseFilter::IGNORE);
    row_ = row;
    auto* icon = row->make_child<engine::TextureRect>();
    icon->set_name("IconBox");
    icon->set_mouse_filter(MouseFilter::IGNORE);
    // The icons are the game's named pictures (towers, upgrade, demolish, ...), drawn at start-up.
    icon->set_custom_minimum_size({ICON_SIZE, ICON_SIZE});
    icon->set_stretch_mode(engine::TextureRect::StretchMode::KEEP_ASPECT_CENTERED);
    icon_ = icon;
    auto* box = row->make_child<engine::VBoxContainer>();
    box->set_name("LabelBox");
    box->set_mouse_filter(MouseFilter::IGNORE);
    label_box_ = box;
    auto* name = box->make_child<engine::Label>();
    name->set_name("NameLabel");
    name->set_mouse_filter(MouseFilter::IGNORE);
    name_label_ = name;
    auto* cost_row = box->make_child<engine::HBoxContainer>();
    cost_row->set_name("CostRow");
    cost_row->set_mouse_filter(MouseFilter::IGNORE);
    auto* cost_label = cost_row->make_child<engine::Label>();
    cost_label->set_name("CostLabel");
    cost_label->set_mouse_filter(MouseFilter::IGNORE);
    cost_label_ = cost_label;
    auto* cost_icon = cost_row->make_child<engine::TextureRect>();
    cost_icon->set_name("CostIcon");
    cost_icon->set_mouse_filter(MouseFilter::IGNORE);
    cost_icon->set_texture_name(COST_ICON);
    cost_icon->set_custom_minimum_size({COST_ICON_SIZE, COST_ICON_SIZE});
    cost_icon->set_stretch_mode(engine::TextureRect::StretchMode::KEEP_ASPECT_CENTERED);
    cost_icon_ = cost_icon;
    // Has to follow the assignment of panel_, since make_springs() does nothing without a panel.
    make_springs();

    // What the owner set before the panel existed.
    icon->set_self_modulate(icon_color);
    icon->set_texture_name(icon_texture);
    icon->set_visible(!icon_texture.empty());
    name->set_text(engine::tr(label));
    name->set_self_modulate(label_color);
    // The styles go on in the order they were asked for.
    if (side_styles_done_ && side_styles_before_ready_) apply_side_styles();
    // Before the node is ready this is skipped, and _ready() applies the portrait styles instead.
    if (is_node_ready() && is_portrait_layout()) apply_portrait_styles();
    // The order shows in the margins. Portrait sets left 15 and right 50; a swap after it, with no
    // kept base style, gives left 50 and right 15, while a swap before it is overwritten by the
    // portrait values.
    if (side_styles_done_ && !side_styles_before_ready_) apply_side_styles();
    show_cost_text();
    set_panel_tint(panel_tint_);
}

// A smoothstep between scale 0.35 and 0.5. At 0.425, t is 0.5 and the alpha is 0.25 * 2 = 0.5.
// From 0.5 up the result stays 1, so an overshoot past full size does not flicker.
double FloatingOptionItem::alpha_for_scale(double x) {
    if (x <= 0.0) return 0.0;
    const double t = std::clamp((x - 0.35) / (0.5 - 0.35), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void FloatingOptionItem::make_springs() {
    // Both build_content() and start_appearing() call this, and the guard keeps a second pair of
    // springs from being made.
    if (scale_spring_ || !panel_) return;
    // The callbacks hold handles and not raw pointers, so a step that comes after the item or
    // panel is gone does nothing.
    engine::Handle<FloatingOptionItem> self(this);
    engine::Handle<engine::PanelContainer> panel = panel_;
    SpringOptions opacity;
    opacity.add_to = this;
    opacity.start = 0.0;
    opacity.target = 0.0;
    opacity.stiffness = 200.0;
    opacity.damping = 40.0;
    opacity.active_process_mode = ProcessMode::ALWAYS;
    // Only the alpha is written, so the tint set by set_panel_tint() survives each step. This
    // alpha belongs to the panel itself; the scale spring below fades the whole item through a
    // separate one.
    opacity.animated_callback = [panel](const AnimatedValue& v) {
        if (engine::PanelContainer* p = panel.get())
            p->set_self_modulate(p->get_self_modulate().with_alpha(float(v.as_number())));
    };
    opacity_spring_ = Spring::create(opacity);

    SpringOptions scale;
    scale.add_to = this;
    scale.animated_node = {engine::Handle<engine::Object>(panel_.get())};
    scale.animated_prop = "scale";
    scale.start = Vec2{0, 0};
    scale.target = Vec2{0, 0};
    scale.stiffness = 300.0;
    scale.damping = 20.0;
    scale.active_process_mode = ProcessMode::ALWAYS;
    scale.interpolate = false;
    // The whole item fades with its size: invisible until a third grown.
    scale.animated_callback = [self](const AnimatedValue& v) {
        if (FloatingOptionItem* item = self.get())
            item->set_modulate(item->get_modulate().with_alpha(float(alpha_for_scale(v.as_vec2().x))));
    };
    scale_spring_ = Spring::create(scale);
}

void FloatingOptionItem::_ready() {
    ZIndex::set_layer(*this, ZIndex::UI);
    if (engine::TextureRect* icon = icon_.get()) {
        icon->set_self_modulate(icon_color);
        icon->set_texture_name(icon_texture);
        icon->set_visible(!icon_texture.empty());
    }
    if (engine::Label* name = name_label_.get()) {
        name->set_text(engine::tr(label));
        name->set_self_modulate(label_color);
    }
    // Matches the springs' start at scale 0. The scale callback raises this alpha once the item
    // grows.
    set_modulate(get_modulate().with_alpha(0.0f));
    // An item built before it was ready styles itself now; any other when it is built.
    if (panel_ && is_portrait_layout()) apply_portrait_styles();
    if (type == Type::PURCHASABLE) {
        refresh_cost_text();
        update_affordability();
    } else {
        // Refundable and plain items do not depend on the player's gems, so the affordability test
        // in on_click_event() must let them pass.
        can_afford = true;
        refresh_cost_text();
    }
    set_process_unhandled_input(true);
    engine::detach(listen_to_gems());
}

// Waits until a level is ready, then follows its gem count. Without a level nothing is connected,
// and affordability is asked again only through calls such as appear() or set_cost().
engine::Task<> FloatingOptionItem::listen_to_gems() {
    engine::Handle<Level> level = co_await Level::level_ready();
    Level* l = level.get();
    if (!l) co_return;
    l->gems_changed.connect(
        [this](int64_t gems) {
            // The type is tested on each signal, not once at connection, so a later change of type
            // is respected. With cost 50 and can_afford false, a rise from 40 to 60 gems asks the
            // owner; a further rise to 70 does not if the answer was yes.
            if (type != Type::PURCHASABLE) return;
            // The quick comparison only decides when to ask; the owner's test is the authority.
            if ((gems >= cost) != can_afford) update_affordability();
        },
        this);
}

void FloatingOptionItem::apply_portrait_styles() {
    for (engine::Label* l : {name_label_.get(), cost_label_.get()})
        if (l) l->add_theme_font_size_override("font_size", 44);
    if (engine::TextureRect* icon = icon_.get()) {
        icon->set_custom_minimum_size({112, 112});
        // The pivot at 56 is half of 112, so the icon grows evenly about its centre, to about 129
        // units on screen.
        icon->set_scale({1.15f, 1.15f});
        icon->set_pivot_offset({56, 56});
    }
    if (engine::PanelContainer* p = panel_.get()) {
        // The style is copied, changed and set as an override on this panel, so other panels keep
        // the theme's style.
        engine::StyleBox style = p->get_theme_stylebox("panel");
        style.content_margin[SIDE_TOP] = 15;
        style.content_margin[SIDE_BOTTOM] = 15;
        style.content_margin[SIDE_LEFT] = 15;
        // The right side is the label's side in the layout as built, and it gets the wide margin.
        // apply_side_styles() swaps left and right for items on the other side.
        style.content_margin[SIDE_RIGHT] = 50;
        p->add_theme_stylebox_override("panel", style);
    }
    if (engine::HBoxContainer* row = row_.get()) row->add_theme_constant_override("separation", 10);
    if (engine::VBoxContainer* box = label_box_.get()) box->add_theme_constant_override("separation", 10);
}

void FloatingOptionItem::setup_side_styles() {
    // The widgets are built in the order a right-hand item needs, so only LEFT has work to do. The
    // flag allows one run, because a second swap of the margins would undo the first.
    if (side != FloatingOptionSide::LEFT || side_styles_done_) return;
    side_styles_done_ = true;
    // Remembered so that build_content() can tell whether this request came before or after the
    // portrait styles of _ready().
    side_styles_before_ready_ = !is_node_ready();
    if (panel_) {
        apply_side_styles();
        return;
    }
    // Outside a tree a panel finds only its ancestors' themes and the engine's, not the
    // game's: keep the style it would have found now, as a stand-in panel finds it.
    if (!is_inside_tree()) {
        auto* probe = make_child<FloatingOptionPanel>();
        // The style is stored as a copy of its own, so it outlives the probe panel.
        side_base_style_ = std::make_unique<engine::StyleBox>(probe->get_theme_stylebox("panel"));
        remove_child(probe);
    }
}

void FloatingOptionItem::apply_side_styles() {
    // The label stands on the outer side, the icon next to the owner.
    if (engine::HBoxContainer* row = row_.get())
        if (engine::VBoxContainer* box = label_box_.get()) row->move_child(box, 0);
    if (engine::PanelContainer* p = panel_.get()) {
        // A kept style is used once and then dropped. Otherwise the panel's current style is
        // taken, including a portrait override if one is already on.
        engine::StyleBox style = side_base_style_ ? *side_base_style_ : p->get_theme_stylebox("panel");
        side_base_style_.reset();
        std::swap(style.content_margin[SIDE_LEFT], style.content_margin[SIDE_RIGHT]);
        p->add_theme_stylebox_override("panel", style);
    }
}

// --- appearing ----------------------------------------------------------------------------------

void FloatingOptionItem::set_pivot_to(Vec2 origin) {
    // The panel grows out of the owner's point, given in screen coordinates.
    if (engine::PanelContainer* p = panel_.get()) p->set_pivot_offset(origin - p->get_global_position());
}

// The owner is asked about the price again, since things may have changed while the item was
// closed. The time stamp feeds the mobile tap guard, and the new serial makes an opening that is
// still waiting give up.
void FloatingOptionItem::appear(Vec2 origin, double delay) {
    update_affordability();
    appeared_at = WallClock::now_msec();
    active = true;
    engine::detach(start_appearing(origin, delay, ++appear_serial_));
}

engine::Task<> FloatingOptionItem::start_appearing(Vec2 origin, double delay, uint64_t serial) {
    if (delay > 0.0) co_await engine::wait_seconds(delay, true);
    // If the item appears (serial 1), disappears (2) and appears again (3), the first wait wakes
    // with 1, sees 3 and stops, so only the newest opening runs.
    if (serial != appear_serial_ || !active) co_return;  // closed or reopened meanwhile
    make_springs();
    set_pivot_to(origin);
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{1, 1});
    if (Spring* s = opacity_spring_.get()) s->set_target(OPACITY_SHOWN);
    // The panel's signals are connected only now, so the pointer has no effect on it during the
    // delay.
    connect_panel();
}

void FloatingOptionItem::disappear(Vec2 origin) {
    // Must run while active is still true, since on_pointer_left() returns early otherwise and
    // hover_changed(false) would not be sent. The targets it sets are replaced by zero below.
    on_pointer_left();
    active = false;
    // Cancels an opening that is still in its delay.
    ++appear_serial_;
    set_pivot_to(origin);
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{0, 0});
    if (Spring* s = opacity_spring_.get()) s->set_target(0.0);
    disconnect_panel();
    // Sent at once, while the springs are still shrinking the panel.
    disappeared.emit();
}

void FloatingOptionItem::connect_panel() {
    engine::PanelContainer* p = panel_.get();
    // A second appear() without a disappear() between them would otherwise connect the signals
    // twice, and one click would choose twice.
    if (!p || !panel_connections_.empty()) return;
    panel_connections_.push_back(p->mouse_entered.connect([this] { on_pointer_entered(); }, this));
    panel_connections_.push_back(p->mouse_exited.connect([this] { on_pointer_left(); }, this));
    panel_connections_.push_back(p->gui_input.connect([this](const engine::InputEvent& e) { on_click_event(e); }, this));
}

void FloatingOptionItem::disconnect_panel() {
    engine::PanelContainer* p = panel_.get();
    // The indexes follow the order of connect_panel(): entered, exited, input. A change there has
    // to be made here too.
    if (p && panel_connections_.size() == 3) {
        p->mouse_entered.disconnect(panel_connections_[0]);
        p->mouse_exited.disconnect(panel_connections_[1]);
        p->gui_input.disconnect(panel_connections_[2]);
    }
    panel_connections_.clear();
}

// --- hover and clicks ----------------------------------------------------------------------------

void FloatingOptionItem::on_pointer_entered() {
    // Recorded even for an inactive item, while the visible reaction and the signal need an active
    // one.
    hovered = true;
    if (!active) return;
    if (Spring* s = opacity_spring_.get()) s->set_target(OPACITY_HOVERED);
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{float(SCALE_HOVERED), float(SCALE_HOVERED)});
    hover_changed.emit(true);
}

void FloatingOptionItem::on_pointer_left() {
    hovered = false;
    if (!active) return;
    if (Spring* s = opacity_spring_.get()) s->set_target(OPACITY_SHOWN);
    if (Spring* s = scale_spring_.get()) s->set_target(Vec2{1, 1});
    hover_changed.emit(false);
}

void FloatingOptionItem::_unhandled_input(const engine::InputEvent& event) {
    // Takes events the GUI did not consume, and only while the pointer is on this item, so a click
    // elsewhere does not pick it.
    if (hovered && active) on_click_event(event);
}

// On desktop a press picks the item at once, and a release does so only after a long enough drag.
// On mobile only the lift counts, once the guard time since appear() has passed.
void FloatingOptionItem::on_click_event(const engine::InputEvent& event) {
    if (!active) return;
    const bool mouse_left = event.type == engine::InputEvent::Type::MOUSE_BUTTON && event.button == engine::MouseButton::LEFT;
    const bool touch = event.type == engine::InputEvent::Type::TOUCH;
    if (!mouse_left && !touch) return;
    if (is_mobile_build()) {
        // Only a lift counts, and not the lift of the tap that opened the list.
        if (event.pressed || !hovered) return;
        if (WallClock::now_msec() - appeared_at < MOBILE_TAP_GUARD_MSEC) return;
    } else if (!event.pressed) {
        // A release picks the item only at the end of a drag from the owner.
        Cursor* cursor = Cursor::get_active_cursor();
        if (!cursor || cursor->get_distance_moved_since_last_click() < DRAG_RELEASE_DISTANCE) return;
    }
    // An item that is too dear or disabled swallows the attempt without a signal.
    if (active && can_afford && enabled) choose();
}

// --- state ------------------------------------------------------------------------------------------

void FloatingOptionItem::choose() {
    // A small inward push makes the panel dip. The target is unchanged, so the spring brings it
    // back by itself.
    if (Spring* s = scale_spring_.get()) s->add_velocity(Vec2{-0.05f, -0.05f});
    chosen.emit();
}

// A cost of 30 reads "30" when purchasable and "+30" when refundable. A cost of -1 marks the
// maximum level and shows a translated text with no icon. The 32 bytes hold the longest 64-bit
// number with its sign.
void FloatingOptionItem::refresh_cost_text() {
    char buf[32];
    if (type == Type::PLAIN) {
        cost_text_.clear();
        cost_icon_visible_ = false;
    } else if (cost == -1) {
        cost_text_ = engine::tr(MAX_LEVEL_KEY);
        cost_icon_visible_ = false;
        cost_text_alpha_ = MAX_LEVEL_COST_ALPHA;
    } else {
        std::snprintf(buf, sizeof buf, type == Type::REFUNDABLE ? "+%lld" : "%lld", static_cast<long long>(cost));
        cost_text_ = buf;
        cost_icon_visible_ = true;
        cost_text_alpha_ = 1.0;
    }
    show_cost_text();
}

// Works from the stored text, so build_content() can call it to show a cost that was set before
// the label existed.
void FloatingOptionItem::show_cost_text() {
    if (engine::Label* l = cost_label_.get()) {
        l->set_text(cost_text_);
        l->set_visible(type != Type::PLAIN);
        l->set_self_modulate(WHITE.with_alpha(float(cost_text_alpha_)));
    }
    if (engine::TextureRect* icon = cost_icon_.get()) icon->set_visible(cost_icon_visible_);
}

void FloatingOptionItem::set_cost(int64_t new_cost) {
    if (type == Type::PLAIN) return;
    cost = new_cost;
    refresh_cost_text();
    // The last answer was for the old price, so the owner is asked again.
    update_affordability();
}

void FloatingOptionItem::set_icon(std::string texture) {
    icon_texture = std::move(texture);
    if (engine::TextureRect* icon = icon_.get()) {
        icon->set_texture_name(icon_texture);
        icon->set_visible(!icon_texture.empty());
    }
}

void FloatingOptionItem::set_label(std::string text) {
    // The field keeps the untranslated text; translation happens each time it is put into the
    // label.
    label = std::move(text);
    if (engine::Label* name = name_label_.get()) name->set_text(engine::tr(label));
}

void FloatingOptionItem::set_available(bool value) {
    // Changes visibility and leaves enabled and active as they are.
    available = value;
    set_visible(value);
}

void FloatingOptionItem::set_panel_tint(engine::Color tint) {
    // Stored first, because build_content() applies the tint again when the panel is made later.
    panel_tint_ = tint;
    if (engine::PanelContainer* p = panel_.get()) {
        // The opacity spring owns the alpha.
        p->set_self_modulate(engine::Color{tint.r, tint.g, tint.b, p->get_self_modulate().a});
        p->set_modulate(engine::Color{1, 1, 1, 1});
    }
    // Tint the panel's contents through its children's modulate.
    if (engine::HBoxContainer* row = row_.get()) row->set_modulate(tint);
}

void FloatingOptionItem::set_enabled(bool value) {
    enabled = value;
    if (!value) {
        set_panel_tint(DISABLED_TINT);
        // Ends a hover as if the pointer had left, so an active item shrinks back and sends
        // hover_changed(false).
        on_pointer_left();
    } else {
        update_affordability();
    }
}

void FloatingOptionItem::enable() {
    enabled = true;
    // Relies on the last known answer and does not ask the owner again, unlike set_enabled(true).
    if (can_afford) set_panel_tint(WHITE);
}

void FloatingOptionItem::disable() {
    // Outside the tree the call changes nothing, not even the flag.
    if (!is_inside_tree()) return;
    enabled = false;
    set_panel_tint(DISABLED_TINT);
}

void FloatingOptionItem::update_affordability() {
    if (type != Type::PURCHASABLE) return;
    // Without a callback a purchasable item counts as affordable. The white tint needs both flags,
    // so a disabled item stays dimmed even when the player can pay.
    can_afford = can_afford_callback ? can_afford_callback() : true;
    set_panel_tint(enabled && can_afford ? WHITE : DISABLED_TINT);
}

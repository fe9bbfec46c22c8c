/*
 * Builds an upgrade tile out of child nodes and keeps its look in step with the Upgrades and
 * Tokens services. _ready() creates the parts, then the springs, then applies the first style and
 * connects input. Level and activation changes pass through update_style(), which sets height,
 * shadow, line and icon and hands the colours to update_affordability_style(); a token change
 * reaches only the second. Clicks go to UpgradePurchase, and the tile is restyled when the level
 * handlers are called. The last applied colours and opacities are kept in members, so a new tween
 * can start from what is on screen.
 */
#include "gameplay/upgrade_tree/upgrade_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

#include "effects/audio.h"
#include "effects/gradient_shadow_polygon.h"
#include "effects/line_node.h"
#include "effects/polygon_node.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "engine/widgets/control.h"
#include "gameplay/enchant/enchants.h"
#include "gameplay/level/level_camera.h"
#include "utilities/input_actions.h"
#include "gameplay/upgrade_tree/circle_highlight.h"
#include "gameplay/upgrade_tree/diamond_highlight.h"
#include "gameplay/upgrade_tree/upgrade_icon.h"
#include "gameplay/upgrade_tree/upgrade_icons.h"
#include "gameplay/upgrade_tree/upgrade_purchase.h"
#include "gameplay/upgrade_tree/upgrade_tooltip.h"
#include "levels/levels.h"
#include "ui/color_utils.h"
#include "ui/project_colors.h"
#include "ui/tooltip.h"
#include "utilities/achievements.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/shapes.h"
#include "utilities/timeout.h"
#include "utilities/upgrades.h"
#include "utilities/z_index.h"

using engine::Color;
using engine::Vec2;
using A = ActivationLevel;

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(UpgradeNode)

void UpgradeNode::bind_properties(engine::ClassBuilder<UpgradeNode>& b) {
    b.property("upgrade_name", &UpgradeNode::upgrade_name);
}

namespace {
constexpr float OUTLINE_WIDTH = 8.0f;
constexpr float LINE_WIDTH = 10.0f;
// The side wall is built this tall once, and set_raise() then scales it to the height needed.
constexpr float EDGE_HEIGHT = 100.0f;
// Both anchors are measured from the tile's centre with y pointing down: the first is the middle
// of the top edge of a 128-unit tile, the second lies just inside its upper right corner.
const Vec2 THUMB_CENTER_ANCHOR{0, -64};
const Vec2 THUMB_RIGHT_ANCHOR{52, -52};

/// A token picture on the tile: the kind's glyph in its colour.
class TokenThumbnail : public engine::Node2D {
public:
    Tokens::Types kind = Tokens::Types::BASIC;
    Color tint{1, 1, 1, 1};
    // Kept apart from tint so that a fade can run while the tint is replaced; drawing multiplies
    // the two.
    float alpha = 1.0f;
    void _draw(engine::Canvas& canvas) override {
        const Color c = tint.with_alpha(tint.a * alpha);
        if (c.a <= 0.0f) return;
        canvas.draw_circle({}, 19.0f, ProjectColors::DARK_BACKGROUND.with_alpha(c.a), 20);
        IconGlyphs::draw(canvas, IconGlyphs::Glyph::TOKEN, {}, 30.0f, c);
    }
};

Services* ctx() { return Services::current(); }
template <class T>
T* service() {
    // Gives null when there is no current Services or it lacks a T, so callers check the result
    // before use.
    Services* s = ctx();
    return s ? s->find<T>() : nullptr;
}
bool dev_build() {
    Build* b = service<Build>();
    // With no Build service the program counts as a development build, while the mobile and demo
    // checks below answer false in that case.
    return !b || !b->is_build;
}
bool mobile_build() {
    Build* b = service<Build>();
    return b && b->is_mobile;
}
bool demo_build() {
    Build* b = service<Build>();
    return b && b->is_demo;
}
} // namespace

UpgradeNode::UpgradeNode() = default;

Upgrades* UpgradeNode::upgrades() const { return service<Upgrades>(); }
engine::Control* UpgradeNode::hit_area() const { return hit_area_.get(); }
Tooltip* UpgradeNode::tooltip() const { return tooltip_.get(); }
UpgradeTooltip* UpgradeNode::tooltip_panel() const { return tooltip_panel_.get(); }

// Fills the handles that the rest of the class works through, so it has to run before
// build_shape() and the styling, which use many of them unchecked. The nesting matters: whatever
// sits in TileTopContainer rises with the face when set_raise() moves that one node, while
// TileBottom stays on the ground.
void UpgradeNode::build_parts() {
    auto* line_container = make_child<engine::Node2D>("BranchingLineContainer");
    line_container_ = line_container;
    auto* line = line_container->make_child<LineNode>("BranchingLine");
    line->set_width(LINE_WIDTH);
    line_ = line;
    auto* shadow_container = make_child<engine::Node2D>("ShadowContainer");
    shadow_container_ = shadow_container;
    auto* background = make_child<PolygonNode>("TileBackground");
    background_ = background;
    circle_highlight_ = make_child<CircleHighlight>("CircleHighlight");
    diamond_highlight_ = make_child<DiamondHighlight>("DiamondHighlight");
    auto* tile = make_child<engine::Node2D>("Tile");
    tile_ = tile;
    bottom_ = tile->make_child<PolygonNode>("TileBottom");
    edge_ = tile->make_child<PolygonNode>("TileEdge");
    auto* top_container = tile->make_child<engine::Node2D>("TileTopContainer");
    top_container_ = top_container;
    top_ = top_container->make_child<PolygonNode>("TileTop");
    outline_ = top_container->make_child<LineNode>("Outline");
    icon_ = top_container->make_child<UpgradeIcon>("Icon");
    hover_overlay_ = top_container->make_child<PolygonNode>("HoverOverlay");
    auto* center = top_container->make_child<TokenThumbnail>();
    center->set_name("TokenThumbnailTopCenter");
    center->set_position(THUMB_CENTER_ANCHOR);
    thumb_center_ = center;
    auto* right = top_container->make_child<TokenThumbnail>();
    right->set_name("TokenThumbnailTopRight");
    right->set_position(THUMB_RIGHT_ANCHOR);
    thumb_right_ = right;
    auto* hit = make_child<engine::Control>("ButtonControl");
    // The hit area hears its clicks and lets them on, so the wheel zooms and a
    // drag pans over the tiles too.
    hit->set_mouse_filter(engine::Control::MouseFilter::PASS);
    hit->set_rect({-64, -64, 128, 128});
    hit_area_ = hit;
}

// Picks the silhouette by upgrade type and gives the same polygon to the face, bottom, background
// and hover overlay, so they cover each other exactly. Artifact is tested before milestone, so an
// upgrade that is both gets the diamond.
void UpgradeNode::build_shape() {
    Upgrades* ups = upgrades();
    const bool artifact = ups && ups->is_artifact(upgrade);
    const bool milestone = ups && ups->is_milestone(upgrade);
    const Tokens::Types kind = ups ? ups->get_cost_token(upgrade) : Tokens::Types::BASIC;
    Shapes::Points shape, outline;
    // Sets how far the shadow's occluder reaches: 120 puts its ends at (60, -60) and (-60, 60).
    // The diamond and the circle use smaller values.
    float d = 120.0f;
    bool open_outline = false;
    if (artifact) {
        shape = Shapes::rotate(Shapes::rounded_rectangle(128, 128, 16, 6), std::numbers::pi_v<float> / 4);
        // The outline is inset by half its width on each side, so the stroke ends flush with the
        // face: a side of 128 - 8 = 120 runs at 60 from the centre, and the 8-unit stroke covers
        // 56 to 64. The circle does the same with radius 64 inside 68.
        outline = Shapes::rotate(Shapes::rounded_rectangle(128 - OUTLINE_WIDTH, 128 - OUTLINE_WIDTH, 16, 6),
                                 std::numbers::pi_v<float> / 4);
        d = 90.0f;
    } else if (milestone) {
        shape = Shapes::circle(68, 32);
        outline = Shapes::circle(68 - OUTLINE_WIDTH / 2, 32);
        d = 100.0f;
    } else if (kind == Tokens::Types::STAR || kind == Tokens::Types::TIME || kind == Tokens::Types::CHALLENGE) {
        shape = Shapes::rounded_rectangle(128, 128, 16, 6);
        // Upgrades paid in these three kinds leave a gap in the top edge, where
        // update_affordability_style() shows the centre token while the upgrade is still to be
        // bought.
        outline = Shapes::rounded_rectangle_with_top_hole(128 - OUTLINE_WIDTH, 128 - OUTLINE_WIDTH, 16,
                                                          0.8f * (128 - OUTLINE_WIDTH));
        open_outline = true;
    } else {
        shape = Shapes::rounded_rectangle(128, 128, 16, 6);
        outline = Shapes::rounded_rectangle(128 - OUTLINE_WIDTH, 128 - OUTLINE_WIDTH, 16, 6);
    }
    top_->set_polygon(shape);
    bottom_->set_polygon(shape);
    background_->set_polygon(shape);
    background_->set_color(ProjectColors::BACKGROUND);
    hover_overlay_->set_polygon(shape);
    hover_overlay_->set_color(Color{1, 1, 1, 0.0f});
    outline_->set_points(outline);
    outline_->set_width(OUTLINE_WIDTH);
    // An outline with a gap must stay open, or a closing segment would be drawn across the gap.
    outline_->set_closed(!open_outline);
    const engine::Rect2 box = Shapes::bounding_rect(shape);
    edge_->set_polygon(Shapes::rectangle(box.size.x, EDGE_HEIGHT));
    // Zero height hides the wall until set_raise() lifts the tile.
    edge_->set_scale({1, 0});

    auto shadow = std::make_unique<GradientShadowPolygon>();
    shadow->base_node = engine::Handle<engine::Node2D>(this);
    // The occluder is the diagonal from upper right to lower left, one line across the tile
    // instead of its full outline.
    shadow->occluder_points = {Vec2{d / 2, -d / 2}, Vec2{-d / 2, d / 2}};
    shadow->shadow_length = 400.0f;
    shadow->start_opacity = 0.5f;
    shadow->set_z_index(-1);
    shadow_ = static_cast<GradientShadowPolygon*>(shadow_container_->add_child(std::move(shadow)));
    // Starts with no size; shadow_spring_ grows it to 1 once the upgrade is levelled.
    shadow_container_->set_scale({0, 0});
}

// The order of steps matters. is_mobile_ is read by set_raise(), the parts must exist before
// anything styles them, the upgrade id must be known before the services are asked about it, and
// the springs must exist before update_style(), which uses them unchecked.
void UpgradeNode::_ready() {
    is_mobile_ = mobile_build();
    build_parts();
    if (std::optional<UpgradeId> id = upgrade_from_name(upgrade_name)) {
        upgrade = *id;
    } else {
        engine::log_warning("Upgrade tile names no upgrade: '" + upgrade_name + "'; the tile stays hidden");
        // The springs are not created on this path. Clearing enabled makes update_style() and
        // appear() return before they reach them.
        enabled = false;
        hide();
        return;
    }
    Upgrades* ups = upgrades();
    if (!ups || !ups->has_upgrade(upgrade)) {
        enabled = false;
        hide();
        return;
    }
    // The layers use absolute z values, so they sort across the whole tree and not tile by tile:
    // lines lowest, then shadows, backgrounds, highlights and tiles. One tile's branching line
    // therefore passes under its neighbours instead of over them.
    const int ui = ZIndex::z_for(ZIndex::UI);
    tile_->set_z_index(ui);
    tile_->set_z_as_relative(false);
    circle_highlight_->set_z_index(ui - 1);
    diamond_highlight_->set_z_index(ui - 1);
    circle_highlight_->set_z_as_relative(false);
    diamond_highlight_->set_z_as_relative(false);
    background_->set_z_index(ui - 2);
    background_->set_z_as_relative(false);
    shadow_container_->set_z_index(ui - 3);
    shadow_container_->set_z_as_relative(false);
    line_container_->set_z_index(ui - 4);
    line_container_->set_z_as_relative(false);
    dependency = ups->get_dependency(upgrade);

    const Tokens::Types kind = ups->get_cost_token(upgrade);
    const float icon_scale = kind == Tokens::Types::BASIC ? 0.9f : 0.8f;
    icon_->set_scale({icon_scale, icon_scale});
    auto* center = static_cast<TokenThumbnail*>(thumb_center_.get());
    auto* right = static_cast<TokenThumbnail*>(thumb_right_.get());
    center->kind = right->kind = kind;
    // A milestone has no centre token. On the round tile the right token moves in to (48, -42),
    // about 64 from the centre and so near the rim of the 68-unit circle. On a milestone that is
    // also an artifact it starts at alpha 0, and update_affordability_style() leaves an artifact's
    // right token alone, so it stays unseen.
    if (ups->is_milestone(upgrade)) {
        if (ups->is_artifact(upgrade)) right->alpha = 0.0f;
        else right->set_position(THUMB_RIGHT_ANCHOR + Vec2{-4, 10});
        center->hide();
    }
    const float right_scale = kind == Tokens::Types::CHALLENGE ? 0.9f : 1.0f;
    right->set_scale({right_scale, right_scale});
    center->set_scale({1.2f, 1.2f});
    build_shape();

    // Tooltip: set up on the first hover.
    auto tip = Tooltip::Scene::instantiate();
    // hover_start() calls setup() itself, so a tile that is not hovered does not pay for a
    // tooltip's contents.
    tip->auto_setup = false;
    tip->camera_dependent = true;
    tip->hover_node = hit_area_;
    auto panel = std::make_unique<UpgradeTooltip>();
    panel->upgrade_node = engine::Handle<UpgradeNode>(this);
    // Ownership moves into the scene tree here, the panel to the tooltip and the tooltip to the
    // tile; the members keep only handles.
    tooltip_panel_ = static_cast<UpgradeTooltip*>(tip->add_child(std::move(panel)));
    tooltip_ = static_cast<Tooltip*>(add_child(std::move(tip)));
    // Hidden until its first hover sets it up, so its panel takes no pointer meanwhile.
    tooltip_->hide();

    // The three springs start at rest on the flat, shadowless, full-size tile. Their callbacks
    // fetch the node through its handle on each step, so a step that comes after the node is gone
    // does nothing.
    raise_spring_ = Spring::create({.add_to = this,
                                    .animated_callback = [this](const AnimatedValue& v) { set_raise(v.as_vec2()); },
                                    .start = Vec2{},
                                    .target = Vec2{}});
    shadow_spring_ = Spring::create({.add_to = this,
                                     .animated_callback =
                                         [this](const AnimatedValue& v) {
                                             const float s = static_cast<float>(v.as_number());
                                             if (engine::Node2D* c = shadow_container_.get()) c->set_scale({s, s});
                                         },
                                     .start = 0.0,
                                     .target = 0.0});
    scale_spring_ = Spring::create({.add_to = this,
                                    .animated_callback =
                                        [this](const AnimatedValue& v) {
                                            if (engine::Node2D* t = tile_.get()) t->set_scale(v.as_vec2());
                                        },
                                    .start = Vec2{1, 1},
                                    .target = Vec2{1, 1}});

    // Height, shadow, icon and line jump to their values here, but the colours set by
    // update_affordability_style() still fade in, since it animates in every case.
    update_style(false);
    // An upgrade already past HIDDEN starts opaque; for the others the outline and icon wait at
    // alpha 0 for appear() to fade them in.
    if (ups->get_activation_level(upgrade) > A::HIDDEN) {
        opacity_ = 1.0f;
        outline_->set_modulate(Color{1, 1, 1, 1});
        icon_->set_modulate(Color{1, 1, 1, 1});
    } else {
        outline_->set_modulate(Color{1, 1, 1, 0});
        icon_->set_modulate(Color{1, 1, 1, 0});
    }

    engine::Control* hit = hit_area_.get();
    // Touch has no pointer to enter or leave a tile, so a tap starts the hover in on_hit_input()
    // and the tooltip's disappearance ends it. The hit area has its own size on mobile, and
    // set_raise() has to use the same base.
    if (is_mobile_) {
        hit->set_rect({-MOBILE_HIT_SIZE / 2, -MOBILE_HIT_SIZE / 2, MOBILE_HIT_SIZE, MOBILE_HIT_SIZE});
        tooltip_->disappeared.connect([this] { hover_end(); }, this);
        if (ups->get_default_unlocked_on_mobile(upgrade)) {
            enabled = false;
            hide();
        }
    } else {
        hit->mouse_entered.connect([this] { hover_start(); }, this);
        hit->mouse_exited.connect([this] { hover_end(); }, this);
    }
    hit->gui_input.connect([this](const engine::InputEvent& e) { on_hit_input(e); }, this);
    set_process_unhandled_input(true);

    // One purchase or reward can change tokens several times in quick succession; the 0.05 s
    // debounce folds such a burst into one restyle. Without a Timeout service each change restyles
    // the tile.
    if (Tokens* tokens = service<Tokens>()) {
        if (Timeout* timeout = service<Timeout>()) {
            timeout->debounced_signal_callback<>(
                tokens->tokens_changed, [this] { engine::detach(token_reaction()); }, 0.05, this);
        } else {
            tokens->tokens_changed.connect([this] { engine::detach(token_reaction()); }, this);
        }
    }
    update_milestone_activation_level();
}

// Lifts the face by a negative y and fits the other parts to it. With an offset of -20 and a base
// of 128, the hit area runs from -84 with height 148, so its lower end stays at 64 and the side
// wall can be clicked as well. The wall is scaled to 20 units and centred at -10, filling the
// space from the ground to the raised face; its negative scale only mirrors a symmetric rectangle.
void UpgradeNode::set_raise(Vec2 offset) {
    raise_ = -offset.y;
    if (engine::Node2D* c = top_container_.get()) c->set_position(offset);
    if (engine::Control* hit = hit_area_.get()) {
        const engine::Rect2 r = hit->get_rect();
        const float base = is_mobile_ ? MOBILE_HIT_SIZE : UPGRADE_NODE_SIZE;
        hit->set_rect({r.position.x, -base / 2 + offset.y, r.size.x, base + std::abs(offset.y)});
    }
    if (PolygonNode* e = edge_.get()) {
        e->set_scale({1, offset.y / EDGE_HEIGHT});
        e->set_position({0, offset.y / 2});
    }
    // An open tooltip has to be moved along, because the tile can rise or sink beneath it after a
    // purchase.
    if (Tooltip* t = tooltip_.get(); t && t->is_appeared) t->update_position();
}

// The height grows in proportion to the level: 2 of 4 levels gives half of MAX_RAISE. A maximum of
// 0 is taken as 1, which avoids a division by zero.
float UpgradeNode::raise_target() const {
    const Upgrades* ups = upgrades();
    if (!ups) return 0.0f;
    const int max = std::max(1, ups->get_max_level(upgrade));
    return MAX_RAISE * static_cast<float>(ups->get_current_level(upgrade)) / static_cast<float>(max);
}

// Gathers what UpgradeNodeStyle needs to choose colours. It is read afresh for each use, so a
// caller that changes is_hovering_upgrade must do so before asking for a colour. Without an
// Upgrades service the default state comes back.
UpgradeNodeStyle::State UpgradeNode::style_state() const {
    UpgradeNodeStyle::State s;
    const Upgrades* ups = upgrades();
    if (!ups) return s;
    s.level = ups->get_activation_level(upgrade);
    s.kind = ups->get_cost_token(upgrade);
    s.affordable = ups->can_afford(upgrade);
    s.hovered = is_hovering_upgrade;
    if (ups->is_artifact(upgrade)) {
        const std::string enchant = ups->get_data_text(upgrade, "enchant");
        if (!enchant.empty()) s.enchant_color = Enchants::get_enchant_color(Enchants::get_enchant_by_string_id(enchant));
    }
    return s;
}

engine::Color UpgradeNode::face_color() const { return face_color_; }
engine::Color UpgradeNode::outline_color() const { return outline_color_; }
engine::Color UpgradeNode::line_color() const { return line_color_; }
float UpgradeNode::node_opacity() const { return node_opacity_; }

bool UpgradeNode::is_highlight_shown() const {
    const Upgrades* ups = upgrades();
    const bool artifact = ups && ups->is_artifact(upgrade);
    if (artifact) return diamond_highlight_ && diamond_highlight_->is_active();
    return circle_highlight_ && circle_highlight_->is_active();
}

// Each slot holds one transition that is created on first use and retargeted afterwards, so a
// change in mid-fade continues from the colour on screen. While the slot is alive, apply, from and
// duration are ignored: the first call's values stay in force. Calls that share a slot must
// therefore pass callbacks with the same effect, as the hover and style code do for the line, icon
// and outline.
Transition* UpgradeNode::color_tween(engine::Handle<Transition>& slot, std::function<void(Color)> apply, Color from,
                                     Color to, bool animated, double duration) {
    Transition* t = slot.get();
    if (!t) {
        // Starting with the target equal to from leaves the new transition at rest, so the
        // animated and the immediate case can share the code below.
        t = Transition::create({.add_to = this,
                                .animated_callback = [apply](const AnimatedValue& v) { apply(v.as_color()); },
                                .start = from,
                                .target = from,
                                .duration = duration});
        slot = t;
    }
    if (animated) t->set_target(to);
    else t->skip_to(to);
    return t;
}

// Brings the tile in line with its activation level. A fall from LEVELED or above to a lower level
// takes a path of its own: the tile sinks first with its colours held by lock_style, and takes its
// new look when drop_then_restyle() calls back in.
void UpgradeNode::update_style(bool animated) {
    if (!enabled) return;
    Upgrades* ups = upgrades();
    if (!ups) return;
    const A level = ups->get_activation_level(upgrade);
    if (animated && prev_activation_level >= A::LEVELED && level < A::LEVELED) {
        lock_style = true;
        if (auto* right = static_cast<TokenThumbnail*>(thumb_right_.get())) {
            color_tween(
                thumb_right_tween_,
                [this](Color c) {
                    if (auto* r = static_cast<TokenThumbnail*>(thumb_right_.get())) {
                        r->alpha = c.a;
                        r->queue_redraw();
                    }
                },
                Color{1, 1, 1, right->alpha}, Color{1, 1, 1, 0}, true);
        }
        raise_spring_->set_target(Vec2{});
        // Must be stored before the delayed restyle. Otherwise that call would see the same fall
        // again, take this branch again and never reach the normal styling.
        prev_activation_level = level;
        const Color line_to = UpgradeNodeStyle::branching_line(level, is_hover_highlighted);
        color_tween(line_tween_, [this](Color c) { line_color_ = c; if (line_) line_->set_default_color(c); },
                    line_color_, line_to, true);
        shadow_spring_->set_target(0.0);
        engine::detach(drop_then_restyle());
        return;
    }
    prev_activation_level = level;
    set_visible(level >= A::DISCOVERED);
    // Up is negative y, hence the sign.
    const Vec2 raise{0, -raise_target()};
    if (animated) raise_spring_->set_target(raise);
    else raise_spring_->skip_to(raise);
    const double shadow = level >= A::LEVELED ? 1.0 : 0.0;
    if (animated) shadow_spring_->set_target(shadow);
    else shadow_spring_->skip_to(shadow);
    // Does nothing while lock_style is set, so a restyle during the drop still updates height,
    // line and icon but leaves the face colours alone.
    update_affordability_style();
    const Color line_to = UpgradeNodeStyle::branching_line(level, is_hover_highlighted);
    color_tween(line_tween_, [this](Color c) { line_color_ = c; if (line_) line_->set_default_color(c); }, line_color_,
                line_to, animated);
    const UpgradeNodeStyle::State s = style_state();
    auto apply_icon = [this](Color c) {
        icon_color_ = c;
        if (icon_) icon_->set_self_modulate(c);
    };
    // From REVEALED on, the tile shows its own icon, token and tooltip. Below that it shows a
    // question mark, and both the token and the tooltip are switched off so they do not give the
    // upgrade away.
    if (level >= A::REVEALED) {
        const UpgradeDefinition* row = ups->definition(upgrade);
        std::optional<UpgradeIcons::Recipe> recipe = row ? UpgradeIcons::shared().recipe(row->icon) : std::nullopt;
        if (recipe) {
            icon_->set_recipe(*recipe);
        } else {
            icon_->show_question_mark();
            // Once per icon: a tile without a recipe is a content slip, not a reason to stop.
            static std::set<std::string> warned;
            if (row && warned.insert(row->icon).second)
                engine::log_warning("No icon recipe for " + row->icon + "; its tile shows a question mark");
        }
        color_tween(icon_tween_, apply_icon, icon_color_, UpgradeNodeStyle::icon(s), animated);
        if (tooltip_) tooltip_->enable();
        if (Tokens* tokens = service<Tokens>())
            thumb_right_->set_visible(tokens->entry(s.kind).show_thumbnail_in_upgrade);
    } else {
        icon_->show_question_mark();
        color_tween(icon_tween_, apply_icon, icon_color_, UpgradeNodeStyle::icon(s), animated);
        thumb_right_->hide();
        if (tooltip_) tooltip_->disable();
    }
}

engine::Task<> UpgradeNode::drop_then_restyle() {
    co_await engine::wait_seconds(DROP_TIME);
    // The lock has to go first, or update_affordability_style() would return at once and the tile
    // would keep its old colours.
    lock_style = false;
    update_style(true);
}

// Sets the parts that depend on whether the upgrade can be paid for: face, side, outline, tokens
// and milestone highlight. It can run on its own after a token change, without touching height or
// icon.
void UpgradeNode::update_affordability_style() {
    if (lock_style || !enabled) return;
    const UpgradeNodeStyle::State s = style_state();
    auto apply_face = [this](Color c) {
        face_color_ = c;
        if (top_) top_->set_color(c);
    };
    auto apply_base = [this](Color c) {
        base_color_ = c;
        if (bottom_) bottom_->set_color(c);
        if (edge_) edge_->set_color(c);
    };
    auto apply_outline = [this](Color c) {
        outline_color_ = c;
        if (outline_) outline_->set_default_color(c);
    };
    color_tween(face_tween_, apply_face, face_color_, UpgradeNodeStyle::face(s), true);
    color_tween(base_tween_, apply_base, base_color_, UpgradeNodeStyle::base(s), true);
    color_tween(outline_tween_, apply_outline, outline_color_, UpgradeNodeStyle::outline(s), true);
    if (edge_) edge_->set_color(UpgradeNodeStyle::base(s));

    auto* center = static_cast<TokenThumbnail*>(thumb_center_.get());
    auto* right = static_cast<TokenThumbnail*>(thumb_right_.get());
    // The token is shown in one of two places. A STAR, TIME or CHALLENGE upgrade that is REVEALED
    // or AVAILABLE has it in the gap of the outline; in the other cases the centre token fades out
    // and the right one takes over.
    const bool in_gap = (s.kind == Tokens::Types::STAR || s.kind == Tokens::Types::TIME ||
                         s.kind == Tokens::Types::CHALLENGE) &&
                        (s.level == A::REVEALED || s.level == A::AVAILABLE);
    // color_tween() animates colours only, so a token's opacity travels as the alpha of a white
    // colour. The callback keeps a handle, not the raw pointer, because the transition can outlive
    // this call.
    auto alpha_tween = [this](engine::Handle<Transition>& slot, TokenThumbnail* t, float to) {
        if (!t) return;
        color_tween(
            slot,
            [h = engine::Handle<engine::Node2D>(t)](Color c) {
                if (auto* n = static_cast<TokenThumbnail*>(h.get())) {
                    n->alpha = c.a;
                    n->queue_redraw();
                }
            },
            Color{1, 1, 1, t->alpha}, Color{1, 1, 1, to}, true);
    };
    const Upgrades* ups = upgrades();
    const bool artifact = ups && ups->is_artifact(upgrade);
    if (in_gap) {
        if (center) {
            center->tint = UpgradeNodeStyle::outline(s, false);
            center->set_position(THUMB_CENTER_ANCHOR);
        }
        alpha_tween(thumb_center_tween_, center, 1.0f);
        if (!artifact) alpha_tween(thumb_right_tween_, right, 0.0f);
    } else {
        // Drops the token from y -64 to -44 as it fades, out of the gap and onto the face.
        if (center) center->set_position(THUMB_CENTER_ANCHOR + Vec2{0, 20});
        alpha_tween(thumb_center_tween_, center, 0.0f);
        if (right) right->tint = UpgradeNodeStyle::token_color(s.kind);
        // A maxed upgrade needs no more tokens, so its token is dimmed to 0.65.
        if (!artifact) alpha_tween(thumb_right_tween_, right, s.level == A::MAXED ? 0.65f : 1.0f);
    }

    // Only a milestone that can be bought right now is highlighted. The is_active() tests keep a
    // token change from calling appear() again on a highlight that is already up.
    const bool affordable_milestone = ups && ups->is_milestone(upgrade) && s.level == A::AVAILABLE && s.affordable;
    TileHighlight* h = artifact ? static_cast<TileHighlight*>(diamond_highlight_.get()) : circle_highlight_.get();
    if (h && !h->is_active() && affordable_milestone) {
        h->set_color(UpgradeNodeStyle::outline(s));
        h->appear();
    } else if (h && h->is_active() && !affordable_milestone) {
        h->disappear();
    }
}

// Has the activation level of an unbought milestone worked out again when tokens change. Artifacts
// and milestones already LEVELED are left as they are.
void UpgradeNode::update_milestone_activation_level() {
    Upgrades* ups = upgrades();
    if (!ups || !ups->is_milestone(upgrade) || ups->is_artifact(upgrade)) return;
    if (ups->get_activation_level(upgrade) >= A::LEVELED) return;
    ups->update_activation_level(upgrade);
}

engine::Task<> UpgradeNode::token_reaction() {
    co_await engine::next_physics_frame();
    // The level is refreshed before the colours, because the token's place and the highlight both
    // depend on it.
    update_milestone_activation_level();
    update_affordability_style();
}

// Draws the line from this tile's centre to that of the upgrade it depends on. It needs find_node
// to be set and both tiles to be in their final positions; with no dependency, or no tile for it,
// the line is emptied.
void UpgradeNode::generate_branching_line() {
    LineNode* line = line_.get();
    if (!line) return;
    UpgradeNode* parent = dependency && find_node ? find_node(*dependency) : nullptr;
    if (!parent) {
        line->set_points({});
        return;
    }
    const Vec2 scale = get_global_transform().get_scale();
    // Points are in the tile's own units, so the global distance is divided by the global scale: a
    // parent 300 to the right at scale 0.5 lies at x = 600. Only scale is undone, which relies on
    // the tile not being rotated.
    const Vec2 to = (parent->get_global_position() - get_global_position()) / Vec2{scale.x, scale.y};
    line->set_points({Vec2{}, to});
    line->set_default_color(line_color_);
}

// Plays the entrance: outline and icon fade in, the tile springs up from nothing and the branching
// line grows out of the parent. generate_branching_line() has to have run before, or there is no
// line to grow.
void UpgradeNode::appear() {
    if (!enabled) return;
    auto fade = [this](Color c) {
        opacity_ = c.a;
        if (outline_) outline_->set_modulate(Color{1, 1, 1, c.a});
        if (icon_) icon_->set_modulate(Color{1, 1, 1, c.a});
    };
    color_tween(opacity_tween_, fade, Color{1, 1, 1, opacity_}, Color{1, 1, 1, 1}, true, 0.25);
    // The jump to zero comes first, since a spring already resting at full size would have nowhere
    // to move.
    scale_spring_->skip_to(Vec2{0, 0});
    scale_spring_->set_target(Vec2{1, 1});
    show();
    LineNode* line = line_.get();
    if (line && line->get_points().size() == 2) {
        const Vec2 parent_end = line->get_points()[1];
        // Both ends start at the parent, and the spring then pulls the first one to the tile's
        // centre at (0, 0).
        line->set_points({parent_end, parent_end});
        line_spring_ = Spring::create({.add_to = this,
                                       .animated_callback =
                                           [this, parent_end](const AnimatedValue& v) {
                                               if (LineNode* l = line_.get()) l->set_points({v.as_vec2(), parent_end});
                                           },
                                       .start = parent_end,
                                       .target = Vec2{},
                                       .stiffness = 200.0,
                                       .damping = 30.0});
    }
}

void UpgradeNode::disable() {
    // Keeps the tile hidden for good: with enabled cleared, update_style() no longer makes it
    // visible and appear() returns at once.
    enabled = false;
    hide();
}

// Also called on other tiles by hover_start() to mark the way to a revealed upgrade, so it leaves
// is_hovering_upgrade alone and sets its own flag. update_style() reads that flag when it picks
// the line colour during a hover.
void UpgradeNode::hover_highlight() {
    const Upgrades* ups = upgrades();
    if (!ups || ups->get_activation_level(upgrade) < A::REVEALED) return;
    is_hover_highlighted = true;
    color_tween(overlay_tween_, [this](Color c) { if (hover_overlay_) hover_overlay_->set_color(c); },
                hover_overlay_->get_color(), Color{1, 1, 1, 0.12f}, true, 0.25);
    color_tween(icon_tween_, [this](Color c) { icon_color_ = c; if (icon_) icon_->set_self_modulate(c); },
                icon_color_, UpgradeNodeStyle::icon(style_state()), true);
    color_tween(line_tween_, [this](Color c) { line_color_ = c; if (line_) line_->set_default_color(c); },
                line_color_, ProjectColors::SUBTLE_FOREGROUND, true);
}

// Unlike hover_highlight() it does not ask for REVEALED, so a tile whose level fell while it was
// lit is still cleared.
void UpgradeNode::hover_unhighlight() {
    const Upgrades* ups = upgrades();
    if (!ups) return;
    is_hover_highlighted = false;
    color_tween(overlay_tween_, [this](Color c) { if (hover_overlay_) hover_overlay_->set_color(c); },
                hover_overlay_->get_color(), Color{1, 1, 1, 0.0f}, true, 0.25);
    color_tween(icon_tween_, [this](Color c) { icon_color_ = c; if (icon_) icon_->set_self_modulate(c); },
                icon_color_, UpgradeNodeStyle::icon(style_state()), true);
    color_tween(line_tween_, [this](Color c) { line_color_ = c; if (line_) line_->set_default_color(c); },
                line_color_, UpgradeNodeStyle::branching_line(ups->get_activation_level(upgrade), false), true);
}

void UpgradeNode::hover_start() {
    Upgrades* ups = upgrades();
    if (!ups || !enabled || ups->get_activation_level(upgrade) < A::REVEALED) return;
    Tooltip* tip = tooltip_.get();
    if (tip && !tip->is_setup) {
        tip->ignore_mouse = !is_mobile_;
        tip->setup();
        // On this first hover the pointer is already over the tile, so the tooltip is told of the
        // entry directly.
        if (!is_mobile_) tip->_on_mouse_entered();
    }
    if (tip && is_mobile_) {
        tip->_on_mouse_entered();
        follow_camera(true);
    }
    // Set before the outline colour is chosen, because style_state() copies it into the state.
    is_hovering_upgrade = true;
    color_tween(outline_tween_, [this](Color c) { outline_color_ = c; if (outline_) outline_->set_default_color(c); },
                outline_color_, UpgradeNodeStyle::outline(style_state()), true);
    hover_highlight();
    // For an upgrade that is revealed but not yet available, the ancestors still to be bought
    // light up as well. Those already LEVELED are passed over, and hover_highlight() itself turns
    // away the ones below REVEALED.
    if (ups->get_activation_level(upgrade) == A::REVEALED && find_node) {
        for (UpgradeId ancestor : ups->get_dependency_chain(upgrade)) {
            if (ups->get_activation_level(ancestor) >= A::LEVELED) continue;
            if (UpgradeNode* n = find_node(ancestor)) n->hover_highlight();
        }
    }
}

// Clears the whole dependency chain, not just the tiles that hover_start() lit, since a purchase
// during the hover may have changed which ones would qualify now. It can run twice for one close
// on mobile, so it has to stay harmless when repeated.
void UpgradeNode::hover_end() {
    is_hovering_upgrade = false;
    hover_unhighlight();
    color_tween(outline_tween_, [this](Color c) { outline_color_ = c; if (outline_) outline_->set_default_color(c); },
                outline_color_, UpgradeNodeStyle::outline(style_state()), true);
    Upgrades* ups = upgrades();
    if (ups && find_node)
        for (UpgradeId ancestor : ups->get_dependency_chain(upgrade))
            if (UpgradeNode* n = find_node(ancestor)) n->hover_unhighlight();
    if (is_mobile_) follow_camera(false);
}

void UpgradeNode::follow_camera(bool follow) {
    // Dropping the old connections first means that opening again does not leave two sets
    // listening, and that a call with false is all it takes to stop.
    zoom_connection_ = {};
    pan_connection_ = {};
    if (!follow || !get_tree()) return;
    auto* cam = engine::object_cast<LevelCamera>(engine::Camera::find_current(get_tree()->get_root()));
    if (!cam) return;
    // Pans are measured from here, not from the last event, so slow movement adds up. The limit
    // compares squared lengths: a shift of (3, 3) gives 18 and keeps the tooltip, while (3, 4)
    // gives 25 and closes it.
    camera_at_open_ = cam->get_position();
    zoom_connection_ = cam->zoom_changed.connect_scoped([this](engine::Vec2) { close_on_mobile(); }, this);
    pan_connection_ = cam->pan_changed.connect_scoped(
        [this](engine::Vec2 at) {
            // Small nudges of a finger keep the tooltip; a real pan closes it.
            if ((at - camera_at_open_).length_squared() >= 25.0f) close_on_mobile();
        },
        this);
}

// Ends the hover and sends the tooltip away. The tooltip's disappeared signal is connected to
// hover_end() too.
void UpgradeNode::close_on_mobile() {
    hover_end();
    if (Tooltip* tip = tooltip_.get()) tip->_on_mouse_exited();
}

void UpgradeNode::_unhandled_input(const engine::InputEvent& event) {
    if (!event.pressed || event.echo) return;
    // on_hit_input() accepts the clicks on a tile, so a SELECT that arrives here was made
    // somewhere else and dismisses the open tooltip.
    if (is_mobile_ && is_hovering_upgrade && event.is_action(InputActions::SELECT)) {
        close_on_mobile();
        return;
    }
    // Development builds: the cheat key pays for the hovered tile's next level.
    if (is_hovering_upgrade && dev_build() && event.is_action(InputActions::CHEAT_1)) {
        Upgrades* ups = upgrades();
        Tokens* tokens = service<Tokens>();
        if (ups && tokens) tokens->gain_tokens(ups->get_cost_token(upgrade), ups->get_cost(upgrade));
    }
}

bool UpgradeNode::shift_held(const engine::InputEvent& event) const { return event.shift; }

// On mobile the first tap opens the tooltip and a second one buys a level. With a mouse, left buys
// and right refunds, and holding shift applies either to all levels.
void UpgradeNode::on_hit_input(const engine::InputEvent& event) {
    if (event.type != engine::InputEvent::Type::MOUSE_BUTTON || !event.pressed) return;
    if (event.button != engine::MouseButton::LEFT && event.button != engine::MouseButton::RIGHT) return;
    Upgrades* ups = upgrades();
    if (!ups) return;
    // A click on a tile is the tile's: it neither pans the camera nor counts as a tap beside it.
    if (engine::Control* hit = hit_area_.get()) hit->accept_event();
    if (is_mobile_ && event.button == engine::MouseButton::LEFT) {
        if (is_hovering_upgrade) increase_level(false);
        else hover_start();
        return;
    }
    if (event.button == engine::MouseButton::LEFT) {
        increase_level(shift_held(event));
    } else if (event.button == engine::MouseButton::RIGHT) {
        // A milestone that is not an artifact cannot be refunded by a click.
        if (ups->is_milestone(upgrade) && !ups->is_artifact(upgrade)) return;
        decrease_level(shift_held(event));
    }
}

// The sound has to be a value of Audio::sfx, as it is cast back to that type. It plays at the
// tile's position, and an empty volume or pitch is passed on as unset.
void UpgradeNode::play_fx(int sound, std::optional<double> volume_db, std::optional<double> pitch) const {
    Audio* audio = service<Audio>();
    if (!audio) return;
    Audio::SfxOptions o;
    o.volume_db = volume_db;
    o.pitch_scale = pitch;
    o.global_position = get_global_position();
    audio->play_fx(static_cast<Audio::sfx>(sound), o);
}

// UpgradePurchase makes the decision and this method carries out its outward effects. No styling
// happens here; that belongs to _on_level_changed() and _on_activation_level_changed().
void UpgradeNode::increase_level(bool all_levels) {
    Upgrades* ups = upgrades();
    Levels* levels = service<Levels>();
    if (!ups || !levels) return;
    const UpgradePurchase::BuyResult r =
        UpgradePurchase::increase_level(*ups, levels->progress(), upgrade, all_levels, demo_build());
    if (r.refused) return;
    // In this case the level select opens in place of the purchase effects, so neither sound nor
    // achievement follows.
    if (r.open_level_select_at) {
        if (ModalService* modal = service<ModalService>())
            modal->open(ModalService::ModalType::LEVEL_SELECT, {{"current_level_index", *r.open_level_select_at}});
        return;
    }
    if (r.play_grow()) play_fx(static_cast<int>(Audio::sfx::GROW), 5.0, std::nullopt);
    if (r.play_artifact) play_fx(static_cast<int>(Audio::sfx::ARTIFACT), -5.0, 0.85);
    if (r.request_first_artifact)
        if (Achievements* a = service<Achievements>())
            a->complete_achievement(Achievements::AchievementsEnum::FIRST_ARTIFACT);
}

void UpgradeNode::decrease_level(bool all_levels) {
    Upgrades* ups = upgrades();
    if (!ups) return;
    const UpgradePurchase::RefundResult r = UpgradePurchase::decrease_level(*ups, upgrade, all_levels);
    if (!r.play_shrink) return;
    // One generator serves all tiles and is seeded on the first refund. The pitch varies between
    // 0.8 and 1.2, so repeated refunds do not sound identical.
    static std::minstd_rand pitch_random{std::random_device{}()};
    std::uniform_real_distribution<double> pitch(0.8, 1.2);
    play_fx(static_cast<int>(Audio::sfx::SHRINK), 5.0, pitch(pitch_random));
}

void UpgradeNode::_on_level_changed(UpgradeId changed) {
    upgrade_level_changed.emit(changed);
    update_style(true);
}

void UpgradeNode::_on_activation_level_changed(UpgradeId changed) {
    activation_level_changed.emit(changed);
    // This must come before update_style(), which makes a discovered tile visible itself; the test
    // would then fail and the entrance would be skipped. update_style() still has the last word
    // and hides a tile below DISCOVERED.
    if (!is_visible()) appear();
    update_style(true);
}

// Lowers the tile at once and dims it after FADE_OUT_DELAY. The new nonce also cancels a dimming
// still waiting from an earlier call.
void UpgradeNode::fade_out() {
    raise_spring_->set_target(Vec2{});
    engine::detach(fade_out_later(++fade_nonce_));
}

engine::Task<> UpgradeNode::fade_out_later(int nonce) {
    co_await engine::wait_seconds(FADE_OUT_DELAY);
    // A fade_in() or a newer fade_out() during the wait has raised the nonce, so this older
    // request gives up.
    if (nonce != fade_nonce_) co_return;
    auto apply = [this](Color c) {
        node_opacity_ = c.a;
        // TileBackground is left out and stays opaque, so lines running beneath a dimmed tile do
        // not show through it.
        for (engine::Node2D* n : {tile_.get(), shadow_container_.get(), line_container_.get()})
            if (n) n->set_modulate(Color{1, 1, 1, c.a});
    };
    color_tween(node_opacity_tween_, apply, Color{1, 1, 1, node_opacity_}, Color{1, 1, 1, FADED_OPACITY}, true);
}

void UpgradeNode::fade_in() {
    // Calls off a dimming that is still waiting; without this it would darken the tile again after
    // the fade-in.
    ++fade_nonce_;
    auto apply = [this](Color c) {
        node_opacity_ = c.a;
        for (engine::Node2D* n : {tile_.get(), shadow_container_.get(), line_container_.get()})
            if (n) n->set_modulate(Color{1, 1, 1, c.a});
    };
    color_tween(node_opacity_tween_, apply, Color{1, 1, 1, node_opacity_}, Color{1, 1, 1, 1}, true);
    // fade_out() sent the raise spring to zero, and this restyle lifts the tile back to the height
    // of its level.
    update_style(true);
}

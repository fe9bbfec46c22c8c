#pragma once
// UpgradeNode: the tile of one upgrade on the tree screen. It draws the
// upgrade as a raised block whose shape tells the kind (rounded square,
// circle for a milestone, diamond for an artifact), whose height grows with
// the level and whose colours tell the activation level, the token kind and
// whether the next level is affordable. It shows the upgrade's tooltip on
// hover; a left click buys (pulling in unbought ancestors first), a right
// click refunds. It never listens to Upgrades itself: the tree forwards the
// changes, and the tile restyles when they come back.

#include <functional>
#include <optional>
#include <string>

#include "effects/line_node.h"
#include "effects/spring.h"
#include "effects/transition.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/scene/node2d.h"
#include "gameplay/upgrade_tree/upgrade_node_style.h"
#include "utilities/upgrade_types.h"

namespace engine {
class Control;
class InputEvent;
}
class CircleHighlight;
class DiamondHighlight;
class GradientShadowPolygon;
class PolygonNode;
class Tooltip;
class UpgradeIcon;
class UpgradeTooltip;
class Upgrades;

class UpgradeNode : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(UpgradeNode, engine::Node2D)

public:
    static constexpr float UPGRADE_NODE_SIZE = 128.0f;
    static constexpr float MAX_RAISE = 48.0f;
    static constexpr float MOBILE_HIT_SIZE = 156.0f;
    static constexpr double DROP_TIME = 0.3;
    static constexpr double FADE_OUT_DELAY = 0.3;
    static constexpr float FADED_OPACITY = 0.2f;

    /// Finds the tile of an upgrade in the tree (the tree's `nodes`); set by the tree.
    using NodeLookup = std::function<UpgradeNode*(UpgradeId)>;

    UpgradeNode();

    // --- configuration ---------------------------------------------------------
    std::string upgrade_name;
    NodeLookup find_node;

    // --- state -------------------------------------------------------------------
    UpgradeId upgrade = UpgradeId::ARROW_TOWER_UNLOCK;
    std::optional<UpgradeId> dependency;
    ActivationLevel prev_activation_level = ActivationLevel::HIDDEN;
    bool lock_style = false;
    bool is_hovering_upgrade = false;
    bool enabled = true;
    bool setup_in_editor = false;
    bool is_hover_highlighted = false;

    engine::Signal<UpgradeId> upgrade_level_changed;
    engine::Signal<UpgradeId> activation_level_changed;

    // --- called by the tree ----------------------------------------------------------
    void _on_level_changed(UpgradeId changed);
    void _on_activation_level_changed(UpgradeId changed);
    void generate_branching_line();
    void fade_out();
    void fade_in();

    // --- called by the tooltip and the clicks ------------------------------------------
    void increase_level(bool all_levels = false);
    void decrease_level(bool all_levels = false);
    void hover_highlight();
    void hover_unhighlight();
    void hover_start();
    void hover_end();

    void update_style(bool animated = true);
    void update_affordability_style();
    void update_milestone_activation_level();
    void appear();
    void disable();

    // --- what the tile shows (read by tests and the tooltip) ---------------------------
    UpgradeNodeStyle::State style_state() const;
    float raise_target() const;
    engine::Color face_color() const;
    engine::Color outline_color() const;
    engine::Color line_color() const;
    float node_opacity() const;
    bool is_highlight_shown() const;
    engine::Control* hit_area() const;
    Tooltip* tooltip() const;
    UpgradeTooltip* tooltip_panel() const;
    LineNode* branching_line() const { return line_.get(); }
    Upgrades* upgrades() const;

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    void build_parts();
    void build_shape();
    void on_hit_input(const engine::InputEvent& event);
    void set_raise(engine::Vec2 offset);
    engine::Task<> drop_then_restyle();
    engine::Task<> token_reaction();
    engine::Task<> fade_out_later(int nonce);
    /// Mobile: the open tooltip follows the camera and closes when it moves.
    void follow_camera(bool follow);
    void close_on_mobile();
    Transition* color_tween(engine::Handle<Transition>& slot, std::function<void(engine::Color)> apply,
                            engine::Color from, engine::Color to, bool animated, double duration = 0.15);
    void play_fx(int sound, std::optional<double> volume_db, std::optional<double> pitch) const;
    bool shift_held(const engine::InputEvent& event) const;

    engine::Handle<engine::Node2D> tile_;
    engine::Handle<engine::Node2D> top_container_;
    engine::Handle<PolygonNode> top_;
    engine::Handle<PolygonNode> edge_;
    engine::Handle<PolygonNode> bottom_;
    engine::Handle<PolygonNode> background_;
    engine::Handle<LineNode> outline_;
    engine::Handle<UpgradeIcon> icon_;
    engine::Handle<PolygonNode> hover_overlay_;
    engine::Handle<engine::Control> hit_area_;
    engine::Handle<Tooltip> tooltip_;
    engine::Handle<UpgradeTooltip> tooltip_panel_;
    engine::Handle<engine::Node2D> line_container_;
    engine::Handle<LineNode> line_;
    engine::Handle<engine::Node2D> shadow_container_;
    engine::Handle<GradientShadowPolygon> shadow_;
    engine::Handle<engine::Node2D> thumb_center_;
    engine::Handle<engine::Node2D> thumb_right_;
    engine::Handle<CircleHighlight> circle_highlight_;
    engine::Handle<DiamondHighlight> diamond_highlight_;

    engine::Handle<Spring> raise_spring_;
    engine::Handle<Spring> shadow_spring_;
    engine::Handle<Spring> scale_spring_;
    engine::Handle<Spring> line_spring_;
    engine::Handle<Transition> opacity_tween_;
    engine::Handle<Transition> overlay_tween_;
    engine::Handle<Transition> node_opacity_tween_;
    engine::Handle<Transition> face_tween_;
    engine::Handle<Transition> base_tween_;
    engine::Handle<Transition> outline_tween_;
    engine::Handle<Transition> line_tween_;
    engine::Handle<Transition> icon_tween_;
    engine::Handle<Transition> thumb_center_tween_;
    engine::Handle<Transition> thumb_right_tween_;

    engine::Color face_color_;
    engine::Color base_color_;
    engine::Color outline_color_;
    engine::Color line_color_;
    engine::Color icon_color_{1, 1, 1, 0.25f};
    float opacity_ = 0.0f;
    float node_opacity_ = 1.0f;
    float raise_ = 0.0f;
    int fade_nonce_ = 0;
    bool token_reaction_pending_ = false;
    bool is_mobile_ = false;
    engine::Vec2 camera_at_open_;
    engine::ScopedConnection zoom_connection_;
    engine::ScopedConnection pan_connection_;
};

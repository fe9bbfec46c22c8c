#pragma once
// UpgradeTree: the screen between levels (route UPGRADE_TREE). A large plane
// holds one tile per upgrade where the layout places it, joined by branch
// lines, under a camera the player drags, zooms about the pointer and pans
// with keys; an overlay holds the token panel, the start button and the menu
// button. The screen forwards the upgrade signals to its tiles, fades the
// tiles of other kinds while a token row is hovered, starts levels, shows
// the notices due on arrival and grants MAX_TREE.
//
// The router makes it with UpgradeTree::create(), sets its route properties
// by name, awaits wait_for_ready() before uncovering it, and calls
// on_navigation() once the cover is up for every later navigation; it stays
// mounted while other routes show, hidden and idle, until destroy().

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/task.h"
#include "engine/scene/node2d.h"
#include "gameplay/upgrade_tree/upgrade_tree_camera_control.h"
#include "utilities/router_service.h"
#include "utilities/token_amounts.h"
#include "utilities/upgrade_types.h"

namespace engine {
class CanvasLayer;
class Control;
class InputEvent;
}
class LevelCamera;
class ProjectButton;
class TokenList;
class UpgradeNode;
class UpgradeTreeLayout;

class UpgradeTree : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(UpgradeTree, engine::Node2D)

public:
    using Scene = engine::PackedScene<UpgradeTree>;
    static constexpr double NOTICE_DELAY = 0.3;
    static constexpr double UNHOVER_DEBOUNCE = 0.3;
    static constexpr double MAX_TREE_DEBOUNCE = 1.0;
    /// Tile places are spread by this much to find the camera's bounds.
    static constexpr float BOUNDS_SCALE = 2.5f;
    static constexpr int CHEAT_TOKENS = 100;

    /// The screen with a tile for every upgrade the layout file places.
    static std::unique_ptr<UpgradeTree> create(const engine::VariantMap& route_properties = {});
    /// The same from a layout already read (tests).
    static std::unique_ptr<UpgradeTree> create(const UpgradeTreeLayout& layout,
                                               const engine::VariantMap& route_properties = {});

    /// Makes the Nodes container, the camera and the overlay (start, menu, token panel).
    void build_scene() override;

    // --- route property ------------------------------------------------------------
    bool show_endgame_unlocked_modal = false;

    // --- state -----------------------------------------------------------------------
    std::map<UpgradeId, engine::Handle<UpgradeNode>> nodes;
    std::vector<UpgradeId> all_upgrades_in_tree;
    TokenAmounts total_cost;
    std::optional<Tokens::Types> token_filter;
    bool is_ready = false;
    bool is_active = true;
    bool modal_open = false;
    engine::Signal<> upgrade_tree_ready;

    /// Returns at once when ready, else when set-up is done.
    engine::Task<> wait_for_ready();
    void destroy();
    /// The router: a navigation to `route` has covered the screen.
    void on_navigation(RouterService::Route route);

    // --- actions ----------------------------------------------------------------------
    void update_start_button();
    void press_start();
    void press_menu();
    void apply_token_filter();
    void setup_camera();
    void arrival();
    void check_max_tree();
    void apply_scenario_build();

    UpgradeNode* node(UpgradeId upgrade) const;
    UpgradeTreeCameraControl& camera_control() { return camera_; }
    LevelCamera* camera() const { return camera_.camera(); }
    ProjectButton* start_button() const;
    ProjectButton* menu_button() const;
    TokenList* token_list() const;
    engine::CanvasLayer* overlay() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _unhandled_input(const engine::InputEvent& event) override;
    void _input(const engine::InputEvent& event) override;

private:
    engine::Task<> set_up();
    engine::Task<> open_after(int what);
    engine::Task<> wait_for_level_select();
    void register_nodes();
    void handle_camera_input(const engine::InputEvent& event);
    void on_modal(bool opened);
    engine::Vec2 viewport_point(engine::Vec2 window_point) const;
    void refresh_view_size();

    engine::Handle<engine::Node2D> nodes_container_;
    engine::Handle<engine::CanvasLayer> overlay_;
    engine::Handle<ProjectButton> start_button_;
    engine::Handle<ProjectButton> menu_button_;
    engine::Handle<ProjectButton> apply_scenario_button_;
    engine::Handle<TokenList> token_list_;
    UpgradeTreeCameraControl camera_;
    bool is_mobile_ = false;
    bool is_dev_ = true;
};

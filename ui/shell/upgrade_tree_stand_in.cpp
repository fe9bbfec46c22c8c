/*
 * Puts up a plain screen with a title, two buttons and the speedrun timer, and turns button
 * presses into requests to the Router or the Modal. The services are looked up at each press, not
 * held, and a press whose target service is absent has no effect.
 */
#include "ui/shell/upgrade_tree_stand_in.h"

#include "engine/text/translation.h"
#include "levels/levels.h"
#include "ui/project_colors.h"
#include "ui/shell/shell_layout.h"
#include "ui/shell/speedrun_timer.h"
#include "utilities/modal.h"
#include "utilities/router.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(UpgradeTreeStandIn)

UpgradeTreeStandIn::UpgradeTreeStandIn() : engine::Control("UpgradeTree") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
}

void UpgradeTreeStandIn::build_scene() {
    if (get_child_count() > 0) return;
    ShellLayout::background(*this, ProjectColors::BACKGROUND);
    auto* center = make_child<engine::CenterContainer>();
    center->set_name("Center");
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    center->set_mouse_filter(MouseFilter::IGNORE);
    engine::BoxContainer* column = ShellLayout::column(*center, "Column", 16);
    ShellLayout::label(*column, "TitleLabel", "Upgrade tree (stand-in)", ShellLayout::TITLE_SIZE);
    ShellLayout::button(*column, "StartButton", engine::tr("UPGRADE_TREE_START"))->pressed.connect([this] { on_start_pressed(); }, this);
    auto* timer = make_child<SpeedrunTimer>();
    // Built at once instead of waiting for the timer's own _ready, whose later build_scene call
    // then finds children and returns.
    timer->build_scene();
    timer->set_anchors_and_offsets_preset(LayoutPreset::TOP_RIGHT, 32);
    // Anchored at the right edge, the timer must widen leftwards, or longer content would run off
    // the screen.
    timer->set_h_grow_direction(GrowDirection::BEGIN);
    ShellLayout::button(*column, "MenuButton", engine::tr("IN_GAME_MENU_TITLE"))->pressed.connect([this] { on_menu_pressed(); }, this);
}

void UpgradeTreeStandIn::_ready() {
    build_scene();
    engine::log_info("upgrade tree (stand-in): shown in place of the upgrade tree screen");
}

void UpgradeTreeStandIn::on_start_pressed() {
    Services& s = services();
    const Levels* levels = s.find<Levels>();
    // With 0 levels completed, or no Levels service, the press goes on to level 1; from 1
    // completed upwards it opens the level select.
    if (levels && levels->progress().completed_levels > 0) {
        if (auto* modal = s.find<Modal>()) modal->open_panel(ModalService::ModalType::LEVEL_SELECT);
        // Returns even when no Modal was found, so a player with progress is not sent to level 1
        // instead.
        return;
    }
    if (auto* router = s.find<Router>()) router->navigate_to_route(RouterService::Route::LEVEL_PLAYER, {{"level_index", 1}});
}

void UpgradeTreeStandIn::on_menu_pressed() {
    if (auto* modal = services().find<Modal>()) modal->open_panel(ModalService::ModalType::IN_GAME_MENU);
}

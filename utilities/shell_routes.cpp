/*
 * Supplies the factories and hooks through which the router builds screens and the dialog host
 * builds panels. Most screens and panels are simply instantiated; the level player, the upgrade
 * tree and the two dialogs that lead out of a level need extra steps. Those dialogs only emit
 * signals: a handler here calls leave(), which looks up the router and starts a coroutine that
 * navigates, waits, then closes the dialog and unpauses. Services are looked up when a handler
 * runs, so the handlers hold no pointers to them between calls.
 */
#include "utilities/shell_routes.h"

#include "engine/scene/scene_tree.h"
#include "gameplay/level/level.h"
#include "gameplay/upgrade_tree/upgrade_tree.h"
#include "gameplay/level/level_player.h"
#include "gameplay/scenario_player/scenario_player.h"
#include "ui/level_end_panel/level_end_panel.h"
#include "ui/level_select_panel/level_select_panel.h"
#include "ui/shell/confirm_new_game_panel.h"
#include "ui/shell/credits.h"
#include "ui/shell/demo_file_converted_panel.h"
#include "ui/shell/end_of_demo_panel.h"
#include "ui/shell/endgame_unlocked_panel.h"
#include "ui/shell/import_export_web_save_panel.h"
#include "ui/shell/in_game_menu.h"
#include "ui/shell/intro.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/respec_onboarding_panel.h"
#include "ui/shell/save_slot_picker.h"
#include "ui/shell/settings_modal.h"
#include "ui/shell/speedrun_timer.h"
#include "utilities/modal.h"
#include "utilities/router.h"
#include "utilities/save_system/save_system.h"
#include "utilities/services.h"

namespace {
// Sets only `make`, leaving the other members of RouteScene at their defaults. T needs a nested
// Scene whose instantiate() gives an owning pointer to a Node type.
template <class T>
Router::RouteScene plain() {
    return {.make = [] { return std::unique_ptr<engine::Node>(T::Scene::instantiate()); }};
}
// The dialogs that lead out of a level ask; the host navigates, and once the
// new screen starts to show it closes the dialog at once and unpauses the game.
// Owned by the router: the dialog is gone before the navigation ends.
engine::Task<> leave_with(engine::TaskOwner, Router* router, RouterService::Route route, engine::VariantMap props) {
    // Route and props are taken by value because they live in the coroutine's frame; references to
    // the caller's variables would dangle after the first suspension.
    router->navigate_to_route(route, props);
    co_await router->navigation_ended;
    // Fetched after the wait, so that no service pointer is kept across the suspension. Without
    // services or a modal, the unpausing below still runs.
    Services* s = Services::current();
    if (Modal* modal = s ? s->find<Modal>() : nullptr) modal->close(false);
    if (engine::SceneTree* tree = router->get_tree()) tree->set_paused(false);
}

// Lets an ordinary signal handler start the coroutine. With no current Services or no Router
// nothing happens, and the dialog stays as it is.
void leave(RouterService::Route route, engine::VariantMap props) {
    Services* s = Services::current();
    Router* router = s ? s->find<Router>() : nullptr;
    if (!router) return;
    if (router->is_navigating()) return;  // a second ask while leaving changes nothing
    engine::detach(leave_with(engine::TaskOwner{router}, router, route, std::move(props)));
}

std::unique_ptr<engine::Control> level_end_panel(Services& services) {
    auto panel = std::make_unique<LevelEndPanel>(services);
    // The raw pointer stays usable for the connections while ownership remains in `panel`. Passing
    // it to connect() binds each handler to the panel's lifetime.
    LevelEndPanel* p = panel.get();
    p->restart_requested.connect(
        [](const LevelEndPanel::RestartRequest& r) { leave(RouterService::Route::LEVEL_PLAYER, r.route_props()); }, p);
    p->upgrades_requested.connect([] { leave(RouterService::Route::UPGRADE_TREE, {}); }, p);
    return panel;
}

std::unique_ptr<engine::Control> level_select_panel(Services& services) {
    auto panel = std::make_unique<LevelSelectPanel>(services);
    LevelSelectPanel* p = panel.get();
    p->start_requested.connect(
        [](std::int64_t index, Mode mode) {
            // The mode travels as an integer in a nested map. Choosing index 3 sends level_index
            // 3, with the mode inside level_props.
            leave(RouterService::Route::LEVEL_PLAYER,
                  {{"level_index", index}, {"level_props", engine::VariantMap{{"mode", std::int64_t(mode)}}}});
        },
        p);
    // Closing without a choice neither navigates nor unpauses here. The panel decides whether to
    // animate, whereas leave_with() closes without animation.
    p->close_requested.connect(
        [](bool animated) {
            Services* s = Services::current();
            if (Modal* modal = s ? s->find<Modal>() : nullptr) modal->close(animated);
        },
        p);
    return panel;
}

// The upgrade tree stays mounted: it hears each navigation once the cover is
// up, and the router waits for its set-up before uncovering it.
Router::RouteScene upgrade_tree_scene(Router& router) {
    Router::RouteScene scene;
    // The factory is kept for later calls, so it holds the router through a handle and checks it
    // on each use.
    engine::Handle<Router> host(&router);
    scene.make = [host] {
        std::unique_ptr<UpgradeTree> tree = UpgradeTree::create();
        UpgradeTree* t = tree.get();
        // A tree without an overlay is still returned, just without the timer.
        if (engine::CanvasLayer* overlay = t->overlay()) {
            std::unique_ptr<SpeedrunTimer> timer = SpeedrunTimer::Scene::instantiate();
            timer->set_anchors_and_offsets_preset(engine::Control::LayoutPreset::CENTER_TOP, 24);
            // Growing to both sides keeps the timer centred when its text changes width.
            timer->set_h_grow_direction(engine::Control::GrowDirection::BOTH);
            overlay->add_child(std::move(timer));
        }
        if (Router* r = host.get()) {
            // The cover signal's handler gets no route, so navigation_started stores it here for
            // screen_covered to read. Heading for LEVEL_PLAYER, the first handler stores that
            // value and the second passes it to on_navigation(). Shared ownership keeps the value
            // alive after this factory returns, and the starting value serves a cover that comes
            // before any start heard here.
            auto heading = std::make_shared<RouterService::Route>(RouterService::Route::UPGRADE_TREE);
            r->navigation_started.connect([heading](RouterService::Route route) { *heading = route; }, t);
            r->screen_covered.connect([t, heading] { t->on_navigation(*heading); }, t);
        }
        return std::unique_ptr<engine::Node>(std::move(tree));
    };
    scene.wait_for_ready = [](engine::Node& node) -> engine::Task<> {
        if (auto* tree = engine::object_cast<UpgradeTree>(&node)) co_await tree->wait_for_ready();
    };
    // The tree is taken down through its own destroy(); a node of another type is queued for
    // freeing.
    scene.destroy = [](engine::Node& node) {
        if (auto* tree = engine::object_cast<UpgradeTree>(&node)) tree->destroy();
        else node.queue_free();
    };
    return scene;
}

// The dialog counterpart of plain(): each call of the returned factory instantiates a new panel.
template <class T>
Modal::PanelFactory panel() {
    return [] { return std::unique_ptr<engine::Control>(T::Scene::instantiate()); };
}
}  // namespace

// The save hook keeps `services` by reference, so Services must outlive the router's use of that
// hook.
void ShellRoutes::register_routes(Router& router, Services& services) {
    using Route = RouterService::Route;
    router.set_route_scene(Route::MAIN_MENU, plain<MainMenu>());
    router.set_route_scene(Route::SAVE_SLOT_PICKER, plain<SaveSlotPicker>());
    router.set_route_scene(Route::INTRO, plain<Intro>());
    router.set_route_scene(Route::CREDITS, plain<Credits>());
    router.set_route_scene(Route::LEVEL_PLAYER, {.make = [] { return std::unique_ptr<engine::Node>(std::make_unique<LevelPlayer>()); },
                                                 .destroy = [](engine::Node& scene) {
                                                     if (auto* player = engine::object_cast<LevelPlayer>(&scene)) player->destroy();
                                                     else scene.queue_free();
                                                 }});
    router.set_route_scene(Route::UPGRADE_TREE, upgrade_tree_scene(router));

    // Gives the level type only for a Level node; any other scene yields nullopt.
    router.level_of_scene = [](engine::Node& node) -> std::optional<LevelType> {
        if (auto* level = engine::object_cast<Level>(&node)) return level->level;
        return std::nullopt;
    };
    // SaveSystem is looked up at each call, so it need not exist when the routes are registered.
    // Without one, nothing is loaded.
    router.load_current_save = [&services] {
        if (SaveSystem* save = services.find<SaveSystem>()) save->load_game();
    };
}

void ShellRoutes::register_panels(Modal& modal, Services& services) {
    using Type = ModalService::ModalType;
    modal.set_panel_scene(Type::IN_GAME_MENU, panel<InGameMenu>());
    modal.set_panel_scene(Type::SETTINGS_MENU, panel<SettingsModal>());
    modal.set_panel_scene(Type::RESPEC_ONBOARDING, panel<RespecOnboardingPanel>());
    modal.set_panel_scene(Type::END_OF_DEMO, panel<EndOfDemoPanel>());
    modal.set_panel_scene(Type::ENDGAME_UNLOCKED, panel<EndgameUnlockedPanel>());
    modal.set_panel_scene(Type::CONFIRM_NEW_GAME, panel<ConfirmNewGamePanel>());
    modal.set_panel_scene(Type::CONVERT_DEMO_SAVE_TO_FULL_GAME, panel<DemoFileConvertedPanel>());
    modal.set_panel_scene(Type::IMPORT_EXPORT_WEB_SAVE, panel<ImportExportWebSavePanel>());
    // These two need Services and signal wiring, so they use the builders above instead of
    // panel<T>(). The reference must stay valid for as long as the host can open them.
    modal.set_panel_scene(Type::LEVEL_END, [&services] { return level_end_panel(services); });
    modal.set_panel_scene(Type::LEVEL_SELECT, [&services] { return level_select_panel(services); });
}

/*
 * Serves as two dialogs with one small panel: a title and two buttons whose texts and actions
 * depend on as_level_select. build_scene makes the nodes, _ready fills in the texts, and the press
 * handlers act at once when the panel is the level select. At a level's end they start leave_level
 * instead, a task owned by the router that navigates, waits for navigation_ended, then closes the
 * modal and unpauses the tree.
 */
#include "ui/shell/level_end_stand_in.h"

#include "engine/scene/scene_tree.h"
#include "engine/text/translation.h"
#include "gameplay/level/level.h"
#include "ui/shell/shell_layout.h"
#include "utilities/modal.h"
#include "utilities/router.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LevelEndStandIn)

void LevelEndStandIn::bind_properties(engine::ClassBuilder<LevelEndStandIn>& b) {
    b.property("did_win", &LevelEndStandIn::did_win);
    b.property("rewards", &LevelEndStandIn::rewards);
    b.property("level", &LevelEndStandIn::level);
    b.property("as_level_select", &LevelEndStandIn::as_level_select);
}

namespace {
// Owned by the router: the dialog goes before the navigation ends.
engine::Task<> leave_level(engine::TaskOwner, Router* router, RouterService::Route route, engine::VariantMap props) {
    router->navigate_to_route(route, props);
    co_await router->navigation_ended;
    // The services are looked up after the wait, not carried across it. Missing services or a
    // missing Modal skip just the close; the unpause still runs.
    Services* s = Services::current();
    if (auto* modal = s ? s->find<Modal>() : nullptr) modal->close(false);
    if (engine::SceneTree* tree = router->get_tree()) tree->set_paused(false);
}
}  // namespace

LevelEndStandIn::LevelEndStandIn() { set_name("LevelEndPanel"); }

void LevelEndStandIn::build_scene() {
    // _ready calls this too, so a panel that is already built must not get a second set of nodes.
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1000, 0});
    ShellLayout::label(*column, "TitleLabel", "", ShellLayout::TITLE_SIZE);
    ShellLayout::button(*column, "RestartButton", engine::tr("LEVEL_END_RESTART"))->pressed.connect([this] { on_restart_pressed(); }, this);
    ShellLayout::button(*column, "UpgradesButton", engine::tr("LEVEL_END_UPGRADES"))
        ->pressed.connect([this] { on_upgrades_pressed(); }, this);
}

void LevelEndStandIn::_ready() {
    build_scene();
    // The names looked up here must match those given in build_scene, since the results are used
    // without a null test.
    auto* title = static_cast<engine::Label*>(find_child("TitleLabel"));
    if (as_level_select) {
        title->set_text("Level select (stand-in)");
        static_cast<engine::Button*>(find_child("RestartButton"))->set_text(engine::tr("LEVEL_SELECT_START"));
        static_cast<engine::Button*>(find_child("UpgradesButton"))->set_text(engine::tr("CLOSE"));
        engine::log_info("level select (stand-in): shown in place of the level select dialog");
        return;
    }
    title->set_text(std::string(did_win ? "Victory" : "Defeat") + " (stand-in)");
    engine::log_info(std::string("level end (stand-in): the run was ") + (did_win ? "won" : "lost"));
}

void LevelEndStandIn::on_upgrades_pressed() {
    Services& s = services();
    // As the level select this button reads CLOSE, so it closes the modal and leaves the route
    // alone.
    if (as_level_select) {
        if (auto* modal = s.find<Modal>()) modal->close();
        return;
    }
    if (Router* router = s.find<Router>())
        engine::detach(leave_level(engine::TaskOwner{router}, router, RouterService::Route::UPGRADE_TREE, {}));
}

void LevelEndStandIn::on_restart_pressed() {
    Router* router = services().find<Router>();
    if (!router) return;
    if (as_level_select) {
        // This path does not go through leave_level, so the tree's pause state is left untouched.
        router->navigate_to_route(RouterService::Route::LEVEL_PLAYER, {{"level_index", 1}});
        if (auto* modal = services().find<Modal>()) modal->close();
        return;
    }
    engine::VariantMap props{{"level_index", 1}};
    // If the id leads to a Level, the props are replaced as a whole, so level_index is not sent
    // beside level_type and level_props. Otherwise the restart falls back to level_index 1. The
    // values are read before the navigation starts, while the level can still be looked up.
    if (auto* lvl = engine::object_cast<Level>(engine::object_from_id(engine::ObjectId(level)))) {
        props = {{"level_type", std::int64_t(lvl->level)}, {"level_props", engine::VariantMap{{"mode", std::int64_t(lvl->mode)}}}};
    }
    engine::detach(leave_level(engine::TaskOwner{router}, router, RouterService::Route::LEVEL_PLAYER, props));
}

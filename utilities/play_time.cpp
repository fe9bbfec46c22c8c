/*
 * Adds up physics steps into the play time while neither pause flag is set. Router and dialog
 * signals make update_paused work out both flags afresh, and _physics_process only reads them.
 */
#include "utilities/play_time.h"

#include "utilities/modal_service.h"
#include "utilities/router_service.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(PlayTime)

PlayTime::PlayTime(Services& services) : engine::Node("PlayTime"), services_(services) {}

void PlayTime::ready_step() {
    set_process_mode(ProcessMode::ALWAYS);
    if (auto* router = services_.find<RouterService>()) router->navigation_ended.connect([this] { update_paused(); }, this);
    if (auto* modal = services_.find<ModalService>())
        modal->opened_or_closed.connect([this](ModalService::ModalType, bool) { update_paused(); }, this);
    // The signals report later changes only, so the flags are first set from the present state.
    update_paused();
    set_physics_process(true);
}

void PlayTime::update_paused() {
    using Route = RouterService::Route;
    using Type = ModalService::ModalType;
    const auto* router = services_.find<RouterService>();
    // Without a router the route counts as the main menu, which keeps the clock stopped.
    const Route route = router ? router->active_route() : Route::MAIN_MENU;
    paused_due_to_route_ = route != Route::LEVEL_PLAYER && route != Route::UPGRADE_TREE;
    const auto* modal = services_.find<ModalService>();
    const Type type = modal ? modal->current_modal_type() : Type::NONE;
    paused_due_to_modal_ = type == Type::IN_GAME_MENU || type == Type::SETTINGS_MENU || type == Type::LEVEL_END;
}

void PlayTime::_physics_process(double delta) {
    if (paused_due_to_route_ || paused_due_to_modal_) return;
    time_ += delta;
}

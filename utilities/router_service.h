#pragma once
// What gameplay asks of the screen router: replace the screen with a route,
// setting properties on the new scene by name. A navigation asked for while
// another runs is dropped. The router implements it; until then a stand-in
// logs the navigation.

#include "engine/core/signal.h"
#include "engine/core/variant.h"

class RouterService {
public:
    enum class Route { UPGRADE_TREE, LEVEL_PLAYER, MAIN_MENU, SAVE_SLOT_PICKER, CREDITS, INTRO };
    /// The member's name ("CREDITS").
    static const char* route_name(Route route);

    virtual ~RouterService() = default;
    virtual void navigate_to_route(Route route, const engine::VariantMap& properties,
                                   const engine::VariantMap& transition_properties) = 0;
    /// The route shown, or being navigated to (it changes as a navigation starts).
    virtual Route active_route() const { return Route::MAIN_MENU; }
    /// Ends the program the way the platform needs.
    virtual void quit_game() {}

    /// A navigation starts, towards the route given.
    engine::Signal<Route> navigation_started;
    /// The cover is up; the scenes are about to be swapped.
    engine::Signal<> screen_covered;
    /// The new screen starts to be uncovered.
    engine::Signal<> navigation_ended;
};

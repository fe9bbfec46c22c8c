/*
 * Turns a route into its name through a switch without a default; a value outside the enumerators
 * falls through to "UNKNOWN".
 */
#include "utilities/router_service.h"

const char* RouterService::route_name(Route route) {
    switch (route) {
        case Route::UPGRADE_TREE: return "UPGRADE_TREE";
        case Route::LEVEL_PLAYER: return "LEVEL_PLAYER";
        case Route::MAIN_MENU: return "MAIN_MENU";
        case Route::SAVE_SLOT_PICKER: return "SAVE_SLOT_PICKER";
        case Route::CREDITS: return "CREDITS";
        case Route::INTRO: return "INTRO";
    }
    return "UNKNOWN";
}

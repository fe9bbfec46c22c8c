/*
 * Maps each dialog type to its enumerator's spelling, which Modal puts in its log lines; the
 * strings are literals, so callers never free them.
 */
#include "utilities/modal_service.h"

const char* ModalService::type_name(ModalType type) {
    switch (type) {
        case ModalType::NONE: return "NONE";
        case ModalType::LEVEL_END: return "LEVEL_END";
        case ModalType::IN_GAME_MENU: return "IN_GAME_MENU";
        case ModalType::SETTINGS_MENU: return "SETTINGS_MENU";
        case ModalType::LEVEL_SELECT: return "LEVEL_SELECT";
        case ModalType::RESPEC_ONBOARDING: return "RESPEC_ONBOARDING";
        case ModalType::END_OF_DEMO: return "END_OF_DEMO";
        case ModalType::ENDGAME_UNLOCKED: return "ENDGAME_UNLOCKED";
        case ModalType::CONFIRM_NEW_GAME: return "CONFIRM_NEW_GAME";
        case ModalType::CONVERT_DEMO_SAVE_TO_FULL_GAME: return "CONVERT_DEMO_SAVE_TO_FULL_GAME";
        case ModalType::IMPORT_EXPORT_WEB_SAVE: return "IMPORT_EXPORT_WEB_SAVE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

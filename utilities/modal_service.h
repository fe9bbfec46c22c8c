#pragma once
// What gameplay asks of the dialog host: open one dialog over the screen and
// hear when dialogs open and close. At most one dialog shows at a time. The
// dialog host implements it; until then a stand-in logs what would open.

#include "engine/core/signal.h"
#include "engine/core/variant.h"

class ModalService {
public:
    enum class ModalType {
        NONE,
        LEVEL_END,
        IN_GAME_MENU,
        SETTINGS_MENU,
        LEVEL_SELECT,
        RESPEC_ONBOARDING,
        END_OF_DEMO,
        ENDGAME_UNLOCKED,
        CONFIRM_NEW_GAME,
        CONVERT_DEMO_SAVE_TO_FULL_GAME,
        IMPORT_EXPORT_WEB_SAVE,
    };
    /// The member's name ("LEVEL_END").
    static const char* type_name(ModalType type);

    virtual ~ModalService() = default;
    /// Shows the dialog with `properties` set on it by name; nothing when one is open or closing.
    virtual void open(ModalType type, const engine::VariantMap& properties) = 0;
    /// Closes the open dialog, animated or at once; panels close themselves through it.
    virtual void close(bool animated = true) {}
    /// A dialog is shown (also during its animated close).
    virtual bool is_open() const { return false; }
    /// The open dialog's type; NONE while none is open.
    virtual ModalType current_modal_type() const { return ModalType::NONE; }

    /// A dialog has opened.
    engine::Signal<ModalType> opened;

    /// A dialog has closed.
    engine::Signal<ModalType> closed;
    /// Every opening (true) and closing (false).
    engine::Signal<ModalType, bool> opened_or_closed;
};

/*
 * Builds a notice dialog of labels and a close button, then settles its texts and optional lines
 * once it is ready. The two steps meet only through child names: _ready looks the labels up by the
 * names build_scene gave them, so a rename must be made in both places. Closing goes through the
 * modal service, and the panel doesn't free itself.
 */
#include "ui/shell/endgame_unlocked_panel.h"

#include "engine/text/translation.h"
#include "ui/shell/shell_layout.h"
#include "utilities/build.h"
#include "utilities/modal_service.h"
#include "utilities/services.h"
#include "utilities/settings.h"
#include "utilities/steamworks.h"
#include "utilities/string_utils.h"

ENGINE_REGISTER_CLASS(EndgameUnlockedPanel)

EndgameUnlockedPanel::EndgameUnlockedPanel() { set_name("EndgameUnlockedPanel"); }

void EndgameUnlockedPanel::build_scene() {
    // _ready calls this again, so a panel whose children were built earlier must not get a second
    // set.
    if (get_child_count() > 0) return;
    engine::BoxContainer* column = ShellLayout::dialog_column(*this, "Panel", {1200, 0});
    ShellLayout::keyed_label(*column, "TitleLabel", "ENDGAME_UNLOCKED_TITLE", ShellLayout::TITLE_SIZE);
    // The two descriptions hold their keys until the panel is ready.
    ShellLayout::label(*column, "DescriptionLabel", "ENDGAME_UNLOCKED_DESCRIPTION")->set_autowrap(true);
    ShellLayout::label(*column, "DescriptionLabelSuggestSpeedrun", "ENDGAME_UNLOCKED_SUGGEST_SPEEDRUN")->set_autowrap(true);
    ShellLayout::keyed_label(*column, "PlaytestLabel", "ENDGAME_UNLOCKED_PLAYTEST")->set_autowrap(true);
    ShellLayout::keyed_button(*column, "CloseButton", "CLOSE")->pressed.connect([this] { on_close_pressed(); }, this);
}

void EndgameUnlockedPanel::_ready() {
    build_scene();
    Services& s = services();
    for (const char* name : {"DescriptionLabel", "DescriptionLabelSuggestSpeedrun"}) {
        auto* label = static_cast<engine::Label*>(find_child(name));
        // The label's text is still its translation key here. Running this twice would look up the
        // already formatted text as if it were a key.
        label->set_text(StringUtils::format_bbcode(engine::tr(label->get_text())));
    }
    const Build& build = s.build();
    const Steamworks* steam = s.find<Steamworks>();
    const bool speedrun_on = s.settings().user_prefs->speedrun_mode;
    // A missing Steamworks service counts like an unavailable one and hides the suggestion. It is
    // also hidden once speedrun mode is on, as there is nothing left to suggest.
    static_cast<engine::Control*>(find_child("DescriptionLabelSuggestSpeedrun"))
        ->set_visible(steam && steam->is_available && !speedrun_on && !build.is_mobile);
    static_cast<engine::Control*>(find_child("PlaytestLabel"))->set_visible(build.is_playtest);
}

void EndgameUnlockedPanel::on_close_pressed() {
    if (auto* modal = services().find<ModalService>()) modal->close();
}

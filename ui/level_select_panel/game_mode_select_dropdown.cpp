/*
 * Offers the four modes as a list and reports the player's choice through game_mode_selected. The
 * constructor fills items_ and the option button in the same order, and position_of() translates a
 * mode into that shared index for the other methods. Choices come in through pick(), while
 * set_selected_game_mode() lets the owner show a mode without emitting game_mode_selected itself.
 */
#include "ui/level_select_panel/game_mode_select_dropdown.h"

#include "engine/text/translation.h"
#include "engine/widgets/popup_menu.h"
#include "levels/campaign_progress.h"
#include "ui/dialog_widgets.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(GameModeSelectDropdown)

GameModeSelectDropdown::GameModeSelectDropdown(const CampaignProgress& progress, bool portrait)
    : engine::BoxContainer(true),
      items_{{{Mode::NORMAL, "MODE_NORMAL", "MODE_NORMAL_DESCRIPTION", true},
              {Mode::ENDLESS, "MODE_ENDLESS", "MODE_ENDLESS_DESCRIPTION", progress.has_unlocked_endless_mode()},
              {Mode::HARD, "MODE_HARD", "MODE_HARD_DESCRIPTION", progress.has_unlocked_hard_mode()},
              {Mode::TOKEN_LIMIT, "MODE_TOKEN_LIMIT", "MODE_TOKEN_LIMIT_DESCRIPTION",
               progress.has_unlocked_token_limit_mode()}}} {
    set_name("GameModeSelectDropdown");
    add_theme_constant_override("separation", 10);
    set_mouse_filter(MouseFilter::IGNORE);
    title_label_ = DialogWidgets::label(this, "TitleLabel", engine::tr("GAME_MODE"), portrait ? 56 : 32,
                                        ProjectColors::SUBTLE_FOREGROUND);
    option_button_ = DialogWidgets::named<engine::OptionButton>(this, "GameModeOptionButton");
    option_button_->add_theme_font_size_override("font_size", portrait ? 56 : 42);
    option_button_->set_custom_minimum_size({0, portrait ? 96.0f : 70.0f});
    for (const Item& item : items_) {
        option_button_->add_item(item.unlocked ? engine::tr(item.text_key) : engine::tr("LOCKED"),
                                 static_cast<int>(item.mode));
        // The item just added is the last one, so its index is the count less one.
        option_button_->set_item_disabled(option_button_->get_item_count() - 1, !item.unlocked);
    }
    option_button_->item_selected.connect([this](int index) { pick(index); }, this);
    info_label_ = DialogWidgets::label(this, "GameModeInfoLabel", "", portrait ? 46 : 28, ProjectColors::SUBTLE_FOREGROUND);
    info_label_->set_autowrap(true);
    option_button_->select(0);
    set_description(engine::tr(items_[0].description_key));
}

// These numbers must match the order of items_ in the constructor, because they index both that
// array and the button's list. TOKEN_LIMIT, for instance, is 3 in both.
int GameModeSelectDropdown::position_of(Mode mode) {
    switch (mode) {
        case Mode::NORMAL: return 0;
        case Mode::ENDLESS: return 1;
        case Mode::HARD: return 2;
        case Mode::TOKEN_LIMIT: return 3;
        // Has no item of its own: it is reached through the tick box on the endless panel.
        case Mode::UNRESTRICTED_ENDLESS: break;
    }
    return -1;
}

void GameModeSelectDropdown::set_selected_game_mode(Mode mode) {
    const int at = position_of(mode);
    if (at < 0) return;
    option_button_->select(at);
    set_description(engine::tr(items_[size_t(at)].description_key));
}

// Changes the disabled state alone. The text was fixed in the constructor, so an item that reads
// "LOCKED" keeps that text even when it is enabled here.
void GameModeSelectDropdown::set_mode_disabled(Mode mode, bool disabled) {
    const int at = position_of(mode);
    if (at < 0) return;
    option_button_->set_item_disabled(at, disabled);
}

bool GameModeSelectDropdown::is_mode_disabled(Mode mode) const {
    const int at = position_of(mode);
    engine::PopupMenu* list = option_button_->get_popup();
    // A mode without an item, or a button without a popup, counts as disabled.
    return at < 0 || !list || list->is_item_disabled(at);
}

std::string GameModeSelectDropdown::item_text(Mode mode) const {
    const int at = position_of(mode);
    return at < 0 ? "" : option_button_->get_item_text(at);
}

void GameModeSelectDropdown::set_description(const std::string& text) { info_label_->set_text(text); }

void GameModeSelectDropdown::pick(int index) {
    // Guards the array access below against an index such as -1 or 4.
    if (index < 0 || index >= int(items_.size())) return;
    const Item& item = items_[size_t(index)];
    // When the call comes from the list, the item is already selected; this serves direct calls to
    // pick().
    if (option_button_->get_selected() != index) option_button_->select(index);
    option_button_->release_focus();
    set_description(engine::tr(item.description_key));
    // Emitted last, so listeners find the selection and the description already up to date.
    game_mode_selected.emit(item.mode);
}

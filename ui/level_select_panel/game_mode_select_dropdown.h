#pragma once
// GameModeSelectDropdown: the level select dialog's choice of mode: NORMAL,
// ENDLESS, HARD and TOKEN_LIMIT, with the chosen mode's description below.
// A mode not yet unlocked reads "LOCKED" and starts disabled; the unlocks
// are read once, when the dropdown is made.

#include <array>
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/option_button.h"
#include "levels/level_ids.h"

class CampaignProgress;

class GameModeSelectDropdown : public engine::BoxContainer {
    ENGINE_CLASS(GameModeSelectDropdown, engine::BoxContainer)

public:
    struct Item {
        Mode mode;
        const char* text_key;
        const char* description_key;
        bool unlocked = false;
    };

    explicit GameModeSelectDropdown(const CampaignProgress& progress, bool portrait = false);

    /// Selects the mode's item and shows its description; a mode without an item is ignored.
    void set_selected_game_mode(Mode mode);
    void set_mode_disabled(Mode mode, bool disabled);
    void set_description(const std::string& text);

    /// The item's place for a mode; -1 for UNRESTRICTED_ENDLESS.
    static int position_of(Mode mode);
    bool is_mode_disabled(Mode mode) const;
    std::string item_text(Mode mode) const;
    const std::array<Item, 4>& items() const { return items_; }
    engine::OptionButton* get_option_button() const { return option_button_.get(); }
    engine::Label* get_info_label() const { return info_label_.get(); }

    /// The player picks an item (as the list does).
    void pick(int index);

    engine::Signal<Mode> game_mode_selected;

private:
    std::array<Item, 4> items_;
    engine::Handle<engine::Label> title_label_;
    engine::Handle<engine::OptionButton> option_button_;
    engine::Handle<engine::Label> info_label_;
};

#pragma once
// TokenList: the token panel of the upgrade tree screen. For each kind it
// shows the unspent (or spent) count beside the lifetime total, with a legend
// of where each kind is earned; a click switches unspent and spent, and the
// choice lives in the preferences. It holds the hold-to-respec button and,
// once BUILD_PRESETS_UNLOCK is claimed, the five build preset slots; touch
// builds add copy and paste of presets (a copy also puts the build's text on
// the clipboard, so it can be kept or shared).

#include <array>
#include <vector>

#include "effects/spring.h"
#include "engine/widgets/panel_container.h"
#include "utilities/tokens.h"
#include "utilities/user_preferences.h"

namespace engine {
class Button;
class Control;
class GridContainer;
class InputEvent;
class Label;
class RichTextLabel;
}
class HoldButton;
class TokenListItem;
class TokenTooltipItem;

class TokenList : public engine::PanelContainer {
    ENGINE_CLASS(TokenList, engine::PanelContainer)

public:
    static constexpr int PRESET_COUNT = 5;
    /// The kinds with a row, in order.
    static constexpr std::array<Tokens::Types, 6> ROW_KINDS = {
        Tokens::Types::BASIC, Tokens::Types::ADVANCED, Tokens::Types::STAR,
        Tokens::Types::TIME,  Tokens::Types::CHALLENGE, Tokens::Types::ARTIFACT,
    };

    TokenList();

    TokenPanelState token_panel_state = TokenPanelState::UNSPENT;
    bool build_presets_setup = false;
    int copied_preset_index = -1;

    void set_token_panel_state(TokenPanelState state);
    void toggle_token_panel_state();
    void update_tokens();
    void setup_build_presets();
    void refresh_preset_buttons();
    /// What a press on preset slot `index` does (any input event reaches it; only a
    /// left press acts). `shift` is the Shift key held with it.
    void on_preset_event(int index, const engine::InputEvent& event);
    void copy_preset();
    void paste_preset();

    // --- parts (tests read these) -------------------------------------------------------
    HoldButton* respec_button() const;
    engine::Control* preset_section() const { return preset_section_.get(); }
    engine::Button* preset_button(int index) const;
    engine::Button* copy_button() const { return copy_.get(); }
    engine::Button* paste_button() const { return paste_.get(); }
    TokenListItem* row(Tokens::Types kind) const;
    std::string state_title() const;

protected:
    void _ready() override;
    void _gui_input(const engine::InputEvent& event) override;

private:
    void build();
    void refresh_texts();
    void play(int sound, double volume_db) const;

    engine::Handle<engine::Label> state_title_;
    engine::Handle<engine::Label> total_title_;
    engine::Handle<engine::GridContainer> grid_;
    std::vector<engine::Handle<TokenListItem>> rows_;
    std::vector<engine::Handle<TokenTooltipItem>> legend_rows_;
    engine::Handle<engine::Label> legend_title_;
    engine::Handle<engine::Control> legend_;
    engine::Handle<HoldButton> respec_;
    engine::Handle<engine::Control> preset_section_;
    engine::Handle<engine::RichTextLabel> preset_tooltip_;
    std::vector<engine::Handle<engine::Button>> preset_buttons_;
    engine::Handle<engine::Control> copy_paste_;
    engine::Handle<engine::Button> copy_;
    engine::Handle<engine::Button> paste_;
    engine::Handle<Spring> press_spring_;
    bool is_portrait_ = false;
};

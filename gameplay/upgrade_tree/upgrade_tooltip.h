#pragma once
// UpgradeTooltip: the panel an upgrade tile shows when hovered (tapped on
// mobile): title, rank, description, the next level's cost or the milestone's
// claim text, a level bar coloured by token kind and affordability, and the
// action hints (Shift switches them to "all") or, on mobile, a buy and a
// refund button. Only the tooltip that opened last stays open. A closed
// tooltip does no work on wallet changes: it refreshes once before it opens,
// and only when a wallet changed since it last looked.

#include <cstdint>
#include <string>

#include "effects/spring.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/widgets/panel_container.h"
#include "gameplay/upgrade_tree/mobile_upgrade_button.h"

namespace engine {
class Label;
class RichTextLabel;
class ProgressBar;
class Control;
}
class TokenIcon;
class UpgradeNode;

class UpgradeTooltip : public engine::PanelContainer {
    ENGINE_CLASS(UpgradeTooltip, engine::PanelContainer)

public:
    static constexpr float DESKTOP_WIDTH = 560.0f;
    static constexpr float MOBILE_WIDTH = 900.0f;

    /// Every upgrade tooltip announces here when it opens.
    struct StaticSignals {
        engine::Signal<UpgradeTooltip*> appeared;
    };
    static StaticSignals& static_signals();

    /// The bar's styles of a token kind, shared by every tooltip of that kind.
    struct StylePair {
        engine::Color fill;
        engine::Color background;
    };
    struct KindStyles {
        StylePair afford, unavailable, maxed;
    };
    static KindStyles styles_for(int token_kind);

    UpgradeTooltip();

    engine::Handle<UpgradeNode> upgrade_node;
    std::int64_t last_token_nonce = 0;
    bool is_shift_pressed = false;

    /// Refreshes every text, style and button from the upgrade's state.
    void update(bool skip_animation = false);
    void update_action_labels();

    // --- what it shows (tests read these) ------------------------------------------
    std::string title_text() const;
    std::string rank_text() const;
    std::string cost_text() const;
    std::string milestone_text() const;
    std::string upgrade_hint() const;
    std::string refund_hint() const;
    bool is_shift_hint_shown() const;
    float upgrade_hint_alpha() const;
    float refund_hint_alpha() const;
    bool is_refund_shown() const;
    bool is_rank_shown() const;
    double bar_target() const { return bar_target_; }
    StylePair bar_style() const { return bar_style_; }
    MobileUpgradeButton* buy_button() const { return buy_button_.get(); }
    MobileUpgradeButton* refund_button() const { return refund_button_.get(); }

protected:
    void _ready() override;
    void _input(const engine::InputEvent& event) override;

private:
    void build();
    void on_appeared();
    void on_disappeared();
    void on_before_appeared();
    void on_level_changed();

    engine::Handle<engine::Label> title_;
    engine::Handle<engine::Label> rank_;
    engine::Handle<engine::RichTextLabel> description_;
    engine::Handle<engine::RichTextLabel> cost_;
    engine::Handle<engine::Control> token_icon_container_;
    engine::Handle<TokenIcon> token_icon_;
    engine::Handle<engine::RichTextLabel> milestone_cost_;
    engine::Handle<engine::Label> milestone_label_;
    engine::Handle<engine::Control> regular_unlock_;
    engine::Handle<engine::Control> milestone_unlock_;
    engine::Handle<engine::ProgressBar> bar_;
    engine::Handle<engine::Control> action_margin_;
    engine::Handle<engine::Label> upgrade_hint_;
    engine::Handle<engine::Label> refund_hint_;
    engine::Handle<engine::Label> shift_hint_;
    engine::Handle<engine::Control> refund_box_;
    engine::Handle<engine::Control> mobile_buttons_;
    engine::Handle<MobileUpgradeButton> buy_button_;
    engine::Handle<MobileUpgradeButton> refund_button_;
    engine::Handle<engine::Label> demo_notice_;
    engine::Handle<Spring> bar_spring_;
    engine::Handle<Spring> rank_spring_;
    double bar_target_ = 0.0;
    StylePair bar_style_;
    engine::ScopedConnection level_connection_;
    bool listening_ = false;
    bool is_mobile_ = false;
};

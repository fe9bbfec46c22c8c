#pragma once
// GoalPanel: one goal of a mode panel: a title, a description with the
// game's markup, the token kinds it rewards, and a status that tints it:
// LOCKED (dimmed, a locked notice instead of its content), COMPLETED (green,
// with a check mark and no reward icons) or INVALID (tinted towards red).

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/rich_text_label.h"
#include "utilities/tokens.h"

class GoalPanel : public engine::PanelContainer {
    ENGINE_CLASS(GoalPanel, engine::PanelContainer)

public:
    enum class StatusType { NORMAL, LOCKED, COMPLETED, INVALID };

    GoalPanel();

    std::string title;
    /// A translation key or text already translated.
    std::string description;
    std::vector<Tokens::Types> reward_tokens;
    StatusType status = StatusType::NORMAL;
    /// An element moved into the content area when the goal is ready.
    engine::Handle<engine::Control> child_scene;

    void set_title(std::string text);
    void set_description(std::string text);
    void set_status(StatusType new_status);
    void set_reward_tokens(std::vector<Tokens::Types> kinds);
    /// Redraws from the fields.
    void update();

    /// The panel's tint for its status.
    engine::Color panel_color() const;
    /// The reward icons shown now, in order.
    std::vector<Tokens::Types> shown_reward_icons() const;
    engine::Label* get_title_label() const { return title_label_.get(); }
    engine::RichTextLabel* get_description_label() const { return description_label_.get(); }
    engine::Control* get_completed_icon_container() const { return completed_icon_.get(); }
    engine::Control* get_content_container() const { return content_.get(); }
    engine::Control* get_locked_container() const { return locked_.get(); }
    engine::Control* get_token_icon_container() const { return token_icons_.get(); }

    /// Layout hooks of the portrait arrangement.
    void set_text_size(int size);

protected:
    void _ready() override;

private:
    engine::Handle<engine::Label> title_label_;
    engine::Handle<engine::RichTextLabel> description_label_;
    engine::Handle<engine::BoxContainer> token_icons_;
    engine::Handle<engine::Control> completed_icon_;
    engine::Handle<engine::BoxContainer> content_;
    engine::Handle<engine::BoxContainer> locked_;
    std::string description_text_;
};

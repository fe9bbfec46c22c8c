#pragma once
// LevelChallengePanel: the heads-up panel of the run's level challenge: one
// line of its state and progress, tinted by outcome, with a springy bump at
// each change and a hover tooltip that describes the challenge. It only
// listens to the challenge and reads it.

#include <string>

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/task.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"
#include "engine/widgets/rich_text_label.h"
#include "gameplay/challenges/level_challenge.h"
#include "ui/panel_bump.h"
#include "ui/tooltip.h"

namespace engine {
class Label;
class RichTextLabel;
}
class HudIcon;
class Tooltip;

class LevelChallengePanel : public engine::PanelContainer {
    ENGINE_CLASS(LevelChallengePanel, engine::PanelContainer)

public:
    static constexpr double STATE_BUMP = 0.05;
    static constexpr double PROGRESS_BUMP = 0.01;

    LevelChallengePanel();

    /// The tooltip's title key.
    std::string thumbnail_title = "LEVEL_CHALLENGE";

    /// Keeps the challenge, fills the tooltip and listens to it.
    void setup(LevelChallenge& challenge);
    /// The tooltip opens downward, aligned with the panel's start.
    void set_portrait_styles();
    /// Shows a state of the challenge.
    void update(LevelChallenge::State state);
    void _on_level_challenge_state_changed(LevelChallenge::State state);
    void _on_level_challenge_progress_updated();

    engine::Label* get_label() const { return label_.get(); }
    engine::RichTextLabel* get_tooltip_label() const { return tooltip_label_.get(); }
    Tooltip* get_tooltip() const { return tooltip_.get(); }
    /// The colour the text eases to.
    engine::Color get_target_color() const;
    double get_panel_opacity() const { return get_modulate().a; }

protected:
    void _enter_tree() override;
    void _ready() override;

private:
    void bump(double amount);
    engine::Task<> center_pivot_next_step();

    engine::Handle<LevelChallenge> level_challenge_;
    engine::ScopedConnection state_connection_;
    engine::ScopedConnection progress_connection_;
    engine::Handle<engine::Label> label_;
    engine::Handle<HudIcon> icon_;
    engine::Handle<Tooltip> tooltip_;
    engine::Handle<engine::Label> tooltip_title_;
    engine::Handle<engine::RichTextLabel> tooltip_label_;
    PanelBump bump_;
};

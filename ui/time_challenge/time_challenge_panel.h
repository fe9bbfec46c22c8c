#pragma once
// TimeChallengePanel: the heads-up panel of the run's time challenge: its
// clock against the limit ("12 / 35s"), counting while the clock runs (also
// under a pause), frozen once it stops, tinted green or red by the outcome
// with a springy bump.

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/task.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel_container.h"
#include "gameplay/challenges/time_challenge.h"
#include "ui/panel_bump.h"

class TimeChallengePanel : public engine::PanelContainer {
    ENGINE_CLASS(TimeChallengePanel, engine::PanelContainer)

public:
    using TimeState = TimeChallenge::TimeChallengeTimeState;
    using CompletionState = TimeChallenge::TimeChallengeCompletionState;
    static constexpr double BUMP = 0.05;

    TimeChallengePanel();

    /// Keeps the time challenge, shows its first clock text and listens to it.
    void setup(TimeChallenge& challenge);
    void _on_time_challenge_time_state_changed(TimeState state);
    void time_challenge_completion_state_changed(CompletionState state);
    void fail();
    void complete(bool animate = true);

    engine::Label* get_label() const { return label_.get(); }
    engine::Color get_target_color() const;
    bool is_refreshing() const { return refreshing_; }

protected:
    void _enter_tree() override;
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void bump();
    engine::Task<> center_pivot_next_step();

    engine::Handle<TimeChallenge> time_challenge_;
    engine::ScopedConnection time_connection_;
    engine::ScopedConnection completion_connection_;
    engine::Handle<engine::Label> label_;
    PanelBump bump_;
    bool refreshing_ = false;
};

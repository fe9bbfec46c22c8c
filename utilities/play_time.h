#pragma once
// PlayTime: how long the current save has been played. The clock runs only
// on the level and upgrade tree routes, and not while the in-game menu, the
// settings or the level end dialog is open; pausing the game by other means
// does not stop it. It counts game time, physics step by physics step, also
// while the game is paused. The route is looked at afresh only when a
// navigation starts to uncover, so the covered time of a navigation counts
// as the route being left.

#include <cstdint>

#include "engine/scene/node.h"
#include "utilities/play_time_service.h"

class Services;

class PlayTime : public engine::Node, public PlayTimeService {
    ENGINE_CLASS(PlayTime, engine::Node)

public:
    explicit PlayTime(Services& services);

    /// Follows the router's navigations and the dialogs; starts the clock's steps.
    void ready_step();

    double time() const override { return time_; }
    bool is_valid() const override { return is_valid_; }
    /// Sets the clock to whole seconds (0 when a slot is chosen, the file's time on a load).
    void load_time(std::int64_t seconds) { time_ = double(seconds); }
    void invalidate_time() { is_valid_ = false; }
    void uninvalidate_time() { is_valid_ = true; }

    bool paused_due_to_route() const { return paused_due_to_route_; }
    bool paused_due_to_modal() const { return paused_due_to_modal_; }
    /// Sets both pause flags from the active route and the open dialog.
    void update_paused();

protected:
    void _physics_process(double delta) override;

private:
    Services& services_;
    double time_ = 0.0;
    bool is_valid_ = true;
    bool paused_due_to_route_ = true;
    bool paused_due_to_modal_ = false;
};

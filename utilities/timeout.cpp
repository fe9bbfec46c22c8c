#include "utilities/timeout.h"

#include "engine/scene/scene_tree.h"
#include "utilities/services.h"

ENGINE_REGISTER_CLASS(Timeout)
ENGINE_REGISTER_CLASS(Timeout::CallbackTimer)

Timeout::CallbackTimer::CallbackTimer(double wait_time, std::function<void()> on_timeout)
    : Node("CallbackTimer"), wait_time_(wait_time), on_timeout_(std::move(on_timeout)) {}

void Timeout::CallbackTimer::start() {
    time_left_ = wait_time_;
    running_ = true;
    set_process(true);
}

void Timeout::CallbackTimer::stop() {
    running_ = false;
    set_process(false);
}

void Timeout::CallbackTimer::_process(double delta) {
    if (!running_) return;
    time_left_ -= delta;
    if (time_left_ > 1e-9) return;
    stop();
    // The callback may free the owner, and this timer with it; nothing after.
    if (on_timeout_) on_timeout_();
}

Timeout::Timeout(Services& services) : Node("Timeout"), services_(services) { set_physics_process(true); }

void Timeout::_physics_process(double delta) {
    // Runs only while the game is not paused; every step is 1/60 s of game
    // time, and the game speed changes how many steps run.
    time_elapsed += delta;
}

engine::Signal<>& Timeout::seconds(double s, bool process_always, bool process_in_physics) {
    return services_.tree().create_timer(s, process_always, process_in_physics).timeout;
}

engine::Signal<>& Timeout::next_process_frame() { return services_.tree().process_frame; }

engine::Signal<>& Timeout::next_physics_frame() { return services_.tree().physics_frame; }

Timeout::CallbackTimer* Timeout::make_timer(engine::Node* owner, double delay, std::function<void()> on_timeout) {
    engine::Node* parent = owner ? owner : this;
    return parent->make_child<CallbackTimer>(delay, std::move(on_timeout));
}

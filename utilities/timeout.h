#pragma once
// Timeout: waits and pacing. Waits for seconds of game time (stopping in
// pause unless asked otherwise, always following the game speed), for the
// next frame or physics step, the game clock, and debounced and throttled
// callbacks whose one-shot timer is a child of an owner node (so it pauses
// and is freed with that owner).
//
//     co_await timeout.seconds(0.25);              // game time, pausable
//     co_await timeout.seconds(0.1, true);         // menus: runs while paused
//     auto save_soon = timeout.debounce<>([this] { save(); }, 1.0, this);

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

class Services;

class Timeout : public engine::Node {
    ENGINE_CLASS(Timeout, engine::Node)

public:
    /// A one-shot timer node: counts down on frames (scaled time) while it
    /// can process, then calls its callback once.
    class CallbackTimer : public engine::Node {
        ENGINE_CLASS(CallbackTimer, engine::Node)

    public:
        CallbackTimer(double wait_time, std::function<void()> on_timeout);
        /// (Re)starts from the full wait time.
        void start();
        void stop();
        bool is_stopped() const { return !running_; }
        double get_time_left() const { return time_left_; }

    protected:
        void _process(double delta) override;

    private:
        double wait_time_;
        double time_left_ = 0.0;
        bool running_ = false;
        std::function<void()> on_timeout_;
    };

    explicit Timeout(Services& services);

    /// The game clock in milliseconds (not rounded): stops in pause, follows the game speed.
    double get_game_ticks_msec() const { return time_elapsed * 1000.0; }
    /// Seconds of game time since start.
    double time_elapsed = 0.0;

    /// A one-shot signal that fires after `s` seconds (scaled by the game speed).
    /// Await it or connect to it. Unless `process_always`, it stops while paused.
    engine::Signal<>& seconds(double s, bool process_always = false, bool process_in_physics = false);
    /// Fires at the start of the next frame (also while paused).
    engine::Signal<>& next_process_frame();
    /// Fires at the start of the next physics step (also while paused).
    engine::Signal<>& next_physics_frame();

    /// Trailing-edge debounce: a burst of calls gives one callback, `delay`
    /// after the last call, with the last call's arguments. The timer is a
    /// child of `owner` (this service when null); once it is gone, calls are ignored.
    template <class... Args>
    std::function<void(Args...)> debounce(std::type_identity_t<std::function<void(Args...)>> callback, double delay,
                                          engine::Node* owner = nullptr) {
        auto state = std::make_shared<Latest<Args...>>();
        state->callback = std::move(callback);
        engine::Handle<CallbackTimer> timer(make_timer(owner, delay, [state] {
            if (state->latest) std::apply(state->callback, *state->latest);
        }));
        return [state, timer](Args... args) {
            state->latest.emplace(std::move(args)...);
            if (CallbackTimer* t = timer.get()) t->start();
        };
    }

    /// Trailing-edge throttle: a call opens a window of `delay` unless one is
    /// open; at its end the callback runs once with the newest arguments.
    /// Never calls back at the moment of a call.
    template <class... Args>
    std::function<void(Args...)> throttle(std::type_identity_t<std::function<void(Args...)>> callback, double delay,
                                          engine::Node* owner = nullptr) {
        auto state = std::make_shared<Latest<Args...>>();
        state->callback = std::move(callback);
        engine::Handle<CallbackTimer> timer(make_timer(owner, delay, [state] {
            if (!state->pending || !state->latest) return;
            state->pending = false;
            std::apply(state->callback, *state->latest);
        }));
        return [state, timer](Args... args) {
            CallbackTimer* t = timer.get();
            if (!t) return;
            state->latest.emplace(std::move(args)...);
            state->pending = true;
            if (t->is_stopped()) t->start();
        };
    }

    /// Connects `sig` to a debounce of `callback`; the connection goes once
    /// the owner leaves the tree (and is not made again if it comes back).
    template <class... Args>
    std::function<void(const Args&...)> debounced_signal_callback(
        engine::Signal<Args...>& sig, std::type_identity_t<std::function<void(const Args&...)>> callback,
        double delay, engine::Node* owner = nullptr) {
        auto fn = debounce<Args...>([callback](Args... a) { callback(a...); }, delay, owner);
        std::function<void(const Args&...)> slot = [fn](const Args&... a) { fn(a...); };
        connect_until_exit(sig, slot, owner ? owner : this);
        return slot;
    }

    /// The same with a throttle.
    template <class... Args>
    std::function<void(const Args&...)> throttled_signal_callback(
        engine::Signal<Args...>& sig, std::type_identity_t<std::function<void(const Args&...)>> callback,
        double delay, engine::Node* owner = nullptr) {
        auto fn = throttle<Args...>([callback](Args... a) { callback(a...); }, delay, owner);
        std::function<void(const Args&...)> slot = [fn](const Args&... a) { fn(a...); };
        connect_until_exit(sig, slot, owner ? owner : this);
        return slot;
    }

protected:
    void _physics_process(double delta) override;

private:
    template <class... Args>
    struct Latest {
        std::function<void(Args...)> callback;
        std::optional<std::tuple<std::decay_t<Args>...>> latest;
        bool pending = false;
    };

    CallbackTimer* make_timer(engine::Node* owner, double delay, std::function<void()> on_timeout);

    template <class... Args>
    void connect_until_exit(engine::Signal<Args...>& sig, std::function<void(const Args&...)> slot,
                            engine::Node* owner) {
        // The signal may be freed before the owner leaves, so leaving only
        // switches the slot off; the slot itself goes with the owner.
        auto active = std::make_shared<bool>(true);
        sig.connect(
            [active, slot = std::move(slot)](const Args&... a) {
                if (*active) slot(a...);
            },
            owner);
        owner->tree_exiting.connect([active] { *active = false; }, owner, engine::CONNECT_ONE_SHOT);
    }

    Services& services_;
};

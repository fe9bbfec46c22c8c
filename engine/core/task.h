#pragma once
// Task<T>: a coroutine that runs at once until its first wait, like a
// function that can pause. Each task may be bound to an owner object (the
// first parameter of a member coroutine, or an explicit TaskOwner): when
// the owner is freed, the task's frame is destroyed and never resumed.
//
//     Task<> Enemy::die() {               // owned by this Enemy
//         co_await wait_seconds(0.1);     // game time, stops in pause
//         co_await died;                  // a Signal<>
//         drop_gems();
//     }
//
// Every resumption goes through the task registry, so a wait that ends
// after its task was destroyed is simply dropped.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/signal.h"

namespace engine {

using TaskId = uint64_t;

namespace detail {
/// Slot table of live coroutine frames; ids are generational like object ids.
class TaskRegistry {
public:
    static TaskId add(std::coroutine_handle<> handle);
    static void remove(TaskId id);
    static bool alive(TaskId id);
    /// Resumes the task if it still lives; returns whether it did.
    static bool resume(TaskId id);
    /// Destroys the task's frame if it still lives.
    static void destroy(TaskId id);
    static size_t live_count();
    /// Destroys every live frame (end of a test or of the program).
    static void destroy_all();
};
} // namespace detail

/// Pass as the first parameter of a free coroutine to bind it to `object`.
struct TaskOwner {
    const Object* object;
};

namespace detail {

struct PromiseBase {
    TaskId task_id = 0;
    ObjectId owner = INVALID_OBJECT_ID;

    template <class First, class... Rest>
    void bind_from_args(First& first, Rest&...) {
        using F = std::remove_cvref_t<First>;
        if constexpr (std::is_base_of_v<Object, F>) {
            owner = first.get_instance_id();
        } else if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Object, std::remove_pointer_t<F>>) {
            if (first) owner = first->get_instance_id();
        } else if constexpr (std::is_same_v<F, TaskOwner>) {
            if (first.object) owner = first.object->get_instance_id();
        }
    }
    void bind_from_args() {}

    void register_frame(std::coroutine_handle<> h) {
        task_id = TaskRegistry::add(h);
        if (owner != INVALID_OBJECT_ID) {
            if (Object* o = object_from_id(owner)) o->adopt_task(task_id);
            else owner = INVALID_OBJECT_ID;
        }
    }
    ~PromiseBase() {
        TaskRegistry::remove(task_id);
        if (Object* o = object_from_id(owner)) o->forget_task(task_id);
    }
    void unhandled_exception() { std::terminate(); }
};

template <class T>
struct TaskState {
    bool done = false;
    std::optional<T> result;
    TaskId waiter = 0;
    std::coroutine_handle<> waiter_handle;
};
template <>
struct TaskState<void> {
    bool done = false;
    TaskId waiter = 0;
    std::coroutine_handle<> waiter_handle;
};

template <class State>
struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        // Everything needed after destroy() is copied out of the frame first.
        std::shared_ptr<State> state = h.promise().state;
        state->done = true;
        TaskId waiter = state->waiter;
        std::coroutine_handle<> next = std::noop_coroutine();
        if (waiter && TaskRegistry::alive(waiter)) next = state->waiter_handle;
        h.destroy();
        return next;
    }
    void await_resume() noexcept {}
};

} // namespace detail

namespace detail {

/// What every task promise shares: owner binding, eager start, self-destroying end.
template <class State>
struct PromiseCommon : PromiseBase {
    std::shared_ptr<State> state = std::make_shared<State>();

    template <class... A>
    explicit PromiseCommon(A&... args) {
        bind_from_args(args...);
    }
    PromiseCommon() = default;

    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter<State> final_suspend() noexcept { return {}; }
};

/// What every task handle shares: completion and being awaited.
template <class State>
class TaskHandleBase {
public:
    bool is_done() const { return state_ && state_->done; }
    bool await_ready() const { return !state_ || state_->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        state_->waiter = h.promise().task_id;
        state_->waiter_handle = h;
    }

protected:
    TaskHandleBase() = default;
    explicit TaskHandleBase(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

} // namespace detail

template <class T = void>
class [[nodiscard("a dropped task still runs; keep it only to await it")]] Task
    : public detail::TaskHandleBase<detail::TaskState<T>> {
    using Base = detail::TaskHandleBase<detail::TaskState<T>>;

public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::PromiseCommon<State> {
        using detail::PromiseCommon<State>::PromiseCommon;
        Task get_return_object() {
            this->register_frame(std::coroutine_handle<promise_type>::from_promise(*this));
            return Task(this->state);
        }
        template <class V>
        void return_value(V&& v) {
            this->state->result.emplace(std::forward<V>(v));
        }
    };

    Task() = default;
    /// The returned value; only meaningful once is_done().
    const T& result() const { return *this->state_->result; }
    T await_resume() { return this->state_ && this->state_->result ? *this->state_->result : T{}; }

private:
    explicit Task(std::shared_ptr<State> s) : Base(std::move(s)) {}
};

template <>
class [[nodiscard("a dropped task still runs; keep it only to await it")]] Task<void>
    : public detail::TaskHandleBase<detail::TaskState<void>> {
    using Base = detail::TaskHandleBase<detail::TaskState<void>>;

public:
    using State = detail::TaskState<void>;

    struct promise_type : detail::PromiseCommon<State> {
        using detail::PromiseCommon<State>::PromiseCommon;
        Task get_return_object() {
            this->register_frame(std::coroutine_handle<promise_type>::from_promise(*this));
            return Task(this->state);
        }
        void return_void() {}
    };

    Task() = default;
    void await_resume() {}

private:
    explicit Task(std::shared_ptr<State> s) : Base(std::move(s)) {}
};

/// Runs a task and forgets it; for call sites that never await the result.
template <class T>
void detach(Task<T>&&) {}

/// Awaiting a signal resumes on its next emission and yields its arguments
/// (nothing, the single argument, or a tuple). The wait is bound to the
/// task's owner: once the owner is freed the slot is gone and the task never
/// resumes. Destroying the frame disconnects the wait too. A signal destroyed
/// first never resumes the task: it stays suspended until its owner goes.
template <class... Args>
struct SignalAwaiter {
    Signal<Args...>& signal;
    std::optional<std::tuple<std::remove_cvref_t<Args>...>> values;
    ScopedConnection connection;

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        TaskId task = h.promise().task_id;
        const Object* owner = object_from_id(h.promise().owner);
        // The awaiter lives in the frame: the task id guards `this`.
        connection = signal.connect_scoped(
            [this, task](const Args&... args) {
                if (!detail::TaskRegistry::alive(task)) return;
                values.emplace(args...);
                detail::TaskRegistry::resume(task);
            },
            owner, CONNECT_ONE_SHOT);
    }
    auto await_resume() {
        if constexpr (sizeof...(Args) == 0) {
            return;
        } else if constexpr (sizeof...(Args) == 1) {
            return std::get<0>(std::move(*values));
        } else {
            return std::move(*values);
        }
    }
};

template <class... Args>
SignalAwaiter<Args...> operator co_await(Signal<Args...>& signal) {
    return SignalAwaiter<Args...>{signal, std::nullopt, {}};
}

} // namespace engine

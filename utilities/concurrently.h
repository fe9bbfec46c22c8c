#pragma once
// Concurrently: runs waiting functions side by side and waits for all of
// them. Each starts at once and runs until its first wait; nothing runs in
// parallel, the waits just interleave on the game thread.
//
//     auto runs = co_await Concurrently::fire_all({fade_in, slide_up});
//     // runs[i]->result holds what each returned

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"

class Concurrently {
public:
    using Function = std::function<engine::Task<engine::Variant>()>;

    /// Keeps `coroutine` and starts it; returns once it first waits (or ends).
    static std::shared_ptr<Concurrently> start(Function coroutine);
    /// Starts every function in order, then waits for each in order.
    static engine::Task<std::vector<std::shared_ptr<Concurrently>>> fire_all(std::vector<Function> funcs);

    /// Waits until the function has returned (at once if it has) and gives its result.
    engine::Task<engine::Variant> is_done();
    bool is_complete() const { return is_complete_; }

    Function coroutine;
    /// What the function returned; null until then.
    engine::Variant result;
    /// Emitted once, when the function has returned.
    engine::Signal<> done_signal;

private:
    static engine::Task<> run(std::shared_ptr<Concurrently> self);
    bool is_complete_ = false;
};

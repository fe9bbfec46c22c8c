#include "utilities/concurrently.h"

std::shared_ptr<Concurrently> Concurrently::start(Function coroutine) {
    auto c = std::make_shared<Concurrently>();
    c->coroutine = std::move(coroutine);
    engine::detach(run(c));
    return c;
}

engine::Task<> Concurrently::run(std::shared_ptr<Concurrently> self) {
    // The function object lives in `self`, so a capturing lambda stays valid
    // for as long as its coroutine runs.
    if (self->coroutine) self->result = co_await self->coroutine();
    self->is_complete_ = true;
    self->done_signal.emit();
}

engine::Task<engine::Variant> Concurrently::is_done() {
    if (!is_complete_) co_await done_signal;
    co_return result;
}

engine::Task<std::vector<std::shared_ptr<Concurrently>>> Concurrently::fire_all(std::vector<Function> funcs) {
    std::vector<std::shared_ptr<Concurrently>> runs;
    runs.reserve(funcs.size());
    for (auto& f : funcs) runs.push_back(start(std::move(f)));
    for (auto& c : runs) co_await c->is_done();
    co_return runs;
}

/*
 * Keeps the addresses of running coroutine frames in one table shared by the whole program, so
 * that resuming or destroying through a stale id does nothing.
 */
#include "engine/core/task.h"

#include "engine/core/slot_table.h"

namespace engine::detail {

namespace {
SlotTable<void*>& tasks() {
    static SlotTable<void*> t;
    return t;
}
std::coroutine_handle<> handle_of(TaskId id) { return std::coroutine_handle<>::from_address(tasks().get(id)); }
} // namespace

TaskId TaskRegistry::add(std::coroutine_handle<> handle) { return tasks().add(handle.address()); }

void TaskRegistry::remove(TaskId id) { tasks().remove(id); }

bool TaskRegistry::alive(TaskId id) { return tasks().get(id) != nullptr; }

bool TaskRegistry::resume(TaskId id) {
    if (!alive(id)) return false;
    handle_of(id).resume();
    return true;
}

void TaskRegistry::destroy(TaskId id) {
    // The promise's destructor unregisters the id.
    if (alive(id)) handle_of(id).destroy();
}

size_t TaskRegistry::live_count() { return tasks().live_count(); }

void TaskRegistry::destroy_all() {
    // The ids are copied out first because destroying a frame changes the table; destroy() checks
    // each again, as an earlier frame's cleanup may have ended it.
    for (TaskId id : tasks().live_ids()) destroy(id);
}

} // namespace engine::detail

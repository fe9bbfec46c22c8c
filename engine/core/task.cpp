#include "engine/core/task.h"

#include <vector>

namespace engine::detail {

namespace {
struct TaskSlot {
    std::coroutine_handle<> handle;
    uint32_t generation = 1;
};
std::vector<TaskSlot>& task_slots() {
    static std::vector<TaskSlot> s(1);
    return s;
}
std::vector<uint32_t>& task_free_list() {
    static std::vector<uint32_t> f;
    return f;
}
TaskSlot* lookup(TaskId id) {
    uint32_t index = static_cast<uint32_t>(id);
    uint32_t gen = static_cast<uint32_t>(id >> 32);
    auto& s = task_slots();
    if (index == 0 || index >= s.size()) return nullptr;
    TaskSlot& slot = s[index];
    return (slot.generation == gen && slot.handle) ? &slot : nullptr;
}
} // namespace

TaskId TaskRegistry::add(std::coroutine_handle<> handle) {
    auto& s = task_slots();
    auto& f = task_free_list();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].handle = handle;
    return (static_cast<TaskId>(s[index].generation) << 32) | index;
}

void TaskRegistry::remove(TaskId id) {
    TaskSlot* slot = lookup(id);
    if (!slot) return;
    slot->handle = {};
    if (++slot->generation != 0) task_free_list().push_back(static_cast<uint32_t>(id));
}

bool TaskRegistry::alive(TaskId id) { return lookup(id) != nullptr; }

bool TaskRegistry::resume(TaskId id) {
    TaskSlot* slot = lookup(id);
    if (!slot) return false;
    std::coroutine_handle<> h = slot->handle;
    h.resume();
    return true;
}

void TaskRegistry::destroy(TaskId id) {
    TaskSlot* slot = lookup(id);
    if (!slot) return;
    std::coroutine_handle<> h = slot->handle;
    h.destroy();  // the promise's destructor unregisters the id
}

size_t TaskRegistry::live_count() {
    size_t n = 0;
    for (const auto& s : task_slots())
        if (s.handle) ++n;
    return n;
}

void TaskRegistry::destroy_all() {
    auto& s = task_slots();
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i].handle) {
            TaskId id = (static_cast<TaskId>(s[i].generation) << 32) | i;
            destroy(id);
        }
    }
}

} // namespace engine::detail

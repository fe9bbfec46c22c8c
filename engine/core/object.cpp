#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/task.h"

namespace engine {

namespace detail {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty so id 0 is never valid
    return s;
}

std::vector<uint32_t>& ObjectRegistry::free_list() {
    static std::vector<uint32_t> f;
    return f;
}

ObjectId ObjectRegistry::add(Object* object) {
    auto& s = slots();
    auto& f = free_list();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return (static_cast<ObjectId>(s[index].generation) << 32) | index;
}

void ObjectRegistry::remove(ObjectId id) {
    auto& s = slots();
    uint32_t index = static_cast<uint32_t>(id);
    if (index == 0 || index >= s.size()) return;
    Slot& slot = s[index];
    slot.object = nullptr;
    // Retire a slot whose generation would wrap, so no id is ever reused.
    if (++slot.generation != 0) free_list().push_back(index);
}

size_t ObjectRegistry::live_count() {
    size_t n = 0;
    for (const auto& slot : slots())
        if (slot.object) ++n;
    return n;
}

} // namespace detail

const ClassInfo& Object::static_class_info() {
    static const ClassInfo info("Object", nullptr);
    return info;
}

Object::Object() : id_(detail::ObjectRegistry::add(this)) {}

Object::~Object() {
    // Unregister first: anything the task frames touch while unwinding sees
    // this object as gone.
    detail::ObjectRegistry::remove(id_);
    std::vector<uint64_t> tasks = std::move(owned_tasks_);
    for (uint64_t task : tasks) detail::TaskRegistry::destroy(task);
}

void Object::cancel_tasks() {
    while (!owned_tasks_.empty()) {
        uint64_t task = owned_tasks_.back();
        owned_tasks_.pop_back();
        detail::TaskRegistry::destroy(task);
    }
}

void Object::forget_task(uint64_t task_id) {
    auto it = std::find(owned_tasks_.begin(), owned_tasks_.end(), task_id);
    if (it != owned_tasks_.end()) {
        *it = owned_tasks_.back();
        owned_tasks_.pop_back();
    }
}

bool Object::set(std::string_view property, const Variant& value) {
    const PropertyInfo* p = class_info().find_property(property);
    if (!p || !p->set) {
        log_warning(std::string(class_info().name()) + " has no property '" + std::string(property) + "'; ignored");
        return false;
    }
    if (!p->set(*this, value)) {
        log_warning(std::string(class_info().name()) + "." + std::string(property) + ": a value of kind " +
                    Variant::type_name(value.type()) + " does not fit; ignored");
        return false;
    }
    return true;
}

Variant Object::get(std::string_view property) const {
    const PropertyInfo* p = class_info().find_property(property);
    return p && p->get ? p->get(*this) : Variant();
}

bool Object::has_property(std::string_view property) const { return class_info().find_property(property) != nullptr; }

void Object::set_properties(const VariantMap& values) {
    for (const auto& [name, value] : values) set(name, value);
}

} // namespace engine

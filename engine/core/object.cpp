#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/task.h"

namespace engine {

namespace detail {

SlotTable<Object*>& ObjectRegistry::table() {
    static SlotTable<Object*> t;
    return t;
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

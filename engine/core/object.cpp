#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scoped_connection.h"
#include "engine/core/task.h"

namespace engine {

namespace detail {

SlotTable<Object*>& ObjectRegistry::table() {
    // Never destroyed: class-wide signals are torn down after every
    // function-local static and still look their targets up.
    static auto* t = new SlotTable<Object*>();
    return *t;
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
    // Then unhook both ends of every connection, before any frame unwinds.
    std::vector<ConnectionRef> connections = std::move(connections_);
    for (const ConnectionRef& c : connections)
        if (SignalBase* s = SignalBase::from_id(c.signal)) s->target_freed(c.connection);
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

void Object::own_connection(ScopedConnection connection) {
    const SignalId signal = connection.signal_id();
    SignalBase* s = SignalBase::from_id(signal);
    if (!s || !s->has_connection(connection.connection().id)) return;  // nothing left to own
    const uint64_t id = connection.release().id;
    // Bound here, the signal tells this object when it dies; a slot already
    // aimed at another object is only noted, and such notes are pruned below.
    if (!s->bind_owner(id, *this)) track_connection(signal, id);
}

void Object::track_connection(SignalId signal, uint64_t connection) const {
    // Before the list grows, drop notes whose connection went away unseen.
    if (connections_.size() >= 16 && connections_.size() == connections_.capacity()) {
        std::erase_if(connections_, [](const ConnectionRef& c) {
            const SignalBase* s = SignalBase::from_id(c.signal);
            return !s || !s->has_connection(c.connection);
        });
    }
    connections_.push_back({signal, connection});
}

void Object::forget_connection(SignalId signal, uint64_t connection) const {
    for (size_t i = connections_.size(); i-- > 0;) {
        if (connections_[i].signal == signal && connections_[i].connection == connection) {
            connections_[i] = connections_.back();
            connections_.pop_back();
            return;
        }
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

#pragma once
// Object: the base of everything with identity. Every object gets an id that
// is never handed out again; Handle<T> turns that id back into the object
// while it lives and into null afterwards.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/object_id.h"
#include "engine/core/signal_base.h"
#include "engine/core/slot_table.h"

namespace engine {

class Object;
class ScopedConnection;

namespace detail {
/// The table behind object ids.
class ObjectRegistry {
public:
    static ObjectId add(Object* object) { return table().add(object); }
    static void remove(ObjectId id) { table().remove(id); }
    static Object* get(ObjectId id) { return table().get(id); }
    static size_t live_count() { return table().live_count(); }

private:
    static SlotTable<Object*>& table();
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId get_instance_id() const { return id_; }

    static const ClassInfo& static_class_info();
    virtual const ClassInfo& class_info() const { return static_class_info(); }
    /// True if this object's class is `name` or derives from it.
    bool is_class(std::string_view name) const { return class_info().is_a(name); }

    /// Sets a registered property by name. Unknown names and values of the
    /// wrong kind are ignored with a warning; returns whether it was set.
    bool set(std::string_view property, const Variant& value);
    /// Reads a registered property; null for an unknown name.
    Variant get(std::string_view property) const;
    /// True if the class (or a base) registers `property`.
    bool has_property(std::string_view property) const;
    /// Sets every pair in order (an option map or wave props).
    void set_properties(const VariantMap& values);

    /// Tasks whose frames this object owns; they are destroyed with it.
    void adopt_task(uint64_t task_id) { owned_tasks_.push_back(task_id); }
    void forget_task(uint64_t task_id);
    /// Destroys every task this object owns (they never resume). Called
    /// before an object is freed, while it is still whole.
    void cancel_tasks();

    /// Keeps `connection` until this object is freed, then disconnects it.
    /// A connection without a target is bound to this object, so the
    /// signal's death also clears it here.
    void own_connection(ScopedConnection connection);
    /// Connections this object is one end of (owned, or slots aimed at it).
    /// An owned one aimed at another object may be counted a while after that
    /// object went: such notes are pruned before the list grows.
    size_t connection_count() const { return connections_.size(); }

    // Bookkeeping for the slot lists: a slot bound to this object is noted
    // here so that freeing either end removes it from both.
    void track_connection(SignalId signal, uint64_t connection) const;
    void forget_connection(SignalId signal, uint64_t connection) const;

private:
    struct ConnectionRef {
        SignalId signal;
        uint64_t connection;
    };

    ObjectId id_;
    std::vector<uint64_t> owned_tasks_;
    mutable std::vector<ConnectionRef> connections_;
};

/// `object` as a T when its registered class is T or derives from it, else
/// null. Cheaper than dynamic_cast on hot paths; T must be registered with
/// ENGINE_CLASS (a subclass that isn't registered counts as its nearest
/// registered base).
template <class T>
T* object_cast(Object* object) {
    return object && object->class_info().inherits(T::static_class_info()) ? static_cast<T*>(object) : nullptr;
}

/// Looks up a live object by id.
inline Object* object_from_id(ObjectId id) { return detail::ObjectRegistry::get(id); }
inline bool is_instance_id_valid(ObjectId id) { return detail::ObjectRegistry::get(id) != nullptr; }

/// A weak reference by id. Reads null once the object is freed, in every build.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(const T* object) : id_(object ? object->get_instance_id() : INVALID_OBJECT_ID) {}
    explicit Handle(ObjectId id) : id_(id) {}

    /// The object, or null when it has been freed (or was never set).
    T* get() const { return static_cast<T*>(detail::ObjectRegistry::get(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool is_valid() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = INVALID_OBJECT_ID; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    /// Same object (by id), whether or not it still lives.
    bool refers_to(const Object* o) const { return o && o->get_instance_id() == id_; }

    template <class U>
    Handle<U> cast() const {
        return Handle<U>(dynamic_cast<U*>(get()) ? id_ : INVALID_OBJECT_ID);
    }

private:
    ObjectId id_ = INVALID_OBJECT_ID;
};

} // namespace engine

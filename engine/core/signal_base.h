#pragma once
// SignalBase: what every slot list (Signal, HookList) shares so that a
// connection can be found again from plain ids. A list takes an id in a
// generational table the first time a connection needs to reach it back
// (a scoped connection, or a slot bound to a target object); the id reads
// as gone once the list is destroyed and is never handed out again.

#include <cstddef>
#include <cstdint>

#include "engine/core/object_id.h"

namespace engine {

class Object;

enum ConnectFlags : unsigned {
    CONNECT_DEFAULT = 0,
    /// The slot disconnects itself before its first run.
    CONNECT_ONE_SHOT = 1,
};

/// Identity of one connection; 0 means none.
struct Connection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Connection&) const = default;
};

/// Identity of one slot list; 0 means none.
using SignalId = uint64_t;

class SignalBase {
public:
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    /// This list's id, taken on first use.
    SignalId signal_id() const;
    /// The live list with `id`, or null once it was destroyed.
    static SignalBase* from_id(SignalId id);
    /// Lists that hold an id right now.
    static size_t registered_count();

    /// Removes one connection; false when it is not there.
    virtual bool disconnect_id(uint64_t connection) = 0;
    /// True while the connection is there and its target (if any) lives.
    virtual bool has_connection(uint64_t connection) const = 0;
    /// Binds a connection that has no target yet to `owner`, so either one's
    /// end removes it; false when the connection is gone or bound elsewhere.
    virtual bool bind_owner(uint64_t connection, const Object& owner) = 0;
    /// The connection's target was freed: the slot goes at once.
    virtual void target_freed(uint64_t connection) { disconnect_id(connection); }

protected:
    SignalBase() = default;
    // Never deleted through the base; lists are members of their owners.
    ~SignalBase() { unregister(); }
    /// Gives up the id; the list's destructor calls this before anything else.
    void unregister();
    bool is_registered() const { return id_ != 0; }

private:
    mutable SignalId id_ = 0;
};

namespace detail {
uint64_t next_connection_id();
} // namespace detail

} // namespace engine

#pragma once
// ScopedConnection: a connection that its holder owns. It disconnects when
// it is destroyed or assigned over, and moves but never copies. It knows its
// signal by id only, so a signal destroyed first simply leaves it empty.

#include "engine/core/signal_base.h"

namespace engine {

class ScopedConnection {
public:
    ScopedConnection() = default;
    /// Takes over `connection`, made on `signal`.
    ScopedConnection(const SignalBase& signal, Connection connection);
    ScopedConnection(ScopedConnection&& other) noexcept;
    /// Disconnects what this held, then takes over `other`'s connection.
    ScopedConnection& operator=(ScopedConnection&& other) noexcept;
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { disconnect(); }

    /// Disconnects now (nothing when the signal or the slot is gone already).
    void disconnect();
    /// Stops owning the connection and returns it; it stays connected.
    Connection release();
    /// True while the signal lives and still holds the slot.
    bool is_connected() const;
    explicit operator bool() const { return is_connected(); }

    Connection connection() const { return connection_; }
    SignalId signal_id() const { return signal_; }

private:
    SignalId signal_ = 0;
    Connection connection_;
};

} // namespace engine

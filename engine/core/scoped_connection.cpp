/*
 * Passes the duty to disconnect between holders by swapping the signal id and connection for empty
 * values, so the holder moved from has nothing left to disconnect.
 */
#include "engine/core/scoped_connection.h"

#include <utility>

namespace engine {

// An empty connection skips signal_id(), which would otherwise register the signal for nothing.
ScopedConnection::ScopedConnection(const SignalBase& signal, Connection connection)
    : signal_(connection ? signal.signal_id() : 0), connection_(connection) {}

ScopedConnection::ScopedConnection(ScopedConnection&& other) noexcept
    : signal_(std::exchange(other.signal_, 0)), connection_(std::exchange(other.connection_, {})) {}

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& other) noexcept {
    // Without this test, self-assignment would disconnect the connection being kept.
    if (this != &other) {
        disconnect();
        signal_ = std::exchange(other.signal_, 0);
        connection_ = std::exchange(other.connection_, {});
    }
    return *this;
}

void ScopedConnection::disconnect() {
    // Cleared first: the slot's teardown may run code that reaches this holder.
    SignalId signal = std::exchange(signal_, 0);
    Connection connection = std::exchange(connection_, {});
    if (SignalBase* s = SignalBase::from_id(signal)) s->disconnect_id(connection.id);
}

// Clears the signal id too, so Object::own_connection reads signal_id() before calling this.
Connection ScopedConnection::release() {
    signal_ = 0;
    return std::exchange(connection_, {});
}

bool ScopedConnection::is_connected() const {
    const SignalBase* s = SignalBase::from_id(signal_);
    return s && s->has_connection(connection_.id);
}

} // namespace engine

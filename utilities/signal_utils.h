#pragma once
// Connect and disconnect without complaints about connections that already
// exist or do not exist. A callback is recognised by its (target, method)
// pair, so the same method of the same object connects once.

#include "engine/core/signal.h"

class SignalUtils {
public:
    /// Connects `method` of `target` unless `signal` is null or it is connected already.
    template <class... Args, class T, class R, class... P>
    static bool safe_connect(engine::Signal<Args...>* signal, T* target, R (T::*method)(P...),
                             unsigned flags = engine::CONNECT_DEFAULT) {
        if (!signal || !target || signal->is_connected(target, method)) return false;
        signal->connect(target, method, flags);
        return true;
    }

    /// Disconnects `method` of `target` if `signal` is given and it is connected.
    template <class... Args, class T, class R, class... P>
    static bool safe_disconnect(engine::Signal<Args...>* signal, T* target, R (T::*method)(P...)) {
        if (!signal || !target || !signal->is_connected(target, method)) return false;
        return signal->disconnect(target, method);
    }

    /// Disconnects a connection made earlier if it is still there, and clears it.
    template <class... Args>
    static bool safe_disconnect(engine::Signal<Args...>* signal, engine::Connection& connection) {
        if (!signal || !connection || !signal->is_connected(connection)) {
            connection = {};
            return false;
        }
        bool done = signal->disconnect(connection);
        connection = {};
        return done;
    }
};

#pragma once
// NonceState: a value with a change counter and a hold flag, for updates
// that must be dropped when something else changed the value while the
// caller was waiting:
//
//     int nonce = state->set_value(false);
//     state->hold();
//     co_await timeout.seconds(1.0);
//     state->release();
//     state->set_safe(true, nonce);   // only if nothing changed it meanwhile
//
// Shared between waiting callers through std::shared_ptr.

#include <memory>

#include "engine/core/variant.h"

class NonceState {
public:
    struct WithNonce {
        engine::Variant value;
        int nonce = 0;
    };

    /// A non-null initial value counts as the first change (counter 1).
    explicit NonceState(engine::Variant initial = {});
    static std::shared_ptr<NonceState> make(engine::Variant initial = {}) {
        return std::make_shared<NonceState>(std::move(initial));
    }

    const engine::Variant& get_value() const { return value_; }
    int get_nonce() const { return nonce_; }
    WithNonce get_with_nonce() const { return {value_, nonce_}; }
    bool is_held() const { return held_; }

    NonceState& hold() {
        held_ = true;
        return *this;
    }
    NonceState& release() {
        held_ = false;
        return *this;
    }

    /// Writes unless held (or overriding); returns the counter afterwards.
    int set_value(const engine::Variant& new_value, bool override_held = false);
    /// Writes only when not held (or overriding) and the counter still equals
    /// `expected_nonce`; true also when the value was already equal.
    bool set_safe(const engine::Variant& new_value, int expected_nonce, bool override_held = false);

private:
    void write(const engine::Variant& new_value);

    engine::Variant value_;
    int nonce_ = 0;
    bool held_ = false;
};

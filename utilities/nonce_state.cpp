/*
 * Guards a value with a counter that set_value and set_safe both advance through write.
 */
#include "utilities/nonce_state.h"

NonceState::NonceState(engine::Variant initial) { write(initial); }

void NonceState::write(const engine::Variant& new_value) {
    // An equal value leaves the counter alone, so a nonce taken earlier still passes in set_safe.
    if (new_value == value_) return;
    value_ = new_value;
    ++nonce_;
}

int NonceState::set_value(const engine::Variant& new_value, bool override_held) {
    if (held_ && !override_held) return nonce_;
    write(new_value);
    return nonce_;
}

bool NonceState::set_safe(const engine::Variant& new_value, int expected_nonce, bool override_held) {
    if (held_ && !override_held) return false;
    if (nonce_ != expected_nonce) return false;
    write(new_value);
    return true;
}

/*
 * Keeps a list of named actions, each with its bindings, and decides whether an event belongs to
 * one. Lookups go through `find`, a linear search whose pointer must not be kept once actions are
 * added or cleared.
 */
#include "engine/input/input_map.h"

#include <set>

#include "engine/core/log.h"

namespace engine {

bool InputBinding::matches(const InputEvent& e) const {
    switch (kind) {
        case Kind::KEY: return e.type == InputEvent::Type::KEY && e.key == key;
        case Kind::MOUSE_BUTTON: return e.type == InputEvent::Type::MOUSE_BUTTON && e.button == button;
        // Only the first finger counts: touch index 0 matches, index 1 doesn't.
        case Kind::TOUCH: return e.type == InputEvent::Type::TOUCH && e.touch_index == 0;
    }
    return false;
}

InputMap& InputMap::global() {
    static InputMap map;
    return map;
}

const InputMap::Action* InputMap::find(std::string_view name) const {
    for (const auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

void InputMap::add_action(std::string_view action) {
    if (!find(action)) actions_.push_back({std::string(action), {}});
}

bool InputMap::has_action(std::string_view action) const { return find(action) != nullptr; }

void InputMap::add_binding(std::string_view action, InputBinding binding) {
    add_action(action);
    // `add_action` has made sure the name exists, so `find` can't return null here. A binding
    // added twice is stored twice, yet `event_is_action` stops at the first match.
    const_cast<Action*>(find(action))->bindings.push_back(binding);
}

void InputMap::clear_bindings(std::string_view action) {
    if (const Action* a = find(action)) const_cast<Action*>(a)->bindings.clear();
}

void InputMap::clear() { actions_.clear(); }

const std::vector<InputBinding>* InputMap::bindings(std::string_view action) const {
    const Action* a = find(action);
    // Null means an unknown action; a known one without bindings gives an empty vector.
    return a ? &a->bindings : nullptr;
}

bool InputMap::event_is_action(const InputEvent& event, std::string_view action) const {
    const Action* a = find(action);
    if (!a) {
        // The set is shared by every `InputMap` and outlives `clear()`, so a name warns once per
        // run.
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(action)).second)
            log_warning("Input action '" + std::string(action) + "' does not exist");
        return false;
    }
    for (const auto& b : a->bindings)
        if (b.matches(event)) return true;
    return false;
}

std::vector<std::string> InputMap::actions() const {
    std::vector<std::string> names;
    for (const auto& a : actions_) names.push_back(a.name);
    return names;
}

} // namespace engine

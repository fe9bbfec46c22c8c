/*
 * Makes signals on demand and keeps them, with their numbered names, in one list shared by the
 * whole process.
 */
#include "utilities/static_signal.h"

#include <deque>
#include <memory>
#include <utility>

namespace {
struct Registry {
    int next_id = 0;
    // Each signal has its own heap allocation, so references from create() stay valid while the
    // list grows.
    std::deque<std::pair<std::string, std::unique_ptr<engine::Signal<>>>> signals;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

engine::Signal<>& StaticSignal::create() {
    Registry& r = registry();
    std::string name = "StaticSignal-" + std::to_string(r.next_id);
    r.next_id += 1;
    r.signals.emplace_back(std::move(name), std::make_unique<engine::Signal<>>());
    return *r.signals.back().second;
}

std::string StaticSignal::name_of(const engine::Signal<>& signal) {
    for (const auto& [name, s] : registry().signals)
        if (s.get() == &signal) return name;
    return {};
}

int StaticSignal::static_signal_id() { return registry().next_id; }

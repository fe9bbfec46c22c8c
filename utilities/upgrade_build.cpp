/*
 * Stores the build as a plain list searched from the front, so a lookup walks the entries and a
 * name appears at most once.
 */
#include "utilities/upgrade_build.h"

void UpgradeBuild::set(std::string_view name, int level) {
    for (Entry& e : entries_) {
        if (e.first == name) {
            e.second = level;
            return;
        }
    }
    entries_.emplace_back(std::string(name), level);
}

std::optional<int> UpgradeBuild::get(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.first == name) return e.second;
    return std::nullopt;
}

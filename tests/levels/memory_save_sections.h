/*
 * Implements the SaveSections interface without a disk, so save code can run against it in tests.
 * Writing creates a section on demand, while reading an unknown section or key yields an empty
 * result and creates nothing.
 */
#pragma once
// A save file held in memory: sections of keys in insertion order.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/save_sections.h"

class MemorySaveSections : public SaveSections {
public:
    bool has_section(std::string_view section) const override { return sections_.count(std::string(section)) != 0; }

    std::vector<std::string> section_keys(std::string_view section) const override {
        std::vector<std::string> keys;
        if (auto it = sections_.find(std::string(section)); it != sections_.end())
            for (const auto& [key, value] : it->second) keys.push_back(key);
        return keys;
    }

    std::optional<PropValue> get_value(std::string_view section, std::string_view key) const override {
        auto it = sections_.find(std::string(section));
        if (it == sections_.end()) return std::nullopt;
        for (const auto& [k, v] : it->second)
            if (k == key) return v;
        return std::nullopt;
    }

    // An existing key is overwritten where it stands, so writing a, b and then a again keeps the
    // order a, b. A section appears together with its first value and therefore always has a key.
    void set_value(std::string_view section, std::string_view key, const PropValue& value) override {
        auto& entries = sections_[std::string(section)];
        for (auto& [k, v] : entries)
            if (k == key) {
                v = value;
                return;
            }
        entries.emplace_back(std::string(key), value);
    }

    void erase_section(std::string_view section) override { sections_.erase(std::string(section)); }

    std::vector<std::string> section_names() const {
        std::vector<std::string> names;
        // Names come out sorted, because the map orders its sections; only the keys inside keep
        // insertion order.
        for (const auto& [name, entries] : sections_) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, std::vector<std::pair<std::string, PropValue>>> sections_;
};

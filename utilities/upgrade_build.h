#pragma once
// A build as names and levels: exports, imports, presets and save sections.
// Keeps the order in which names were first set; setting a name again
// replaces its level in place.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class UpgradeBuild {
public:
    using Entry = std::pair<std::string, int>;

    /// Sets the level of `name`, replacing an earlier level of the same name.
    void set(std::string_view name, int level);
    /// The level of `name`, or nothing.
    std::optional<int> get(std::string_view name) const;
    bool contains(std::string_view name) const { return get(name).has_value(); }

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    bool operator==(const UpgradeBuild& other) const = default;

private:
    std::vector<Entry> entries_;
};

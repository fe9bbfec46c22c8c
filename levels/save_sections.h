#pragma once
// What the progress needs of a save file: sections of named values.
// The save system implements it over its file format; tests use a map.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/prop_value.h"

class SaveSections {
public:
    virtual ~SaveSections() = default;

    virtual bool has_section(std::string_view section) const = 0;
    /// The keys of a section in file order; empty for a missing section.
    virtual std::vector<std::string> section_keys(std::string_view section) const = 0;
    virtual std::optional<PropValue> get_value(std::string_view section, std::string_view key) const = 0;
    virtual void set_value(std::string_view section, std::string_view key, const PropValue& value) = 0;
    /// Removes a section and its keys (nothing when it is missing).
    virtual void erase_section(std::string_view section) = 0;
};

#pragma once
// Named custom data of one map cell ("type", "direction", ...). Values are
// small and typed: text, whole number, flag or an integer 2D step.

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/vec2.h"

namespace engine {

using CellValue = std::variant<std::string, int, bool, Vec2i>;

class CellData {
public:
    CellData() = default;
    CellData(std::initializer_list<std::pair<const std::string, CellValue>> values) : values_(values) {}

    /// Adds or replaces a value.
    void set(std::string_view key, CellValue value) { values_.insert_or_assign(std::string(key), std::move(value)); }
    void erase(std::string_view key);
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    bool empty() const { return values_.empty(); }

    // Typed reads give `fallback` when the key is absent or holds another kind.
    std::string get_string(std::string_view key, std::string_view fallback = "") const;
    int get_int(std::string_view key, int fallback = 0) const;
    bool get_bool(std::string_view key, bool fallback = false) const;
    Vec2i get_vec2i(std::string_view key, Vec2i fallback = {}) const;

    /// All values, sorted by key.
    const std::map<std::string, CellValue, std::less<>>& values() const { return values_; }

    bool operator==(const CellData&) const = default;

private:
    std::map<std::string, CellValue, std::less<>> values_;
};

} // namespace engine

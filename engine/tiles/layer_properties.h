#pragma once
// Named properties of a whole tile layer, read from its map file's header
// ("level = LEVEL_7", "tile_center_offset = 7.5,4"). Which keys a map may
// carry, and of what kind, is told by a LayerSchema the caller passes to the
// parser; the engine gives the keys no meaning.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {

/// The kinds a layer property may have, and how the header writes them.
enum class LayerValueKind {
    FLAG,       ///< true / false
    WHOLE,      ///< -12
    TEXT,       ///< LEVEL_7, or "quoted text"
    VECTOR,     ///< 7.5,4 (two real numbers)
    CELL_LIST,  ///< 3,4 5,6 (whole cells separated by blanks; may be empty)
};

using LayerValue = std::variant<bool, int, std::string, Vec2, std::vector<Vec2i>>;

/// The header keys a map may carry beyond cell_size and origin.
using LayerSchema = std::map<std::string, LayerValueKind, std::less<>>;

class LayerProperties {
public:
    void set(std::string_view key, LayerValue value) { values_.insert_or_assign(std::string(key), std::move(value)); }
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }

    // Typed reads give `fallback` when the key is absent or holds another kind.
    bool get_flag(std::string_view key, bool fallback = false) const;
    int get_whole(std::string_view key, int fallback = 0) const;
    std::string get_text(std::string_view key, std::string_view fallback = "") const;
    Vec2 get_vector(std::string_view key, Vec2 fallback = {}) const;
    std::vector<Vec2i> get_cells(std::string_view key) const;

    const std::map<std::string, LayerValue, std::less<>>& values() const { return values_; }
    bool operator==(const LayerProperties&) const = default;

private:
    std::map<std::string, LayerValue, std::less<>> values_;
};

} // namespace engine

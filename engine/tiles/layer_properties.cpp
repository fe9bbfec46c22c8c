/*
 * Reads typed properties of a layer through one shared lookup, with a fallback for an absent key
 * or another type.
 */
#include "engine/tiles/layer_properties.h"

namespace engine {

namespace {
// The type must match exactly: a whole number 7 read with get_vector() gives the fallback, not a
// vector.
template <typename T>
const T* find_as(const std::map<std::string, LayerValue, std::less<>>& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

bool LayerProperties::get_flag(std::string_view key, bool fallback) const {
    const auto* v = find_as<bool>(values_, key);
    return v ? *v : fallback;
}

int LayerProperties::get_whole(std::string_view key, int fallback) const {
    const auto* v = find_as<int>(values_, key);
    return v ? *v : fallback;
}

std::string LayerProperties::get_text(std::string_view key, std::string_view fallback) const {
    const auto* v = find_as<std::string>(values_, key);
    return v ? *v : std::string(fallback);
}

Vec2 LayerProperties::get_vector(std::string_view key, Vec2 fallback) const {
    const auto* v = find_as<Vec2>(values_, key);
    return v ? *v : fallback;
}

// An absent key, another type and a stored empty list all give an empty list; has() tells whether
// the key is there.
std::vector<Vec2i> LayerProperties::get_cells(std::string_view key) const {
    const auto* v = find_as<std::vector<Vec2i>>(values_, key);
    return v ? *v : std::vector<Vec2i>{};
}

} // namespace engine

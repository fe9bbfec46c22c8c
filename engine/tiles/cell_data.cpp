/*
 * Reads typed values out of a cell's named data, giving the caller's fallback when a key is absent
 * or its value has another type. The typed getters share one lookup helper.
 */
#include "engine/tiles/cell_data.h"

namespace engine {

namespace {
// Null covers both an absent key and another type. Nothing is converted: a stored true read with
// get_int(key, 5) gives 5.
template <typename T>
const T* find_as(const std::map<std::string, CellValue, std::less<>>& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

void CellData::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

std::string CellData::get_string(std::string_view key, std::string_view fallback) const {
    const auto* v = find_as<std::string>(values_, key);
    return v ? *v : std::string(fallback);
}

int CellData::get_int(std::string_view key, int fallback) const {
    const auto* v = find_as<int>(values_, key);
    return v ? *v : fallback;
}

bool CellData::get_bool(std::string_view key, bool fallback) const {
    const auto* v = find_as<bool>(values_, key);
    return v ? *v : fallback;
}

Vec2i CellData::get_vec2i(std::string_view key, Vec2i fallback) const {
    const auto* v = find_as<Vec2i>(values_, key);
    return v ? *v : fallback;
}

} // namespace engine

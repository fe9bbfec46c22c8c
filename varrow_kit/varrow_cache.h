#pragma once
// A memo that keeps a computed value for the rest of the current physics
// step. Queries asked by every tower and enemy in one step (is any wave in
// progress, the enemies by spawn order) are computed once per step.
//
// Only "nothing" is a miss: a stored false is a hit. Entries from earlier
// steps stay in the map but read as misses.

#include <any>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class SceneTree;
}

class VarrowCache {
public:
    explicit VarrowCache(const engine::SceneTree& tree);

    /// The value written under `key` during the current physics step, else nothing.
    const std::any* get_physics_frame_cached_value(std::string_view key) const;
    /// Typed read; nothing on a miss or when the stored value is of another type.
    template <class T>
    std::optional<T> get(std::string_view key) const {
        const std::any* v = get_physics_frame_cached_value(key);
        if (!v) return std::nullopt;
        if (const T* t = std::any_cast<T>(v)) return *t;
        return std::nullopt;
    }
    /// Writes `value` under `key`, stamped with the current physics step.
    void set_physics_frame_cached_value(std::string_view key, std::any value);
    void clear_physics_frame_cached_value(std::string_view key);

    /// The cached value, or `compute()`'s result stored for this step.
    template <class T, class F>
    T get_or_compute(std::string_view key, F&& compute) {
        if (std::optional<T> hit = get<T>(key)) return *hit;
        T value = compute();
        set_physics_frame_cached_value(key, value);
        return value;
    }

private:
    struct Entry {
        uint64_t frame = 0;
        std::any value;
    };
    // Looked up by the caller's view of the key, without making a string of it.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    const engine::SceneTree& tree_;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
};

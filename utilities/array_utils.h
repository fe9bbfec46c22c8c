#pragma once
// Small list helpers: the element with the greatest or smallest key, and
// the ids of the objects of a list that still exist.

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/object.h"

class ArrayUtils {
public:
    /// The element whose key is greater than every earlier key (the first of
    /// equals); nothing for an empty list. When no key beats minus infinity
    /// (all minus infinity or not numbers) the last element wins.
    template <class T, class Key>
    static std::optional<T> max_by(const std::vector<T>& items, Key&& key) {
        return pick(items, key, -std::numeric_limits<double>::infinity(), [](double a, double b) { return a > b; });
    }
    /// The same with the smallest key, starting from plus infinity.
    template <class T, class Key>
    static std::optional<T> min_by(const std::vector<T>& items, Key&& key) {
        return pick(items, key, std::numeric_limits<double>::infinity(), [](double a, double b) { return a < b; });
    }

    /// Ids of the objects that still exist, in list order; the physics
    /// queries take them as exclusions.
    template <class T>
    static std::vector<engine::ObjectId> get_RIDs(const std::vector<engine::Handle<T>>& objects) {
        std::vector<engine::ObjectId> ids;
        ids.reserve(objects.size());
        for (const auto& h : objects)
            if (h.get()) ids.push_back(h.id());
        return ids;
    }

private:
    template <class T, class Key, class Better>
    static std::optional<T> pick(const std::vector<T>& items, Key& key, double start, Better better) {
        if (items.empty()) return std::nullopt;
        double best = start;
        std::optional<size_t> found;
        for (size_t i = 0; i < items.size(); ++i) {
            double k = static_cast<double>(key(items[i]));
            if (better(k, best)) {
                best = k;
                found = i;
            }
        }
        return items[found ? *found : items.size() - 1];
    }
};

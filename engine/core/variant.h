#pragma once
// Variant: a small dynamic value for properties by name, option maps, wave
// props and content files. Maps keep insertion order, so what is written
// out comes back in the same order.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

class Variant;
using VariantArray = std::vector<Variant>;

/// Ordered string-keyed map of variants.
class VariantMap {
public:
    VariantMap() = default;
    VariantMap(std::initializer_list<std::pair<std::string, Variant>> init);

    /// Inserts or replaces; a new key goes last.
    void set(std::string_view key, Variant value);
    /// The value under `key`, or null when absent.
    const Variant* find(std::string_view key) const;
    Variant* find(std::string_view key);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    /// The value, or `fallback` when absent.
    Variant get(std::string_view key, const Variant& fallback) const;
    bool erase(std::string_view key);
    // Defined below Variant: the entries need it complete.
    using const_iterator = std::vector<std::pair<std::string, Variant>>::const_iterator;
    size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;
    bool operator==(const VariantMap& o) const;

private:
    std::vector<std::pair<std::string, Variant>> entries_;
};

class Variant {
public:
    enum class Type { NIL, BOOL, INT, FLOAT, STRING, VEC2, COLOR, ARRAY, MAP };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : data_(v) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Variant(I v) : data_(static_cast<int64_t>(v)) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    Variant(E v) : data_(static_cast<int64_t>(v)) {}
    Variant(float v) : data_(static_cast<double>(v)) {}
    Variant(double v) : data_(v) {}
    Variant(const char* v) : data_(std::string(v)) {}
    Variant(std::string v) : data_(std::move(v)) {}
    Variant(std::string_view v) : data_(std::string(v)) {}
    Variant(Vec2 v) : data_(v) {}
    Variant(Color v) : data_(v) {}
    Variant(VariantArray v);
    Variant(VariantMap v);

    Type type() const { return static_cast<Type>(data_.index()); }
    bool is_nil() const { return type() == Type::NIL; }
    bool is_number() const { return type() == Type::INT || type() == Type::FLOAT; }

    /// Conversions are lenient: numbers convert to each other and to bool;
    /// anything else gives the fallback.
    bool to_bool(bool fallback = false) const;
    int64_t to_int(int64_t fallback = 0) const;
    double to_float(double fallback = 0.0) const;
    std::string to_string() const;  // a readable text for any kind
    Vec2 to_vec2(Vec2 fallback = {}) const;
    Color to_color(Color fallback = {}) const;
    const VariantArray& as_array() const;
    const VariantMap& as_map() const;
    VariantArray& as_array_mut();
    VariantMap& as_map_mut();

    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

    static const char* type_name(Type type);

private:
    // Containers are boxed so the variant stays small and complete.
    struct ArrayBox;
    struct MapBox;
    template <class B>
    struct Boxed {
        B* ptr = nullptr;
        Boxed() = default;
        explicit Boxed(B* p) : ptr(p) {}
        Boxed(const Boxed& o);
        Boxed(Boxed&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
        Boxed& operator=(Boxed o) noexcept { std::swap(ptr, o.ptr); return *this; }
        ~Boxed();
    };
    std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, Color, Boxed<ArrayBox>, Boxed<MapBox>> data_;
};

inline size_t VariantMap::size() const { return entries_.size(); }
inline bool VariantMap::empty() const { return entries_.empty(); }
inline VariantMap::const_iterator VariantMap::begin() const { return entries_.begin(); }
inline VariantMap::const_iterator VariantMap::end() const { return entries_.end(); }

/// Typed reads from a Variant for property setters. Returns false (and
/// leaves `out`) when the value is of the wrong kind.
bool variant_to(const Variant& v, bool& out);
bool variant_to(const Variant& v, double& out);
bool variant_to(const Variant& v, float& out);
bool variant_to(const Variant& v, std::string& out);
bool variant_to(const Variant& v, Vec2& out);
bool variant_to(const Variant& v, Color& out);
bool variant_to(const Variant& v, Variant& out);
bool variant_to(const Variant& v, VariantArray& out);
bool variant_to(const Variant& v, VariantMap& out);
template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
bool variant_to(const Variant& v, I& out) {
    if (!v.is_number()) return false;
    out = static_cast<I>(v.to_int());
    return true;
}
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
bool variant_to(const Variant& v, E& out) {
    if (v.type() != Variant::Type::INT) return false;
    out = static_cast<E>(v.to_int());
    return true;
}
template <class T>
bool variant_to(const Variant& v, std::vector<T>& out) {
    if (v.type() != Variant::Type::ARRAY) return false;
    std::vector<T> result;
    for (const Variant& item : v.as_array()) {
        T value{};
        if (!variant_to(item, value)) return false;
        result.push_back(std::move(value));
    }
    out = std::move(result);
    return true;
}

template <class T>
Variant to_variant(const T& value) {
    if constexpr (std::is_constructible_v<Variant, T>) {
        return Variant(value);
    } else {
        VariantArray arr;
        for (const auto& item : value) arr.push_back(to_variant(item));
        return Variant(std::move(arr));
    }
}

} // namespace engine

/*
 * Implements the conversions, comparison and text form of a dynamic value, and the ordered map
 * built from such values. Most operations branch on type(), the index of the alternative held, and
 * then read that alternative with std::get. Arrays and maps sit behind an owning pointer, so
 * copying a value copies its whole tree. On a wrong kind the number, vector and color conversions
 * return the caller's fallback, while variant_to returns false and leaves the output untouched.
 */
#include "engine/core/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

// Defined here, where Variant is complete; the header stores only pointers to the boxes, so their
// names are enough there.
struct Variant::ArrayBox { VariantArray value; };
struct Variant::MapBox { VariantMap value; };

// The new box gets its own container, so a change to one copy never shows in the other. A box that
// was moved from holds null, and its copy is null too.
template <class B>
Variant::Boxed<B>::Boxed(const Boxed& o) : ptr(o.ptr ? new B(*o.ptr) : nullptr) {}
template <class B>
Variant::Boxed<B>::~Boxed() { delete ptr; }

// The header only declares the copy constructor and destructor of a box, so these instantiations
// supply the definitions other source files link to.
template struct Variant::Boxed<Variant::ArrayBox>;
template struct Variant::Boxed<Variant::MapBox>;

// Going through set() lets a repeated key replace the value but keep its first place: a:1, b:2,
// a:3 ends as a:3, b:2.
VariantMap::VariantMap(std::initializer_list<std::pair<std::string, Variant>> init) {
    for (const auto& [k, v] : init) set(k, v);
}

void VariantMap::set(std::string_view key, Variant value) {
    if (Variant* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    // Appending may reallocate the vector, so pointers from find() and iterators must not be kept
    // across the insertion of a new key.
    entries_.emplace_back(std::string(key), std::move(value));
}

// A linear scan; set() keeps keys unique, so the first match is the only one.
const Variant* VariantMap::find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Variant* VariantMap::find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Variant VariantMap::get(std::string_view key, const Variant& fallback) const {
    const Variant* v = find(key);
    return v ? *v : fallback;
}

bool VariantMap::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // Later entries shift down and keep their order. The iterator is invalid after this,
            // so the loop has to end here.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// Order counts: a:1, b:2 differs from b:2, a:1.
bool VariantMap::operator==(const VariantMap& o) const { return entries_ == o.entries_; }

Variant::Variant(VariantArray v) : data_(Boxed<ArrayBox>(new ArrayBox{std::move(v)})) {}
Variant::Variant(VariantMap v) : data_(Boxed<MapBox>(new MapBox{std::move(v)})) {}

bool Variant::to_bool(bool fallback) const {
    switch (type()) {
        case Type::BOOL: return std::get<bool>(data_);
        case Type::INT: return std::get<int64_t>(data_) != 0;
        case Type::FLOAT: return std::get<double>(data_) != 0.0;
        default: return fallback;
    }
}

int64_t Variant::to_int(int64_t fallback) const {
    switch (type()) {
        case Type::BOOL: return std::get<bool>(data_) ? 1 : 0;
        case Type::INT: return std::get<int64_t>(data_);
        case Type::FLOAT: {
            double d = std::get<double>(data_);
            // Casting a double outside the int64_t range is undefined, so NaN and infinities give
            // the fallback and huge values clamp. The limits lie just inside the true range of
            // about 9.223e18, so 9.21e18 already becomes INT64_MAX. Other values truncate toward
            // zero: -2.7 gives -2.
            if (!std::isfinite(d)) return fallback;
            if (d >= 9.2e18) return INT64_MAX;
            if (d <= -9.2e18) return INT64_MIN;
            return static_cast<int64_t>(d);
        }
        default: return fallback;
    }
}

double Variant::to_float(double fallback) const {
    switch (type()) {
        case Type::BOOL: return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::INT: return static_cast<double>(std::get<int64_t>(data_));
        case Type::FLOAT: return std::get<double>(data_);
        default: return fallback;
    }
}

// Adds significant digits until the text reads back as the same double: 0.1 stops at one digit,
// 0.25 at two. Seventeen are enough for any finite double; NaN never equals itself and simply runs
// to the last round.
static std::string shortest_double(double d) {
    char buf[32];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

std::string Variant::to_string() const {
    switch (type()) {
        case Type::NIL: return "null";
        case Type::BOOL: return std::get<bool>(data_) ? "true" : "false";
        case Type::INT: return std::to_string(std::get<int64_t>(data_));
        case Type::FLOAT: return shortest_double(std::get<double>(data_));
        case Type::STRING: return std::get<std::string>(data_);
        case Type::VEC2: {
            Vec2 v = std::get<Vec2>(data_);
            return "(" + shortest_double(v.x) + ", " + shortest_double(v.y) + ")";
        }
        case Type::COLOR: {
            char buf[9];
            std::get<Color>(data_).to_html(buf, true);
            return std::string("#") + buf;
        }
        case Type::ARRAY: {
            std::string s = "[";
            bool first = true;
            for (const Variant& v : as_array()) {
                if (!first) s += ", ";
                first = false;
                // Nested strings go in without quotes, so an array holding "a, b" and one holding
                // "a" and "b" both print as [a, b].
                s += v.to_string();
            }
            return s + "]";
        }
        case Type::MAP: {
            std::string s = "{";
            bool first = true;
            for (const auto& [k, v] : as_map()) {
                if (!first) s += ", ";
                first = false;
                s += k + ": " + v.to_string();
            }
            return s + "}";
        }
    }
    return {};
}

Vec2 Variant::to_vec2(Vec2 fallback) const { return type() == Type::VEC2 ? std::get<Vec2>(data_) : fallback; }
Color Variant::to_color(Color fallback) const { return type() == Type::COLOR ? std::get<Color>(data_) : fallback; }

const VariantArray& Variant::as_array() const {
    // One shared empty array answers for every other kind, so callers can loop over the result
    // without checking the type.
    static const VariantArray empty;
    return type() == Type::ARRAY ? std::get<Boxed<ArrayBox>>(data_).ptr->value : empty;
}
const VariantMap& Variant::as_map() const {
    static const VariantMap empty;
    return type() == Type::MAP ? std::get<Boxed<MapBox>>(data_).ptr->value : empty;
}
VariantArray& Variant::as_array_mut() {
    // Any other kind is replaced by an empty array and its old content is lost, which lets a nil
    // value be filled directly.
    if (type() != Type::ARRAY) *this = Variant(VariantArray{});
    return std::get<Boxed<ArrayBox>>(data_).ptr->value;
}
VariantMap& Variant::as_map_mut() {
    if (type() != Type::MAP) *this = Variant(VariantMap{});
    return std::get<Boxed<MapBox>>(data_).ptr->value;
}

bool Variant::operator==(const Variant& o) const {
    if (is_number() && o.is_number()) {
        // Two ints are compared as integers because a double cannot hold them all:
        // 9007199254740993 would round to 9007199254740992 and match it. Mixed kinds compare as
        // doubles, so 1 equals 1.0.
        if (type() == Type::INT && o.type() == Type::INT) return to_int() == o.to_int();
        return to_float() == o.to_float();
    }
    // BOOL is not a number here, so true differs from 1 even though to_int() turns it into 1.
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::NIL: return true;
        case Type::BOOL: return std::get<bool>(data_) == std::get<bool>(o.data_);
        case Type::STRING: return std::get<std::string>(data_) == std::get<std::string>(o.data_);
        case Type::VEC2: return std::get<Vec2>(data_) == std::get<Vec2>(o.data_);
        case Type::COLOR: return std::get<Color>(data_) == std::get<Color>(o.data_);
        case Type::ARRAY: return as_array() == o.as_array();
        case Type::MAP: return as_map() == o.as_map();
        default: return false;
    }
}

const char* Variant::type_name(Type type) {
    switch (type) {
        case Type::NIL: return "null";
        case Type::BOOL: return "bool";
        case Type::INT: return "int";
        case Type::FLOAT: return "float";
        case Type::STRING: return "string";
        case Type::VEC2: return "Vec2";
        case Type::COLOR: return "Color";
        case Type::ARRAY: return "array";
        case Type::MAP: return "map";
    }
    return "?";
}

bool variant_to(const Variant& v, bool& out) {
    // Numbers are accepted as well, nonzero meaning true; the numeric overloads do not take a BOOL
    // in return.
    if (v.type() != Variant::Type::BOOL && !v.is_number()) return false;
    out = v.to_bool();
    return true;
}
bool variant_to(const Variant& v, double& out) {
    if (!v.is_number()) return false;
    out = v.to_float();
    return true;
}
bool variant_to(const Variant& v, float& out) {
    if (!v.is_number()) return false;
    out = static_cast<float>(v.to_float());
    return true;
}
bool variant_to(const Variant& v, std::string& out) {
    // The check is needed because to_string() gives text for other kinds too, and a number would
    // pass as a string.
    if (v.type() != Variant::Type::STRING) return false;
    out = v.to_string();
    return true;
}
bool variant_to(const Variant& v, Vec2& out) {
    if (v.type() != Variant::Type::VEC2) return false;
    out = v.to_vec2();
    return true;
}
bool variant_to(const Variant& v, Color& out) {
    if (v.type() != Variant::Type::COLOR) return false;
    out = v.to_color();
    return true;
}
bool variant_to(const Variant& v, Variant& out) {
    out = v;
    return true;
}
// For VariantArray this non-template overload is chosen over the header's std::vector template, so
// items are copied as they are, whatever their kinds.
bool variant_to(const Variant& v, VariantArray& out) {
    if (v.type() != Variant::Type::ARRAY) return false;
    out = v.as_array();
    return true;
}
bool variant_to(const Variant& v, VariantMap& out) {
    if (v.type() != Variant::Type::MAP) return false;
    out = v.as_map();
    return true;
}

} // namespace engine

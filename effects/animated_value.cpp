/*
 * Component-wise arithmetic for animated values, and the route from such a value into a named
 * property. In the binary operations the left operand's kind fixes the result's kind and how many
 * components are touched, while a plain number on the right counts for every component. Writing
 * tries the full property name first and only then splits a "base:component" path, changing one
 * component of the base value and storing it back whole.
 */
#include "effects/animated_value.h"

#include <cmath>

#include "engine/core/log.h"

AnimatedValue AnimatedValue::zero() const {
    AnimatedValue z = *this;
    for (double& x : z.c) x = 0.0;
    return z;
}

engine::Vec2 AnimatedValue::as_vec2() const {
    // A plain number spreads to both axes, so 2 becomes (2, 2) and a scalar can drive a vector
    // property such as a scale.
    if (kind == Kind::NUMBER) return {static_cast<float>(c[0]), static_cast<float>(c[0])};
    return {static_cast<float>(c[0]), static_cast<float>(c[1])};
}

engine::Color AnimatedValue::as_color() const {
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
}

engine::Variant AnimatedValue::to_variant() const {
    switch (kind) {
        case Kind::NUMBER: return c[0];
        case Kind::VEC2: return as_vec2();
        case Kind::VEC3: return engine::VariantArray{c[0], c[1], c[2]};
        case Kind::COLOR: return as_color();
    }
    // Reached only if `kind` holds none of its enumerators; the result is then an empty variant.
    return {};
}

bool AnimatedValue::is_below(double threshold) const {
    for (int i = 0; i < components(); ++i)
        if (!(std::abs(c[i]) < threshold)) return false;
    return true;
}

// The first differing component decides: (1, 5) is below (1, 7), but (2, 0) is not below (1, 7).
// Equal values give false, which keeps the order strict.
bool AnimatedValue::ordered_below(const AnimatedValue& o) const {
    for (int i = 0; i < components(); ++i) {
        double other = o.component_or_scalar(i);
        if (c[i] != other) return c[i] < other;
    }
    return false;
}

bool AnimatedValue::operator==(const AnimatedValue& o) const {
    if (kind != o.kind) return false;
    for (int i = 0; i < components(); ++i)
        if (c[i] != o.c[i]) return false;
    return true;
}

AnimatedValue AnimatedValue::operator+(const AnimatedValue& o) const {
    // Starting from a copy keeps the kind and leaves the components beyond it as they were.
    AnimatedValue r = *this;
    for (int i = 0; i < components(); ++i) r.c[i] += o.component_or_scalar(i);
    return r;
}

AnimatedValue AnimatedValue::operator-(const AnimatedValue& o) const {
    AnimatedValue r = *this;
    for (int i = 0; i < components(); ++i) r.c[i] -= o.component_or_scalar(i);
    return r;
}

AnimatedValue AnimatedValue::operator*(double s) const {
    AnimatedValue r = *this;
    for (int i = 0; i < components(); ++i) r.c[i] *= s;
    return r;
}

AnimatedValue AnimatedValue::lerp(const AnimatedValue& to, double t) const {
    AnimatedValue r = *this;
    for (int i = 0; i < components(); ++i) r.c[i] = c[i] + (to.component_or_scalar(i) - c[i]) * t;
    return r;
}

namespace {
int component_index(std::string_view name) {
    if (name == "x" || name == "r") return 0;
    if (name == "y" || name == "g") return 1;
    if (name == "z" || name == "b") return 2;
    if (name == "a") return 3;
    return -1;
}
}  // namespace

void write_animated_objects(const std::vector<engine::Handle<engine::Object>>& objects, std::string_view property,
                            const AnimatedValue& value) {
    if (property.empty()) return;
    for (const auto& h : objects) {
        engine::Object* o = h.get();
        if (!o) break;
        write_animated_property(*o, property, value);
    }
}

bool write_animated_property(engine::Object& object, std::string_view property, const AnimatedValue& value) {
    // One lookup on the hot path: springs write every step.
    if (const engine::PropertyInfo* info = object.class_info().find_property(property)) {
        if (info->set && info->set(object, value.to_variant())) return true;
        // Also reached when the property has no direct setter or its setter refused the value.
        return object.set(property, value.to_variant());  // warns about the wrong kind
    }
    size_t colon = property.find(':');
    if (colon == std::string_view::npos) return object.set(property, value.to_variant());
    std::string_view base = property.substr(0, colon);
    int index = component_index(property.substr(colon + 1));
    // The base is read first so that its other components survive: writing 5 to "position:y" at
    // (3, 4) stores (3, 5).
    engine::Variant current = object.get(base);
    // An unknown suffix or a base without a value goes to the object under the full path, leaving
    // the outcome to its own set().
    if (index < 0 || current.is_nil()) return object.set(property, value.to_variant());
    float x = static_cast<float>(value.as_number());
    // The index limit sends suffixes such as "z" on a 2D vector on to the warning below.
    if (current.type() == engine::Variant::Type::VEC2 && index < 2) {
        engine::Vec2 v = current.to_vec2();
        (index == 0 ? v.x : v.y) = x;
        return object.set(base, v);
    }
    if (current.type() == engine::Variant::Type::COLOR) {
        engine::Color col = current.to_color();
        float* parts[] = {&col.r, &col.g, &col.b, &col.a};
        *parts[index] = x;
        return object.set(base, col);
    }
    engine::log_warning("cannot animate '" + std::string(property) + "'");
    return false;
}

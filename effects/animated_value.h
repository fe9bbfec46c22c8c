#pragma once
// The value springs and transitions animate: a number, a 2D or 3D vector or a
// colour, handled component by component; and how it is written into a
// property of an object by name ("scale", "position:y", "modulate:a").

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

struct AnimatedValue {
    enum class Kind { NUMBER, VEC2, VEC3, COLOR };

    Kind kind = Kind::NUMBER;
    double c[4] = {0, 0, 0, 0};

    AnimatedValue() = default;
    AnimatedValue(double v) : kind(Kind::NUMBER), c{v, 0, 0, 0} {}
    AnimatedValue(float v) : AnimatedValue(static_cast<double>(v)) {}
    AnimatedValue(int v) : AnimatedValue(static_cast<double>(v)) {}
    AnimatedValue(engine::Vec2 v) : kind(Kind::VEC2), c{v.x, v.y, 0, 0} {}
    AnimatedValue(engine::Color v) : kind(Kind::COLOR), c{v.r, v.g, v.b, v.a} {}

    /// A 3D vector (x, y, z); as a variant it is an array of three numbers.
    static AnimatedValue vec3(double x, double y, double z) {
        AnimatedValue v;
        v.kind = Kind::VEC3;
        v.c[0] = x;
        v.c[1] = y;
        v.c[2] = z;
        return v;
    }

    int components() const {
        switch (kind) {
            case Kind::NUMBER: return 1;
            case Kind::VEC2: return 2;
            case Kind::VEC3: return 3;
            case Kind::COLOR: return 4;
        }
        return 1;
    }
    /// Zero of the same kind.
    AnimatedValue zero() const;

    double as_number() const { return c[0]; }
    engine::Vec2 as_vec2() const;
    engine::Color as_color() const;
    engine::Variant to_variant() const;

    /// Component `i` of a per-component constant: a number applies to every component.
    double component_or_scalar(int i) const { return kind == Kind::NUMBER ? c[0] : c[i]; }
    /// Every component's absolute value is below `threshold`.
    bool is_below(double threshold) const;
    /// Compared as a whole, component by component in order (x, then y, ...).
    bool ordered_below(const AnimatedValue& o) const;

    bool operator==(const AnimatedValue& o) const;
    bool operator!=(const AnimatedValue& o) const { return !(*this == o); }
    AnimatedValue operator+(const AnimatedValue& o) const;
    AnimatedValue operator-(const AnimatedValue& o) const;
    AnimatedValue operator*(double s) const;
    AnimatedValue operator/(double s) const { return *this * (1.0 / s); }
    /// Straight line from this to `to` at `t`.
    AnimatedValue lerp(const AnimatedValue& to, double t) const;
};

/// Writes `value` into `property` of `object`. A path like "position:y" that
/// the class does not register is written through its base property. False
/// (with a warning from the object) when neither works.
bool write_animated_property(engine::Object& object, std::string_view property, const AnimatedValue& value);
/// Writes `value` into `property` of each object in turn; an empty property writes
/// nothing, and a freed object ends the write.
void write_animated_objects(const std::vector<engine::Handle<engine::Object>>& objects, std::string_view property,
                            const AnimatedValue& value);

#pragma once
// Named uniform values of a shader material, applied to a whole batch.

#include <string>
#include <vector>
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

using MaterialId = int; ///< index in a ShaderRegistry; NO_MATERIAL is the default shader
inline constexpr MaterialId NO_MATERIAL = -1;

struct MaterialParam {
    std::string name;
    float value[4] = {0, 0, 0, 0};
    int components = 1;
    bool operator==(const MaterialParam&) const = default;
};

struct MaterialParams {
    std::vector<MaterialParam> values;

    /// Sets (or adds) a float parameter.
    MaterialParams& set_float(std::string name, float v) { return set(std::move(name), {v, 0, 0, 0}, 1); }
    /// Sets (or adds) a vec2 parameter.
    MaterialParams& set_vec2(std::string name, Vec2 v) { return set(std::move(name), {v.x, v.y, 0, 0}, 2); }
    /// Sets (or adds) a colour (vec4) parameter.
    MaterialParams& set_color(std::string name, const Color& c) { return set(std::move(name), {c.r, c.g, c.b, c.a}, 4); }
    bool operator==(const MaterialParams&) const = default;

private:
    MaterialParams& set(std::string name, std::initializer_list<float> v, int n) {
        for (MaterialParam& p : values)
            if (p.name == name) {
                std::copy(v.begin(), v.end(), p.value);
                p.components = n;
                return *this;
            }
        MaterialParam p;
        p.name = std::move(name);
        std::copy(v.begin(), v.end(), p.value);
        p.components = n;
        values.push_back(std::move(p));
        return *this;
    }
};

} // namespace engine

#pragma once
// Named shader materials. A material is a fragment function
//   vec4 material(vec4 color, vec2 uv, vec2 screen_uv)
// where `color` is the texture sample times the vertex colour (premultiplied);
// its uniforms are the named parameters (float u_x, vec2 u_x or vec4 u_x).
// The shared prelude also gives `u_texture`, `u_time` (seconds) and the inputs
// `v_uv`, `v_color` (straight) and `v_position` (target pixels). Sources must be
// valid GLSL 3.30 core and GLSL ES 3.00 alike. Back ends compile every registered
// material when they warm up, before play; one that fails is logged and drawn
// with the plain shader.

#include <string>
#include <string_view>
#include <vector>
#include "engine/render/material_params.h"

namespace engine {

class ShaderRegistry {
public:
    struct Shader {
        std::string name;
        std::string source; ///< uniform declarations plus the material() function
    };

    /// Adds a material and returns its id; a second add of a name replaces its source.
    MaterialId add(std::string_view name, std::string_view source);
    /// The id of `name`, or NO_MATERIAL (with a warning) when unknown.
    MaterialId find(std::string_view name) const;
    /// Null for an id out of range.
    const Shader* get(MaterialId id) const;
    size_t size() const { return shaders_.size(); }
    /// Bumped on every change, so back ends know to recompile.
    unsigned version() const { return version_; }

private:
    std::vector<Shader> shaders_;
    unsigned version_ = 0;
};

} // namespace engine

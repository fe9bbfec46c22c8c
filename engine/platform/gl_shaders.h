#pragma once
// Shader sources of the GL back end, written once for both GLSL 3.30 core and
// GLSL ES 3.00; only the prelude differs.

#include <string>
#include <string_view>

namespace engine {

enum class GlslDialect { CORE_330, ES_300 };

class GlShaders {
public:
    /// The version line and precision prelude of a dialect.
    static std::string prelude(GlslDialect dialect);
    /// Vertex shader of every batch.
    static std::string_view batch_vertex();
    /// Fragment shader of batches around a material function (empty: the default one).
    static std::string batch_fragment(std::string_view material_source);
    /// Vertex shader of full-screen passes (one triangle from gl_VertexID).
    static std::string_view fullscreen_vertex();
    static std::string_view copy_fragment();       ///< texture times u_scale
    static std::string_view bright_fragment();     ///< bloom bright pass
    static std::string_view blur_fragment();       ///< separable gaussian along u_direction
    static std::string_view light_fragment();      ///< radial point light
};

} // namespace engine

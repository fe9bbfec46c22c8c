/*
 * Supplies GLSL source text and compiles nothing itself. Except for the prelude, the sources carry
 * no version line, so prelude() has to be put in front of each. The batch vertex shader's outputs
 * feed the batch and light fragments, while the full-screen one gives just v_uv to the copy,
 * bright and blur passes; names and types must match across each pair.
 */
#include "engine/platform/gl_shaders.h"

namespace engine {

std::string GlShaders::prelude(GlslDialect dialect) {
    // GLSL ES gives fragment shaders no default float precision, so floats would not compile
    // without these lines.
    if (dialect == GlslDialect::ES_300) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

// Maps 0..u_view_size to -1..1: in a view 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5. The
// flip touches gl_Position alone, so v_position and v_screen_uv stay unflipped.
std::string_view GlShaders::batch_vertex() {
    return R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_view_size;
uniform float u_flip_y;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_position;
out vec2 v_screen_uv;
void main() {
    vec2 ndc = a_position / u_view_size * 2.0 - 1.0;
    ndc.y *= u_flip_y;
    v_uv = a_uv;
    v_color = a_color;
    v_position = a_position;
    v_screen_uv = a_position / u_view_size;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";
}

std::string GlShaders::batch_fragment(std::string_view material_source) {
    std::string s = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_position;
in vec2 v_screen_uv;
uniform sampler2D u_texture;
uniform float u_time;
out vec4 frag_color;
)";
    // A custom source must define material() with this same signature. It lands after the
    // uniforms, so it can read u_time and u_texture.
    if (material_source.empty())
        s += "vec4 material(vec4 color, vec2 uv, vec2 screen_uv) { return color; }\n";
    else
        s += std::string(material_source) + "\n";
    s += R"(
void main() {
    vec4 tex = texture(u_texture, v_uv);
    frag_color = material(tex * vec4(v_color.rgb * v_color.a, v_color.a), v_uv, v_screen_uv);
}
)";
    return s;
}

// Vertex ids 0, 1, 2 give p = (0,0), (2,0), (0,2), a triangle reaching past the screen whose
// visible part has v_uv in 0..1.
std::string_view GlShaders::fullscreen_vertex() {
    return R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

std::string_view GlShaders::copy_fragment() {
    return R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec4 u_scale;
out vec4 frag_color;
void main() { frag_color = texture(u_source, v_uv) * u_scale; }
)";
}

std::string_view GlShaders::bright_fragment() {
    return R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_threshold;
out vec4 frag_color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    frag_color = vec4(max(c - vec3(u_threshold), vec3(0.0)), 1.0);
}
)";
}

// The weights sum to 1 (0.227 + 2 * 0.316 + 2 * 0.070), which keeps brightness. The fractional
// offsets fall between texels, so the source needs linear filtering.
std::string_view GlShaders::blur_fragment() {
    return R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_direction;
out vec4 frag_color;
void main() {
    const float w0 = 0.2270270270;
    const float w1 = 0.3162162162;
    const float w2 = 0.0702702703;
    vec4 c = texture(u_source, v_uv) * w0;
    c += texture(u_source, v_uv + u_direction * 1.3846153846) * w1;
    c += texture(u_source, v_uv - u_direction * 1.3846153846) * w1;
    c += texture(u_source, v_uv + u_direction * 3.2307692308) * w2;
    c += texture(u_source, v_uv - u_direction * 3.2307692308) * w2;
    frag_color = c;
}
)";
}

// Squared falloff: at half the radius a = 0.5, so a quarter of the colour remains.
std::string_view GlShaders::light_fragment() {
    return R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_position;
in vec2 v_screen_uv;
uniform vec2 u_light_position;
uniform float u_light_radius;
out vec4 frag_color;
void main() {
    float d = length(v_position - u_light_position) / u_light_radius;
    float a = clamp(1.0 - d, 0.0, 1.0);
    frag_color = vec4(v_color.rgb * a * a, 1.0);
}
)";
}

} // namespace engine

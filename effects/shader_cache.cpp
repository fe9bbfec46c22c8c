/*
 * Holds the sources of the game's shader materials and gets each one used early. register_shaders
 * turns the table into material ids, which the caller hands to a ShaderCache node. Once in the
 * tree, that node places itself at the back, draws a patch per material and starts a task that
 * frees it after a frame. The table's order ties everything together: name_of, the returned ids
 * and the patches all follow it.
 */
#include "effects/shader_cache.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/scene/scene_tree.h"
#include "utilities/z_index.h"

ENGINE_REGISTER_CLASS(ShaderCache)

namespace {

// Each source is uniforms plus material(color, uv, screen_uv); colour is premultiplied.
constexpr std::string_view GEM_STASH_COOLDOWN = R"(
uniform float u_progress;
uniform vec4 u_color;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    vec2 d = uv - vec2(0.5);
    float angle = atan(d.x, -d.y) / 6.28318530718 + 0.5;
    float shown = step(angle, u_progress);
    return mix(color, u_color * color.a, shown * u_color.a);
}
)";

// Uses only the alpha of the incoming colour, as the shade. The tint is multiplied by its own
// alpha and the shade to stay premultiplied: 0.5 and 0.5 give 0.25.
constexpr std::string_view GRADIENT_SHADOW = R"(
uniform vec4 u_color;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float shade = color.a;
    return vec4(u_color.rgb * u_color.a * shade, u_color.a * shade);
}
)";

// With u_health at 0.3, the part where uv.x is at most 0.3 gets the full colour and the rest the
// empty one.
constexpr std::string_view ENEMY_HEALTH_BAR = R"(
uniform float u_health;
uniform vec4 u_full_color;
uniform vec4 u_empty_color;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    vec4 c = uv.x <= u_health ? u_full_color : u_empty_color;
    return vec4(c.rgb * c.a, c.a) * color.a;
}
)";

// d is 0 at the centre and 0.5 on the diamond through the middles of the sides. The glow rises
// from 0.35 and is cut off at 0.5.
constexpr std::string_view UPGRADE_DIAMOND_HIGHLIGHT = R"(
uniform float u_strength;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float d = abs(uv.x - 0.5) + abs(uv.y - 0.5);
    float edge = smoothstep(0.35, 0.5, d) * (1.0 - step(0.5, d));
    return color + vec4(edge * u_strength) * color.a;
}
)";

// Lights up from the uv.y = 1 side: at progress 0.25, points with uv.y of 0.75 or more are at full
// strength and the others at 0.35, alpha included.
constexpr std::string_view ARROW_TOWER_CAST = R"(
uniform float u_progress;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float shown = step(1.0 - uv.y, u_progress);
    return color * mix(0.35, 1.0, shown);
}
)";

// r grows from 0 at the centre to 1 at the middle of a side, and goes past 1 in the corners, hence
// the clamp. The flicker moves the blend towards the cool colour by up to 0.15.
constexpr std::string_view FIRE_TOWER_BALL = R"(
uniform vec4 u_hot;
uniform vec4 u_cool;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float r = length(uv - vec2(0.5)) * 2.0;
    float flicker = 0.5 + 0.5 * sin(u_time * 9.0 + r * 12.0);
    vec4 c = mix(u_hot, u_cool, clamp(r + 0.15 * flicker, 0.0, 1.0));
    return vec4(c.rgb * c.a, c.a) * color.a;
}
)";

// The weights add up to 1, so the grey of a premultiplied colour never exceeds its alpha and needs
// no division first.
constexpr std::string_view UPGRADE_GREY_SHADE = R"(
uniform float u_amount;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    return vec4(mix(color.rgb, vec3(grey), u_amount), color.a);
}
)";

// Diagonal bands: with a spacing of 8, x + y from 0 up to 4 is plain and from 4 up to 8 tinted.
// The lower limit of 1 prevents a division by zero.
constexpr std::string_view STRIPES = R"(
uniform vec4 u_tint;
uniform float u_spacing;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float s = step(0.5, fract((v_position.x + v_position.y) / max(u_spacing, 1.0)));
    return color * mix(vec4(1.0), u_tint, s);
}
)";

constexpr std::string_view EXPLOSION = R"(
uniform float u_progress;
uniform vec4 u_color;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float r = length(uv - vec2(0.5)) * 2.0;
    float ring = smoothstep(u_progress - 0.2, u_progress, r) * (1.0 - step(u_progress, r));
    float a = ring * (1.0 - u_progress) * u_color.a;
    return vec4(u_color.rgb * a, a) * color.a;
}
)";

const std::array<ShaderCache::ShaderEntry, ShaderCache::SHADER_COUNT> SHADERS = {{
    {"gem stash cooldown", "gem_stash_cooldown", GEM_STASH_COOLDOWN},
    {"gradient shadow", "gradient_shadow", GRADIENT_SHADOW},
    {"enemy health bar", "enemy_health_bar", ENEMY_HEALTH_BAR},
    {"upgrade diamond highlight", "upgrade_diamond_highlight", UPGRADE_DIAMOND_HIGHLIGHT},
    {"arrow tower cast", "arrow_tower_cast", ARROW_TOWER_CAST},
    {"fire tower ball", "fire_tower_ball", FIRE_TOWER_BALL},
    {"upgrade grey shade", "upgrade_grey_shade", UPGRADE_GREY_SHADE},
    {"stripes", "stripes", STRIPES},
    {"explosion", "explosion", EXPLOSION},
}};

} // namespace

const std::array<ShaderCache::ShaderEntry, ShaderCache::SHADER_COUNT>& ShaderCache::shaders() { return SHADERS; }

std::string_view ShaderCache::name_of(int index) {
    if (index < 0 || index >= SHADER_COUNT) return {};
    return SHADERS[size_t(index)].name;
}

std::vector<engine::MaterialId> ShaderCache::register_shaders(engine::ShaderRegistry& registry) {
    std::vector<engine::MaterialId> ids;
    ids.reserve(SHADERS.size());
    for (const ShaderEntry& e : SHADERS) {
        engine::MaterialId id = engine::NO_MATERIAL;
        // Looking the name up first makes a repeated call return the ids already there instead of
        // adding duplicates.
        for (size_t i = 0; i < registry.size(); ++i)
            if (registry.get(engine::MaterialId(i))->name == e.name) id = engine::MaterialId(i);
        if (id == engine::NO_MATERIAL) id = registry.add(e.name, e.source);
        ids.push_back(id);
    }
    return ids;
}

ShaderCache::ShaderCache(std::vector<engine::MaterialId> materials)
    : Node2D("ShaderCache"), materials_(std::move(materials)) {}

void ShaderCache::_ready() {
    // Under everything, so the faint rectangles never show over the game.
    ZIndex::set_layer(*this, ZIndex::BACKGROUND, -9);
    engine::detach(free_after_a_frame());
}

void ShaderCache::_draw(engine::Canvas& canvas) {
    ++draw_count_;
    float x = 0.0f;
    for (engine::MaterialId id : materials_) {
        canvas.set_material(id);
        // An alpha of 0.01 keeps the patch almost invisible while still drawing with the material.
        // The patches sit side by side, so nine of them span x from 0 to 72.
        canvas.draw_rect(engine::Rect2(x, 0.0f, RECT_SIZE, RECT_SIZE), engine::Color(1, 1, 1, 0.01f));
        x += RECT_SIZE;
    }
    // Put back so that the last material does not stay set on the canvas.
    canvas.set_material(engine::NO_MATERIAL);
}

engine::Task<> ShaderCache::free_after_a_frame() {
    co_await engine::next_frame();
    queue_free();
}

/*
 * Paints a test picture with one group of shapes per drawing feature. The constructor registers
 * the icon and the stripes material once; `draw` then sets the layers, camera and ambient light
 * before it submits shapes. Each group starts by setting an item state, whose transform gives the
 * origin for the shapes that follow it. The only thing that varies between calls is `time`, which
 * turns some of the polygons and the sprites.
 */
#include "sandbox/render_demo.h"

#include <cmath>
#include <numbers>
#include <vector>
#include "engine/render/image.h"

using namespace engine;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Draws a white disc with two dark eyes. Alpha falls from 1 to 0 over roughly the last pixel of
// the radius: for size 48, `c` is 23.5 and alpha is (1 - d) * 24, so it is full up to d = 23/24
// and zero from d = 1, which leaves the corners transparent. `size` must be at least 2, because
// `c` is a divisor and is 0 for size 1.
Image make_icon(int size) {
    Image img(size, size);
    const float c = float(size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(float(x) - c, float(y) - c) / c;
            float a = std::clamp((1.0f - d) * float(size) * 0.5f, 0.0f, 1.0f);
            bool eye = std::hypot(float(x) - c * 0.65f, float(y) - c * 0.8f) < c * 0.18f ||
                       std::hypot(float(x) - c * 1.35f, float(y) - c * 0.8f) < c * 0.18f;
            std::uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = eye ? 40 : 255;
            p[3] = std::uint8_t(a * 255.0f);
        }
    return img;
}

// Spaces the corners evenly round the circle, the first one at angle `phase`: six sides put them
// 60 degrees apart.
std::vector<Vec2> regular(Vec2 center, float radius, int sides, float phase = 0.0f) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) pts.push_back(center + Vec2::from_angle(phase + 2 * PI * float(i) / float(sides)) * radius);
    return pts;
}

// Alternates between the two radii, even points on `r_out` and odd ones on `r_in`, so five tips
// give ten points 36 degrees apart.
std::vector<Vec2> star(Vec2 center, float r_out, float r_in, int tips, float phase) {
    std::vector<Vec2> pts;
    for (int i = 0; i < tips * 2; ++i)
        pts.push_back(center + Vec2::from_angle(phase + PI * float(i) / float(tips)) * (i % 2 ? r_in : r_out));
    return pts;
}

} // namespace

RenderDemo::RenderDemo(TextureStore& textures, ShaderRegistry& shaders) {
    icon_ = textures.add_named("grunt_icon", make_icon(48));
    // The bands run diagonally because x + y is constant along them. With a spacing of 48, a sum
    // of 12 gives 0.25 and keeps the plain colour, while 36 gives 0.75 and takes the tint. The
    // uniform names must match those set in `draw`.
    stripes_ = shaders.add("demo_stripes", R"(
uniform vec4 u_tint;
uniform float u_spacing;
vec4 material(vec4 color, vec2 uv, vec2 screen_uv) {
    float s = step(0.5, fract((v_position.x + v_position.y) / u_spacing));
    return color * mix(vec4(1.0), u_tint, s);
}
)");
}

void RenderDemo::draw(Canvas& canvas, float time) const {
    const Color sky = Color::from_rgb24(0x1d2433);
    canvas.set_clear_color(sky);
    // Keeps the interface layer out of the lighting and bloom that the world layer gets.
    canvas.set_effects_layer_limit(UI_LAYER);
    Camera2D camera;
    // With the camera on the middle of the design area, world positions below can be read as
    // design pixels from the top left.
    camera.position = DESIGN_SIZE * 0.5f;
    canvas.set_layer_camera(WORLD_LAYER, camera);
    canvas.set_ambient_light(Color(0.45f, 0.45f, 0.5f, 1.0f));

    std::uint32_t tree = 0;
    // Starts a new item: the draw calls after it use this layer, depth and transform until the
    // next call. The counter gives each item a higher tree order than the one before, so items of
    // equal layer and z still have distinct places.
    auto item = [&](int layer, int z, Vec2 at = {}, float rotation = 0.0f) {
        ItemState s;
        s.layer = layer;
        s.z = z;
        s.tree_order = tree++;
        s.transform = Transform2D::make(at, rotation);
        canvas.set_item(s);
    };

    // Ground with a stripes material.
    item(WORLD_LAYER, -10);
    canvas.set_material(stripes_, MaterialParams().set_color("u_tint", Color(0.85f, 0.85f, 0.9f, 1)).set_float("u_spacing", 48));
    canvas.draw_rect(Rect2(0, 380, 1280, 340), Color::from_rgb24(0x3b4a5e));

    // Convex and concave polygons, one with a hole.
    item(WORLD_LAYER, 0, {140, 150});
    canvas.draw_polygon(regular({0, 0}, 80, 6, time), Color::from_rgb24(0x4caf50));
    item(WORLD_LAYER, 0, {340, 150});
    // The quarter turn back makes the first tip point straight up at time 0, as y grows downwards.
    canvas.draw_polygon(star({0, 0}, 90, 38, 5, -PI / 2 + time), Color::from_rgb24(0xffc107));
    item(WORLD_LAYER, 0, {540, 150});
    const std::vector<Vec2> frame = {{-80, -80}, {80, -80}, {80, 80}, {-80, 80}};
    // A radius of 45 stays inside the square, whose sides are 80 from the centre, however far the
    // pentagon has turned.
    const std::vector<std::vector<Vec2>> holes = {regular({0, 0}, 45, 5, time)};
    canvas.draw_polygon_with_holes(frame, holes, Color::from_rgb24(0x03a9f4));
    item(WORLD_LAYER, 0, {740, 150});
    const std::vector<Vec2> arrow = {{-80, -30}, {20, -30}, {20, -70}, {90, 0}, {20, 70}, {20, 30}, {-80, 30}};
    // One colour per corner, in the same order as `arrow`; the fourth, yellow, belongs to the tip
    // at (90, 0).
    const std::vector<Color> arrow_colors = {Color::from_rgb24(0xe91e63), Color::from_rgb24(0xe91e63),
                                             Color::from_rgb24(0xff9800), Color::from_rgb24(0xffeb3b),
                                             Color::from_rgb24(0xff9800), Color::from_rgb24(0xe91e63),
                                             Color::from_rgb24(0xe91e63)};
    canvas.draw_polygon_colors(arrow, arrow_colors);

    // Wide lines: each joint and cap.
    const std::vector<Vec2> zigzag = {{0, 0}, {60, 60}, {120, 0}, {180, 60}};
    const LineJoint joints[3] = {LineJoint::MITER, LineJoint::BEVEL, LineJoint::ROUND};
    const LineCap caps[3] = {LineCap::BUTT, LineCap::SQUARE, LineCap::ROUND};
    // Joints and caps are paired by index, which makes three rows 80 apart rather than all nine
    // combinations.
    for (int i = 0; i < 3; ++i) {
        item(WORLD_LAYER, 1, {880.0f, 70.0f + 80.0f * float(i)});
        LineStyle style;
        style.width = 18;
        style.joint = joints[i];
        style.cap = caps[i];
        canvas.draw_polyline(zigzag, Color(0.95f, 0.95f, 0.95f, 1), style);
    }

    // Circles, arcs and rounded rectangles.
    item(WORLD_LAYER, 0, {1180, 110});
    canvas.draw_circle({0, 0}, 50, Color::from_rgb24(0x9c27b0));
    canvas.draw_arc({0, 0}, 70, -PI * 0.8f, PI * 0.3f, Color::from_rgb24(0xce93d8), LineStyle{8, LineJoint::ROUND, LineCap::ROUND});
    item(WORLD_LAYER, 0, {1100, 230});
    canvas.draw_rounded_rect(Rect2(0, 0, 150, 80), 20, Color::from_rgb24(0x607d8b));
    canvas.draw_rounded_rect(Rect2(0, 0, 150, 80), 20, Color(1, 1, 1, 0.8f), false, 4);

    // A light and its occluder casting a shadow on the ground; a glowing orb.
    const Vec2 light_at{300, 450};
    canvas.add_light(WORLD_LAYER, PointLight2D{light_at, 560, Color(1.0f, 0.9f, 0.7f, 1), 1.8f, true});
    item(WORLD_LAYER, 2, {420, 520}, 0.2f);
    const std::vector<Vec2> block = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
    canvas.draw_polygon(block, Color::from_rgb24(0x795548));
    // The occluder gets its own transform, which repeats the position and rotation of the block's
    // item; change both together or the shadow parts from the block.
    canvas.add_occluder(WORLD_LAYER, block, Transform2D::make({420, 520}, 0.2f));
    item(WORLD_LAYER, 3, light_at);
    // Channels above 1 are brighter than white, which is what makes the orb glow through the
    // bloom.
    canvas.draw_circle({0, 0}, 22, Color(4.0f, 3.2f, 1.6f, 1));
    item(WORLD_LAYER, 3, {900, 520});
    canvas.draw_circle({0, 0}, 36, Color(1.5f, 6.0f, 7.0f, 1));
    canvas.draw_circle_outline({0, 0}, 60, Color(1.0f, 4.0f, 5.0f, 1), 6);

    // Instanced sprites.
    item(WORLD_LAYER, 4);
    // Each sprite carries its own transform, so the item stays at the origin. At scale 0.8 the 48
    // pixel icon is 38.4 wide, which fits the step of 50 without overlap.
    std::vector<SpriteInstance> sprites;
    for (int i = 0; i < 8; ++i)
        sprites.push_back({Transform2D::make({640.0f + 50.0f * float(i), 660.0f}, 0.1f * float(i) + time, {0.8f, 0.8f}),
                           Color(1.0f, 0.4f + 0.07f * float(i), 0.35f, 1)});
    canvas.draw_sprites(icon_, sprites);

    // Interface layer: a panel with markup text, unaffected by lights and bloom.
    item(UI_LAYER, 0);
    canvas.draw_rounded_rect(Rect2(40, 300, 560, 150), 16, Color(0.05f, 0.06f, 0.09f, 0.85f));
    TextStyle title;
    title.font_size = 40;
    canvas.draw_markup("[b]Corehold[/b] [color=#ffac02]renderer[/color]", {64, 312}, title);
    TextStyle body;
    body.font_size = 24;
    // The image name must be the one registered in the constructor. The two escaped bytes are a
    // UTF-8 non-breaking space, which keeps the icon and its count on one line.
    canvas.draw_markup("Wave [b][color=#ffac02]12[/color][/b] of 30: [img width=32 height=32 color=#fe5d55]grunt_icon[/img]"
                       "\xC2\xA0" "x25 grunts and [font_size=30][b]bosses[/b][/font_size] on the way.",
                       {64, 364}, body, 510);
}

/*
 * Draws small icons in one base colour from lines, circles and polygons, and translates between
 * glyph values and their names. The name lookups walk a shared table, while draw picks the shapes
 * in a switch, so a new glyph needs both a table row and a case. Draw wraps the canvas, centre,
 * half size and colour in a Pen, whose helpers turn unit coordinates into canvas positions; that
 * lets each case be written once for any size.
 */
#include "ui/icon_glyphs.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/render/canvas.h"
#include "utilities/shapes.h"

using engine::Color;
using engine::Vec2;

namespace {

constexpr std::array<std::pair<IconGlyphs::Glyph, std::string_view>, 42> NAMES = {{
    {IconGlyphs::Glyph::NONE, "NONE"}, {IconGlyphs::Glyph::ARROW, "ARROW"}, {IconGlyphs::Glyph::BATTERY, "BATTERY"},
    {IconGlyphs::Glyph::BOLT, "BOLT"}, {IconGlyphs::Glyph::BURST, "BURST"}, {IconGlyphs::Glyph::CANNON, "CANNON"},
    {IconGlyphs::Glyph::CHAIN, "CHAIN"}, {IconGlyphs::Glyph::CHEVRONS, "CHEVRONS"}, {IconGlyphs::Glyph::CLOCK, "CLOCK"},
    {IconGlyphs::Glyph::COIN, "COIN"}, {IconGlyphs::Glyph::CORE, "CORE"}, {IconGlyphs::Glyph::CROSS, "CROSS"},
    {IconGlyphs::Glyph::CROSSHAIR, "CROSSHAIR"}, {IconGlyphs::Glyph::CROWN, "CROWN"}, {IconGlyphs::Glyph::DROP, "DROP"},
    {IconGlyphs::Glyph::FLAG, "FLAG"}, {IconGlyphs::Glyph::FLAME, "FLAME"}, {IconGlyphs::Glyph::GEM, "GEM"},
    {IconGlyphs::Glyph::HAMMER, "HAMMER"}, {IconGlyphs::Glyph::HEART, "HEART"}, {IconGlyphs::Glyph::HOURGLASS, "HOURGLASS"},
    {IconGlyphs::Glyph::KEY, "KEY"}, {IconGlyphs::Glyph::LEAF, "LEAF"}, {IconGlyphs::Glyph::ORB, "ORB"},
    {IconGlyphs::Glyph::PERCENT, "PERCENT"}, {IconGlyphs::Glyph::PLAY, "PLAY"}, {IconGlyphs::Glyph::PLUS, "PLUS"},
    {IconGlyphs::Glyph::POOL, "POOL"}, {IconGlyphs::Glyph::PULSE, "PULSE"}, {IconGlyphs::Glyph::QUESTION, "QUESTION"},
    {IconGlyphs::Glyph::RINGS, "RINGS"}, {IconGlyphs::Glyph::SHIELD, "SHIELD"}, {IconGlyphs::Glyph::SNOWFLAKE, "SNOWFLAKE"},
    {IconGlyphs::Glyph::STACK, "STACK"}, {IconGlyphs::Glyph::STAR, "STAR"}, {IconGlyphs::Glyph::SUN, "SUN"},
    {IconGlyphs::Glyph::SWORD, "SWORD"}, {IconGlyphs::Glyph::TOKEN, "TOKEN"}, {IconGlyphs::Glyph::TRIPLE, "TRIPLE"},
    {IconGlyphs::Glyph::UP_ARROW, "UP_ARROW"}, {IconGlyphs::Glyph::WIND, "WIND"},
}};

/// Draws in a unit square ([-1, 1] on both axes, y down) scaled to the icon.
struct Pen {
    engine::Canvas& canvas;
    Vec2 c;
    float s;  // half the size
    Color color;

    // With size 32 at centre (100, 100), s is 16 and at(0.5, −0.5) is (108, 92): right of and
    // above the centre.
    Vec2 at(float x, float y) const { return c + Vec2{x * s, y * s}; }
    std::vector<Vec2> pts(std::initializer_list<Vec2> unit) const {
        std::vector<Vec2> out;
        for (Vec2 p : unit) out.push_back(at(p.x, p.y));
        return out;
    }
    // Points must run round the outline in order. Outlines such as the bolt, crown and stars are
    // concave, so draw_polygon has to cope with more than convex shapes.
    void poly(std::initializer_list<Vec2> unit) const { canvas.draw_polygon(pts(unit), color); }
    void poly(const std::vector<Vec2>& unit) const {
        std::vector<Vec2> out;
        for (Vec2 p : unit) out.push_back(at(p.x, p.y));
        canvas.draw_polygon(out, color);
    }
    // Widths are unit lengths too: the default 0.16 becomes 2.56 at s = 16, so strokes thicken
    // with the icon.
    void line(float x0, float y0, float x1, float y1, float w = 0.16f) const {
        canvas.draw_line(at(x0, y0), at(x1, y1), color, w * s);
    }
    void circle(float x, float y, float r) const { canvas.draw_circle(at(x, y), r * s, color, 24); }
    void ring(float x, float y, float r, float w = 0.14f) const { canvas.draw_circle_outline(at(x, y), r * s, color, w * s, 32); }
    void rect(float x0, float y0, float x1, float y1) const {
        // The helper takes two corners but the canvas wants a corner and a size, so (x0, y0) must
        // be the top left one.
        canvas.draw_rect({at(x0, y0), Vec2{(x1 - x0) * s, (y1 - y0) * s}}, color);
    }
    // Angles are in radians; with y down they grow clockwise, so −π/2 is the top and π/2 the
    // bottom. The round caps let an arc run smoothly into a line.
    void arc(float x, float y, float r, float a0, float a1, float w = 0.14f) const {
        engine::LineStyle style;
        style.width = w * s;
        style.cap = engine::LineCap::ROUND;
        canvas.draw_arc(at(x, y), r * s, a0, a1, color, style, 24);
    }
};

// Lays points * 2 corners π / points apart, even ones on the outer radius and odd ones on the
// inner. Five points give ten corners 36° apart, and the default turn puts the first tip at the
// top, as y points down. The result is in unit coordinates and still has to go through a Pen.
std::vector<Vec2> star_points(int points, float outer, float inner, float turn = -std::numbers::pi_v<float> / 2) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return out;
}

} // namespace

// The match is exact and case-sensitive: "SUN" finds a glyph, "sun" gives nullopt.
std::optional<IconGlyphs::Glyph> IconGlyphs::from_name(std::string_view name) {
    for (const auto& [glyph, n] : NAMES)
        if (n == name) return glyph;
    return std::nullopt;
}

// The view returned points at a string literal, so it stays valid for the whole run; a glyph
// without a row gives an empty view.
std::string_view IconGlyphs::name_of(Glyph glyph) {
    for (const auto& [g, n] : NAMES)
        if (g == glyph) return n;
    return "";
}

void IconGlyphs::draw(engine::Canvas& canvas, Glyph glyph, Vec2 center, float size, Color color) {
    const Pen p{canvas, center, size / 2.0f, color};
    constexpr float PI = std::numbers::pi_v<float>;
    // There is no default, so a value without a case draws nothing.
    switch (glyph) {
        case Glyph::NONE: break;
        case Glyph::ARROW:  // an arrow flying up and right
            p.line(-0.75f, 0.75f, 0.4f, -0.4f, 0.16f);
            p.poly({{0.8f, -0.8f}, {0.05f, -0.55f}, {0.55f, -0.05f}});
            // Fletching: three feathers across the tail.
            for (float t : {0.0f, 0.22f, 0.44f}) {
                // Stepping x up and y down by the same t stays on the shaft: t = 0.22 gives
                // (−0.53, 0.53). Each pass draws two strokes that meet there, one from above and
                // one from the right.
                const float x = -0.75f + t, y = 0.75f - t;
                p.line(x - 0.05f, y - 0.3f, x, y, 0.1f);
                p.line(x + 0.3f, y + 0.05f, x, y, 0.1f);
            }
            break;
        case Glyph::BATTERY:
            p.rect(-0.45f, -0.6f, 0.45f, 0.8f);
            p.rect(-0.18f, -0.8f, 0.18f, -0.6f);
            break;
        case Glyph::BOLT:
            p.poly({{0.2f, -0.9f}, {-0.55f, 0.1f}, {-0.05f, 0.1f}, {-0.2f, 0.9f}, {0.55f, -0.15f}, {0.05f, -0.15f}});
            break;
        case Glyph::BURST: p.poly(star_points(8, 0.9f, 0.45f)); break;
        case Glyph::CANNON:
            p.poly({{-0.75f, 0.05f}, {0.55f, -0.55f}, {0.75f, -0.15f}, {-0.55f, 0.45f}});
            p.circle(-0.3f, 0.5f, 0.32f);
            break;
        case Glyph::CHAIN:
            // The centres are 0.64 apart and the radii add up to 0.76, so the two links overlap.
            p.ring(-0.32f, 0.0f, 0.38f);
            p.ring(0.32f, 0.0f, 0.38f);
            break;
        case Glyph::CHEVRONS:
            // y shifts a whole upward chevron. Its lower edge is the upper one moved down by 0.25
            // and the chevrons are 0.5 apart, so the gaps are as tall as the bars.
            for (float y : {-0.45f, 0.05f, 0.55f})
                p.poly({{-0.7f, y + 0.2f}, {0.0f, y - 0.35f}, {0.7f, y + 0.2f}, {0.7f, y + 0.45f}, {0.0f, y - 0.1f},
                        {-0.7f, y + 0.45f}});
            break;
        case Glyph::CLOCK:
            p.ring(0, 0, 0.8f);
            p.line(0, 0, 0, -0.55f);
            p.line(0, 0, 0.4f, 0.2f);
            break;
        case Glyph::COIN:
            p.circle(0, 0, 0.8f);
            p.canvas.draw_circle_outline(p.at(0, 0), 0.52f * p.s, color.with_alpha(color.a * 0.45f), 0.12f * p.s, 32);
            break;
        case Glyph::CORE:
            p.poly(Shapes::circle(0.85f, 6));
            p.canvas.draw_circle(p.at(0, 0), 0.38f * p.s, color.with_alpha(color.a * 0.45f), 24);
            break;
        case Glyph::CROSS:
            p.line(-0.65f, -0.65f, 0.65f, 0.65f, 0.25f);
            p.line(0.65f, -0.65f, -0.65f, 0.65f, 0.25f);
            break;
        case Glyph::CROSSHAIR:
            p.ring(0, 0, 0.6f);
            p.line(0, -0.9f, 0, -0.3f);
            p.line(0, 0.3f, 0, 0.9f);
            p.line(-0.9f, 0, -0.3f, 0);
            p.line(0.3f, 0, 0.9f, 0);
            break;
        case Glyph::CROWN:
            p.poly({{-0.8f, 0.55f}, {-0.8f, -0.45f}, {-0.4f, 0.0f}, {0.0f, -0.7f}, {0.4f, 0.0f}, {0.8f, -0.45f}, {0.8f, 0.55f}});
            break;
        case Glyph::DROP: {
            std::vector<Vec2> d{{0.0f, -0.9f}};
            for (int i = 0; i <= 12; ++i) {
                // Sweeps from −27° through the bottom at 90° to 207° on a circle of radius 0.55
                // round (0, 0.3). It stops short of the top so that straight sides can run up to
                // the tip at (0, −0.9).
                const float a = -PI * 0.15f + PI * 1.3f * static_cast<float>(i) / 12.0f;
                d.push_back({std::cos(a) * 0.55f, 0.3f + std::sin(a) * 0.55f});
            }
            p.poly(d);
            break;
        }
        case Glyph::FLAG:
            p.line(-0.55f, -0.85f, -0.55f, 0.85f, 0.16f);
            p.poly({{-0.5f, -0.8f}, {0.75f, -0.45f}, {-0.5f, -0.05f}});
            break;
        case Glyph::FLAME:
            p.poly({{0.0f, -0.95f}, {0.45f, -0.3f}, {0.62f, 0.2f}, {0.45f, 0.65f}, {0.0f, 0.88f}, {-0.45f, 0.65f},
                    {-0.62f, 0.2f}, {-0.35f, -0.25f}, {-0.18f, 0.05f}});
            break;
        case Glyph::GEM:
            p.poly({{-0.75f, -0.25f}, {-0.4f, -0.7f}, {0.4f, -0.7f}, {0.75f, -0.25f}, {0.0f, 0.85f}});
            break;
        case Glyph::HAMMER:
            p.rect(-0.65f, -0.75f, 0.65f, -0.3f);
            p.rect(-0.12f, -0.3f, 0.12f, 0.85f);
            break;
        case Glyph::HEART: {
            std::vector<Vec2> h;
            for (int i = 0; i <= 24; ++i) {
                const float t = 2 * PI * static_cast<float>(i) / 24.0f;
                const float x = 16 * std::pow(std::sin(t), 3.0f);
                // The heart curve is written with y up, so the sign is flipped. At t = 0 y is −5,
                // the notch at about −0.21 after scaling; at t = π it is 17, the lower tip at
                // about 0.94. Dividing by 19 brings the widest x of 16 to 0.84.
                const float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
                h.push_back({x / 19.0f, y / 19.0f + 0.05f});
            }
            p.poly(h);
            break;
        }
        case Glyph::HOURGLASS:
            p.rect(-0.6f, -0.85f, 0.6f, -0.7f);
            p.rect(-0.6f, 0.7f, 0.6f, 0.85f);
            p.poly({{-0.5f, -0.7f}, {0.5f, -0.7f}, {0.0f, 0.0f}});
            p.poly({{0.0f, 0.0f}, {0.5f, 0.7f}, {-0.5f, 0.7f}});
            break;
        case Glyph::KEY:
            p.ring(-0.4f, 0.0f, 0.35f, 0.18f);
            // Starts where the ring ends: −0.4 + 0.35 = −0.05.
            p.line(-0.05f, 0.0f, 0.85f, 0.0f, 0.18f);
            p.line(0.6f, 0.0f, 0.6f, 0.35f, 0.16f);
            p.line(0.8f, 0.0f, 0.8f, 0.3f, 0.16f);
            break;
        case Glyph::LEAF:
            p.poly({{-0.7f, 0.7f}, {-0.6f, -0.2f}, {0.0f, -0.65f}, {0.8f, -0.8f}, {0.6f, 0.0f}, {0.1f, 0.6f}});
            break;
        case Glyph::ORB:
            p.poly(Shapes::rotate(Shapes::rounded_rectangle(1.2f, 1.2f, 0.15f, 4), PI / 4));
            break;
        case Glyph::PERCENT:
            p.circle(-0.45f, -0.45f, 0.25f);
            p.circle(0.45f, 0.45f, 0.25f);
            p.line(0.6f, -0.7f, -0.6f, 0.7f, 0.18f);
            break;
        case Glyph::PLAY: p.poly({{-0.5f, -0.75f}, {0.75f, 0.0f}, {-0.5f, 0.75f}}); break;
        case Glyph::PLUS:
            p.rect(-0.18f, -0.75f, 0.18f, 0.75f);
            p.rect(-0.75f, -0.18f, 0.75f, 0.18f);
            break;
        case Glyph::POOL:
            p.poly(Shapes::scale(Shapes::circle(1.0f, 24), {0.85f, 0.4f}));
            p.circle(-0.3f, -0.55f, 0.14f);
            p.circle(0.25f, -0.7f, 0.1f);
            break;
        case Glyph::PULSE:
            p.circle(0, 0, 0.25f);
            p.ring(0, 0, 0.55f, 0.12f);
            p.ring(0, 0, 0.85f, 0.1f);
            break;
        case Glyph::QUESTION:
            // Runs from the left over the top and ends near (0.07, 0.11), close to where the stem
            // starts.
            p.arc(0.0f, -0.3f, 0.42f, -PI, PI * 0.45f, 0.2f);
            p.line(0.12f, 0.1f, 0.0f, 0.35f, 0.2f);
            p.circle(0.0f, 0.72f, 0.13f);
            break;
        case Glyph::RINGS:
            p.circle(0, 0, 0.18f);
            p.ring(0, 0, 0.5f, 0.12f);
            // Each arc spans 0.6π, or 108°, which leaves gaps of 72° at the left and right.
            p.arc(0, 0, 0.85f, -PI * 0.8f, -PI * 0.2f, 0.12f);
            p.arc(0, 0, 0.85f, PI * 0.2f, PI * 0.8f, 0.12f);
            break;
        case Glyph::SHIELD:
            p.poly({{-0.7f, -0.7f}, {0.7f, -0.7f}, {0.7f, 0.0f}, {0.0f, 0.85f}, {-0.7f, 0.0f}});
            break;
        case Glyph::SNOWFLAKE:
            for (int i = 0; i < 3; ++i) {
                // Each line crosses the whole icon, so three of them 60° apart make six arms, the
                // first pair vertical.
                const float a = PI / 2 + PI * static_cast<float>(i) / 3.0f;
                p.line(std::cos(a) * 0.85f, std::sin(a) * 0.85f, -std::cos(a) * 0.85f, -std::sin(a) * 0.85f, 0.15f);
            }
            p.circle(0, 0, 0.2f);
            break;
        case Glyph::STACK:
            // Each diamond is 0.6 tall and they are 0.45 apart, so neighbours overlap by 0.15 in
            // the middle and part towards the sides.
            for (float y : {0.45f, 0.0f, -0.45f})
                p.poly({{-0.8f, y}, {0.0f, y - 0.3f}, {0.8f, y}, {0.0f, y + 0.3f}});
            break;
        case Glyph::STAR: p.poly(star_points(5, 0.9f, 0.4f)); break;
        case Glyph::SUN:
            p.circle(0, 0, 0.42f);
            for (int i = 0; i < 8; ++i) {
                // Eight rays 45° apart start at 0.6, which leaves a gap of 0.18 round the disc of
                // radius 0.42.
                const float a = PI * static_cast<float>(i) / 4.0f;
                p.line(std::cos(a) * 0.6f, std::sin(a) * 0.6f, std::cos(a) * 0.88f, std::sin(a) * 0.88f, 0.14f);
            }
            break;
        case Glyph::SWORD:
            p.poly({{0.8f, -0.8f}, {0.65f, -0.4f}, {-0.3f, 0.55f}, {-0.55f, 0.3f}, {0.4f, -0.65f}});
            p.line(-0.65f, 0.2f, -0.2f, 0.65f, 0.16f);
            p.line(-0.45f, 0.45f, -0.8f, 0.8f, 0.18f);
            break;
        case Glyph::TOKEN:
            p.poly(Shapes::circle(0.85f, 8));
            p.canvas.draw_polygon(
                [&] {
                    std::vector<Vec2> out;
                    for (Vec2 q : star_points(4, 0.5f, 0.2f)) out.push_back(p.at(q.x, q.y));
                    return out;
                }(),
                color.with_alpha(color.a * 0.45f));
            break;
        case Glyph::TRIPLE:
            for (float x : {-0.55f, 0.0f, 0.55f}) {
                // The shaft ends at −0.3, just inside the head whose base is at −0.25, so the two
                // join without a gap.
                p.line(x, 0.8f, x, -0.3f, 0.14f);
                p.poly({{x - 0.22f, -0.25f}, {x, -0.8f}, {x + 0.22f, -0.25f}});
            }
            break;
        case Glyph::UP_ARROW:
            p.poly({{0.0f, -0.85f}, {0.75f, 0.0f}, {0.28f, 0.0f}, {0.28f, 0.8f}, {-0.28f, 0.8f}, {-0.28f, 0.0f}, {-0.75f, 0.0f}});
            break;
        case Glyph::WIND:
            // Ends at its lowest point, y = −0.35 + 0.28 = −0.07, exactly where the next line
            // ends.
            p.arc(0.25f, -0.35f, 0.28f, -PI, PI * 0.5f, 0.14f);
            p.line(-0.8f, -0.07f, 0.25f, -0.07f, 0.14f);
            // Starts at its top, (0, 0.1), where the next line ends, and curls down and round to
            // the left.
            p.arc(0.0f, 0.35f, 0.25f, -PI * 0.5f, PI, 0.14f);
            p.line(-0.8f, 0.1f, 0.0f, 0.1f, 0.14f);
            p.line(-0.8f, 0.45f, 0.55f, 0.45f, 0.14f);
            break;
    }
}

/*
 * Turns a string into filled letter shapes and matching light occluders, laid out from left to
 * right. When the label becomes ready it defers `build_letters`, which decodes the text, asks
 * `outline_source` for each glyph and flattens it with `contour_points`. The nodes go under the
 * label's parent, not under the label, and are kept here as handles. `text` and `outline_source`
 * must therefore be set before the deferred call runs.
 */
#include "ui/long_shadow_label.h"

#include <memory>

#include "engine/scene/camera.h"
#include "effects/polygon_node.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "utilities/shapes.h"

ENGINE_REGISTER_CLASS_WITH_PROPERTIES(LongShadowLabel)

void LongShadowLabel::bind_properties(engine::ClassBuilder<LongShadowLabel>& b) {
    b.property("text", &LongShadowLabel::text);
}

namespace {

// Decodes UTF-8; a broken sequence becomes U+FFFD so a bad title never stops the loop.
std::vector<char32_t> decode_utf8(const std::string& s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, 0 to 3; -1 marks a byte that can't
        // start a sequence.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The second test catches a sequence cut off by the end of the string, so the loop below
        // never reads past it.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload. For C3 A9, `extra` is 1 and the mask 0x1F, which
        // leaves 3; adding the low six bits of A9 (0x29) gives 0xE9.
        char32_t cp = extra == 0 ? c : char32_t(c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = ok && (cc >> 6) == 0x2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : char32_t(0xFFFD));
        // After a broken sequence only one byte is skipped, so a good character right behind it is
        // still decoded.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

} // namespace

LongShadowLabel::LongShadowLabel() : Node2D("LongShadowLabel") {}

std::vector<engine::Vec2> LongShadowLabel::contour_points(const engine::GlyphOutline& outline) {
    std::vector<engine::Vec2> out;
    if (outline.contours.empty()) return out;
    const std::vector<engine::OutlinePoint>& c = outline.contours.front();
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        const engine::OutlinePoint& p = c[i];
        if (p.on_curve) {
            out.push_back(p.position);
            continue;
        }
        // The contour is closed, so neighbours wrap round; adding `n` before subtracting keeps the
        // unsigned index from underflowing at 0.
        const engine::OutlinePoint& prev = c[(i + n - 1) % n];
        const engine::OutlinePoint& next = c[(i + 1) % n];
        // Two off-curve points in a row imply an on-curve point half way.
        const engine::Vec2 from = prev.on_curve ? prev.position : (prev.position + p.position) * 0.5f;
        const engine::Vec2 to = next.on_curve ? next.position : (next.position + p.position) * 0.5f;
        // The curve's end points are not added here. On-curve (0,0), off-curve (10,0), on-curve
        // (10,10) gives (7.5,2.5) at t = 0.5.
        for (float t : {0.25f, 0.5f, 0.75f}) out.push_back(Shapes::quadratic_bezier(from, p.position, to, t));
    }
    return out;
}

void LongShadowLabel::_ready() {
    // The parent is busy with its own children now; add the letters after the frame.
    if (engine::SceneTree* tree = get_tree()) {
        // The label may be gone by the time the deferred call runs, so it holds a handle and
        // checks it.
        engine::Handle<LongShadowLabel> self(this);
        tree->call_deferred([self] {
            if (LongShadowLabel* l = self.get()) l->build_letters();
        });
    }
}

void LongShadowLabel::build_letters() {
    if (!outline_source) {
        engine::log_warning("LongShadowLabel: no outline source, the title '" + text + "' casts no shadow");
        return;
    }
    engine::Node* parent = get_parent();
    if (!parent) return;
    float pen = 0.0f;
    for (char32_t ch : decode_utf8(text)) {
        engine::GlyphOutline outline;
        if (!outline_source(ch, outline)) continue;
        // The letters are siblings of the label, so its own position has to be added to the pen.
        const engine::Vec2 place = get_position() + engine::Vec2{pen, 0.0f};
        // The pen moves before the point check, so a glyph with an advance but no shape, such as a
        // space, still takes up its width.
        pen += outline.advance;
        std::vector<engine::Vec2> points = contour_points(outline);
        if (points.size() < 3) continue;

        auto* polygon = parent->make_child<PolygonNode>("LetterPolygon");
        polygon->set_polygon(points);
        polygon->set_color({1, 1, 1, 1});
        polygon->set_position(place + engine::Vec2{0.0f, -POLYGON_RISE});
        polygons_.emplace_back(polygon);

        auto* occluder = parent->make_child<engine::LightOccluder>("LetterOccluder");
        // The points are moved out only here, after the polygon has used them.
        occluder->polygon = std::move(points);
        occluder->set_position(place + engine::Vec2{0.0f, OCCLUDER_DROP});
        occluders_.emplace_back(occluder);
    }
}

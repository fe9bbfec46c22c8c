#pragma once
// LongShadowLabel: a title whose letters cast light shadows. For each
// character it takes the glyph's outline (size 128, default font) and adds
// to its parent, at the end of the frame, a white filled polygon of the
// letter 300 pixels above its place and a light occluder of it 140 pixels
// below. Only a glyph's first contour is used, so the holes of letters
// such as "o" stay filled.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/camera.h"
#include "engine/scene/node2d.h"
#include "engine/text/text_shaper.h"

class PolygonNode;

class LongShadowLabel : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(LongShadowLabel, engine::Node2D)

public:
    static constexpr float GLYPH_SIZE = 128.0f;
    static constexpr float POLYGON_RISE = 300.0f;
    static constexpr float OCCLUDER_DROP = 140.0f;

    /// Gives a character's outline at GLYPH_SIZE in the default font; false when it has none.
    using OutlineSource = std::function<bool(char32_t, engine::GlyphOutline&)>;

    LongShadowLabel();

    std::string text;
    /// Where the outlines come from (the platform's font service); none builds nothing.
    OutlineSource outline_source;

    /// The points of the first contour, each quadratic off-curve point replaced
    /// by its curve's points at t = 0.25, 0.5 and 0.75.
    static std::vector<engine::Vec2> contour_points(const engine::GlyphOutline& outline);

    /// The letter polygons and occluders made so far.
    const std::vector<engine::Handle<PolygonNode>>& get_letter_polygons() const { return polygons_; }
    const std::vector<engine::Handle<engine::LightOccluder>>& get_letter_occluders() const { return occluders_; }

protected:
    void _ready() override;

private:
    void build_letters();

    std::vector<engine::Handle<PolygonNode>> polygons_;
    std::vector<engine::Handle<engine::LightOccluder>> occluders_;
};

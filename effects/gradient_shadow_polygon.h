#pragma once
// GradientShadowPolygon: the soft shadow band that a raised object casts
// toward the lower right (light from the upper left). The band runs from
// the casting edge (two occluder points) for `shadow_length` pixels along
// the 45-degree diagonal, at `start_opacity` of the SHADOW colour for its
// first fifth, then fading to nothing. It shows only while the shadows
// preference is on. Without a follow node it has no per-step work, and it
// follows only while something draws the tree.

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/scene/node2d.h"

class GradientShadowPolygon : public engine::Node2D {
    ENGINE_CLASS_WITH_PROPERTIES(GradientShadowPolygon, engine::Node2D)

public:
    /// Share of the length drawn at full start opacity before the fade begins.
    static constexpr float SOLID_PART = 0.2f;

    GradientShadowPolygon();

    /// The object the shadow belongs to.
    engine::Handle<engine::Node2D> base_node;
    /// An object whose place and scale the shadow follows; none for a still shadow.
    engine::Handle<engine::Node2D> follow_node;
    /// Ends of the casting edge, in the shadow's own coordinates.
    std::array<engine::Vec2, 2> occluder_points{};
    float shadow_length = 200.0f;
    float start_opacity = 0.15f;

    /// The unit diagonal the band runs along: right and down.
    static engine::Vec2 direction();
    /// p0, p0 + d * length, p1 + d * length, p1.
    std::vector<engine::Vec2> get_band() const;
    /// Opacity of the band at `distance` pixels from the casting edge along the diagonal.
    float opacity_at(float distance) const;

    void _draw(engine::Canvas& canvas) override;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void on_shadows_changed(bool enabled);
    void follow();
};

/*
 * Tests the shadow effects: the gradient band cast by an edge, the background gradient texture,
 * the canvas that holds occluders, the shader warm-up node and the label with long letter shadows.
 * Geometry is checked against values worked out by hand. Nodes are added to a small test world and
 * stepped with ticks, since followers, deferred setup and freeing take effect there; drawing is
 * checked by calling _draw on a canvas and reading the commands or vertices, with no GL. The
 * active shadow canvas is static, so it can carry over between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/gradient_shadow_polygon.h"
#include "effects/gradient_shadow_texture.h"
#include "engine/scene/camera.h"
#include "effects/offscreen_view.h"
#include "effects/polygon_node.h"
#include "effects/shader_cache.h"
#include "effects/shadow_canvas.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_registry.h"
#include "engine/render/texture_store.h"
#include "engine/scene/scene_tree.h"
#include "ui/long_shadow_label.h"
#include "utilities/settings.h"
#include "utilities/z_index.h"
#include "ui_world.h"

using engine::Vec2;

namespace {

void expect_near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

GradientShadowPolygon* add_band(UiWorld& w) {
    auto band = std::make_unique<GradientShadowPolygon>();
    band->occluder_points = {Vec2{0, -20}, Vec2{0, 20}};
    return static_cast<GradientShadowPolygon*>(w.root()->add_child(std::move(band)));
}

} // namespace

TEST(GradientShadowPolygon, DefaultBandIsAParallelogramThatFadesOutAlongTheDiagonal) {
    UiWorld w;
    GradientShadowPolygon* band = add_band(w);
    // The band runs 200 along the diagonal, which is 200 / sqrt(2) = 141.42 on x and on y.
    const float reach = 200.0f / std::sqrt(2.0f);
    const std::vector<Vec2> quad = band->get_band();
    ASSERT_EQ(quad.size(), 4u);
    expect_near(quad[0], {0, -20});
    expect_near(quad[1], {reach, -20 + reach});
    expect_near(quad[2], {reach, 20 + reach});
    expect_near(quad[3], {0, 20});
    EXPECT_NEAR((quad[1] - quad[0]).length(), 200.0f, 1e-3f);

    struct Case {
        float distance;
        float opacity;
    };
    // Opacity holds at 0.15 up to 40, then falls in a straight line to 0 at 200: 120 is halfway,
    // so 0.15 / 2 = 0.075. Past 200 it stays at 0 rather than going negative.
    for (const Case c : {Case{0, 0.15f}, Case{20, 0.15f}, Case{40, 0.15f}, Case{120, 0.075f}, Case{200, 0.0f},
                         Case{250, 0.0f}})
        EXPECT_NEAR(band->opacity_at(c.distance), c.opacity, 1e-5f) << "at " << c.distance;
}

TEST(GradientShadowPolygon, DrawsTheShadowColourFadingToNothingAtTheFarEdge) {
    UiWorld w;
    GradientShadowPolygon* band = add_band(w);
    // An edge square to the diagonal through the origin, as callers give it.
    band->occluder_points = {Vec2{-14.142136f, 14.142136f}, Vec2{14.142136f, -14.142136f}};
    engine::TextureStore textures;
    engine::Canvas canvas(textures);
    canvas.begin_frame({1280, 720});
    canvas.set_item({});
    band->_draw(canvas);
    const engine::DrawData& d = canvas.finish();
    ASSERT_FALSE(d.vertices.empty());
    const Vec2 dir = GradientShadowPolygon::direction();
    for (const engine::Vertex& v : d.vertices) {
        const float along = v.position.dot(dir);  // distance from the casting edge
        // Vertex colours may be premultiplied; either way the alpha is the band's opacity.
        EXPECT_NEAR(v.color.a, band->opacity_at(along), 1e-3f) << along;
    }
}

TEST(GradientShadowPolygon, FollowsTheShadowsPreference) {
    // The preference is off before the band is added, so this covers the state taken on entry; the
    // later steps cover a band already in the tree, which apply_shadows updates.
    UiWorld w(BuildFlags{}, "shadows=false\n");
    Settings& settings = w.service<Settings>();
    ASSERT_FALSE(settings.user_prefs->shadows);
    GradientShadowPolygon* band = add_band(w);
    EXPECT_FALSE(band->is_visible());
    settings.user_prefs->shadows = true;
    settings.apply_shadows();
    EXPECT_TRUE(band->is_visible());
    settings.user_prefs->shadows = false;
    settings.apply_shadows();
    EXPECT_FALSE(band->is_visible());
}

TEST(GradientShadowPolygon, StillBandsHaveNoStepWorkAndFollowersTrackTheirNodeWhileDrawn) {
    UiWorld w;
    GradientShadowPolygon* still = add_band(w);
    EXPECT_FALSE(still->is_physics_processing());
    EXPECT_EQ(still->get_process_mode(), engine::Node::ProcessMode::ALWAYS);

    auto* base = w.root()->make_child<engine::Node2D>("Tower");
    base->set_position({100, 100});
    auto* sprite = base->make_child<engine::Node2D>("Sprite");
    auto band = std::make_unique<GradientShadowPolygon>();
    band->base_node = base;
    band->follow_node = sprite;
    auto* follower = static_cast<GradientShadowPolygon*>(base->add_child(std::move(band)));
    EXPECT_TRUE(follower->is_physics_processing());
    sprite->set_position({0, -30});
    sprite->set_scale({1.5f, 1.5f});
    // Nothing draws the tree yet (a headless run): the band stays put.
    w.run_ticks(1);
    expect_near(follower->get_position(), {0, 0});
    // note_drawn stands in for a renderer: once the tree counts as drawn, the next tick moves the
    // band.
    w.tree().note_drawn();
    w.run_ticks(1);
    // The band is a child of the tower, so it gets the sprite's local offset (0, -30), not a
    // position with the tower's (100, 100) added.
    expect_near(follower->get_position(), {0, -30});
    expect_near(follower->get_scale(), {1.5f, 1.5f});
}

TEST(GradientShadowTexture, SizeFollowsViewAndCameraZoom) {
    UiWorld w;
    auto* tex = w.root()->make_child<GradientShadowTexture>();
    EXPECT_EQ(tex->get_z_index(), ZIndex::z_for(ZIndex::BACKGROUND, -1));
    EXPECT_FALSE(tex->is_z_relative());
    const Vec2 view{1000, 600};
    struct Case {
        float zoom;
        Vec2 size;
    };
    // The size is 1.25 times the view, divided by the zoom when that is below 1: 1000 * 1.25 / 0.5
    // = 2500. At zoom 2 the texture keeps the size of zoom 1. The position is minus half of 1250 x
    // 750 in the three cases, whatever the zoom.
    for (const Case c : {Case{0.5f, {2500, 1500}}, Case{1.0f, {1250, 750}}, Case{2.0f, {1250, 750}}}) {
        tex->fit_to_view(view, {c.zoom, c.zoom});
        expect_near(tex->size, c.size);
        expect_near(tex->get_position(), {-625, -375});
    }
    // The camera callback passes no view, so the one from the last fit is used: 1000 * 1.25 / 0.25
    // = 5000.
    tex->on_camera_zoom_changed({0.25f, 0.25f});
    expect_near(tex->size, {5000, 3000});
}

TEST(ShadowCanvas, SetupMakesItActiveAndWakesWaiters) {
    UiWorld w;
    // A canvas left active by an earlier test would let the waiter finish at once.
    ShadowCanvas::active_shadow_canvas.reset();
    engine::Handle<ShadowCanvas> got;
    // The lambda captures nothing, because captures live in the lambda object and not in the
    // coroutine frame. The result goes out through a reference, so the handle passed in must
    // outlive the wait.
    auto wait = [](engine::Handle<ShadowCanvas>& out) -> engine::Task<> {
        out = co_await ShadowCanvas::shadow_canvas_ready();
    };
    engine::detach(wait(got));
    EXPECT_FALSE(got.is_valid());

    auto* canvas = static_cast<ShadowCanvas*>(w.root()->add_child(ShadowCanvas::Scene::instantiate()));
    canvas->setup({-100, -50}, {800, 400});
    EXPECT_TRUE(got.refers_to(canvas));
    EXPECT_TRUE(ShadowCanvas::active_shadow_canvas.refers_to(canvas));
    EXPECT_EQ(canvas->get_viewport()->get_size(), Vec2(800, 400));
    EXPECT_EQ(canvas->get_shadow_texture()->get_position(), Vec2(-100, -50));
    // This occluder sits at the far corner, (-100 + 800, -50 + 400); the texture's own one is 20
    // short of the size on both axes.
    EXPECT_EQ(canvas->get_dummy_occluder()->get_position(), Vec2(700, 350));
    EXPECT_EQ(canvas->get_shadow_texture()->get_dummy_occluder()->get_position(), Vec2(780, 380));

    // A later waiter gets the active canvas at once.
    engine::Handle<ShadowCanvas> again;
    engine::detach(wait(again));
    EXPECT_TRUE(again.refers_to(canvas));

    canvas->destroy();
    EXPECT_FALSE(ShadowCanvas::active_shadow_canvas.is_valid());
    w.run_ticks(1);
    EXPECT_FALSE(got.is_valid());
}

TEST(ShadowCanvas, OccludersTakeAndFollowTheirNodesTransform) {
    UiWorld w;
    auto* canvas = static_cast<ShadowCanvas*>(w.root()->add_child(ShadowCanvas::Scene::instantiate()));
    canvas->setup({}, {256, 256});
    auto* tower = w.root()->make_child<engine::Node2D>("Tower");
    tower->set_position({40, 60});
    tower->set_rotation(0.5f);
    const std::vector<Vec2> square = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    engine::Handle<engine::LightOccluder> occ(canvas->create_occluder(square, tower));
    EXPECT_EQ(occ->polygon, square);
    expect_near(occ->get_position(), {40, 60});
    EXPECT_NEAR(occ->get_rotation(), 0.5f, 1e-5f);
    tower->set_position({90, 10});
    tower->set_scale({2, 2});
    w.run_ticks(1);
    expect_near(occ->get_position(), {90, 10});
    expect_near(occ->get_scale(), {2, 2});
    // A freed node takes its occluder with it.
    tower->queue_free();
    w.run_ticks(2);
    EXPECT_FALSE(occ.is_valid());
    canvas->destroy();
}

TEST(ShaderCache, RegistersTheNineShadersOnceAndFreesItselfAfterAFrame) {
    UiWorld w;
    engine::ShaderRegistry registry;
    const std::vector<engine::MaterialId> ids = ShaderCache::register_shaders(registry);
    ASSERT_EQ(ids.size(), 9u);
    EXPECT_EQ(registry.size(), 9u);
    EXPECT_EQ(ShaderCache::register_shaders(registry), ids);  // a second warm-up adds nothing
    EXPECT_EQ(registry.find("gradient_shadow"), ids[1]);
    EXPECT_EQ(ShaderCache::name_of(8), "explosion");
    // Valid indices run from 0 to 8; one past the end gives an empty name.
    EXPECT_EQ(ShaderCache::name_of(9), "");

    engine::Handle<ShaderCache> cache(
        static_cast<ShaderCache*>(w.root()->add_child(std::make_unique<ShaderCache>(ids))));
    engine::TextureStore textures;
    engine::Canvas canvas(textures);
    canvas.begin_frame({1280, 720});
    cache->_draw(canvas);
    EXPECT_EQ(canvas.command_count(), 9u);  // one rectangle per material
    w.run_ticks(1);
    EXPECT_FALSE(cache.is_valid());
}

TEST(LongShadowLabel, OffCurvePointsBecomeThreeCurvePoints) {
    engine::GlyphOutline outline;
    // A triangle with one curved edge, then two off-curve points in a row.
    outline.contours = {{{{0, 0}, true}, {{10, -10}, false}, {{20, 0}, true}, {{20, 20}, false}, {{0, 20}, false}},
                        {{{5, 5}, true}}};
    const std::vector<Vec2> pts = LongShadowLabel::contour_points(outline);
    // Two on-curve points give one point each and three off-curve points give three each: 2 + 9 =
    // 11. The second contour has a single point and adds nothing.
    ASSERT_EQ(pts.size(), 2u + 3u * 3u);
    expect_near(pts[0], {0, 0});
    expect_near(pts[2], {10, -5});  // the middle of the curve from (0,0) over (10,-10) to (20,0)
    expect_near(pts[4], {20, 0});
    // Off-curve (20,20): from (20,0) to the midpoint (10,20) of the two off-curve points.
    expect_near(pts[6], Vec2{20, 0} * 0.25f + Vec2{20, 20} * 0.5f + Vec2{10, 20} * 0.25f);
    // Off-curve (0,20): from (10,20) to (0,0), which is on-curve (wrapping round).
    expect_near(pts[9], Vec2{10, 20} * 0.25f + Vec2{0, 20} * 0.5f + Vec2{0, 0} * 0.25f);
}

TEST(LongShadowLabel, AddsALetterPolygonAboveAndAnOccluderBelowEachCharacter) {
    UiWorld w;
    auto* parent = w.root()->make_child<engine::Node2D>("Title");
    auto label = std::make_unique<LongShadowLabel>();
    label->text = "AB";
    label->set_position({100, 50});
    // This source stands in for font outlines; A advances 70, which places the second letter at x
    // = 100 + 70 = 170.
    label->outline_source = [](char32_t ch, engine::GlyphOutline& out) {
        out.advance = ch == U'A' ? 70.0f : 60.0f;
        out.contours = {{{{0, 0}, true}, {{50, 0}, true}, {{25, -90}, true}}};
        return true;
    };
    auto* l = static_cast<LongShadowLabel*>(parent->add_child(std::move(label)));
    EXPECT_TRUE(l->get_letter_polygons().empty());  // made at the end of the frame
    w.run_ticks(1);
    ASSERT_EQ(l->get_letter_polygons().size(), 2u);
    ASSERT_EQ(l->get_letter_occluders().size(), 2u);
    EXPECT_EQ(l->get_letter_polygons()[0]->get_parent(), parent);
    // Letter polygons sit 300 above the label's y of 50, at -250; occluders sit 140 below it, at
    // 190.
    expect_near(l->get_letter_polygons()[0]->get_position(), {100, -250});
    expect_near(l->get_letter_polygons()[1]->get_position(), {170, -250});
    expect_near(l->get_letter_occluders()[1]->get_position(), {170, 190});
    EXPECT_EQ(l->get_letter_occluders()[0]->polygon.size(), 3u);
}

TEST(LongShadowLabel, WithoutOutlinesItWarnsAndAddsNothing) {
    UiWorld w;
    auto label = std::make_unique<LongShadowLabel>();
    // No outline source is set, and the text starts with bytes that are not valid UTF-8; the label
    // must get through the tick and add no letters.
    label->text = "\xff\xfe broken";
    auto* l = static_cast<LongShadowLabel*>(w.root()->add_child(std::move(label)));
    w.run_ticks(1);
    EXPECT_TRUE(l->get_letter_polygons().empty());
    l->outline_source = [](char32_t, engine::GlyphOutline&) { return false; };
}

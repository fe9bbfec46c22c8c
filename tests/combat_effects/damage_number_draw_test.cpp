/*
 * Draws one damage number through a real canvas and text system, then measures the recorded
 * vertices to check where the number appears and how large it is. Fill and shadow are told apart
 * by their colours, because a recording is one mesh without names. Each test lets the number
 * settle for 15 frames before it measures.
 */
#include <limits>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "effects/combat/damage_number_manager.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_system.h"
#include "gameplay/damage/damage_entity.h"

namespace {

/// The box of a recording's vertices of one colour (alpha ignored).
struct Box {
    // The limits start inverted, so the first vertex sets all four sides. The initialisers of
    // right, top and bottom read left, which must therefore stay declared first. While count is 0
    // the sides mean nothing, so callers check it before using them.
    float left = std::numeric_limits<float>::max(), right = -left, top = left, bottom = -left;
    int count = 0;
};

// A vertex counts when its red, green and blue are each within 0.001 of the colour asked for.
// Alpha is left out, so a partly faded number is still found.
Box box_of(const engine::DrawRecording& rec, engine::Color color) {
    Box b;
    for (const engine::Vertex& v : rec.mesh().vertices) {
        if (std::abs(v.color.r - color.r) > 1e-3f || std::abs(v.color.g - color.g) > 1e-3f ||
            std::abs(v.color.b - color.b) > 1e-3f)
            continue;
        b.left = std::min(b.left, v.position.x);
        b.right = std::max(b.right, v.position.x);
        b.top = std::min(b.top, v.position.y);
        b.bottom = std::max(b.bottom, v.position.y);
        ++b.count;
    }
    return b;
}

/// A manager in ALL mode with one number of `damage` at (300, 200), and a canvas with real text.
struct OneNumber {
    engine::SceneTree tree;
    DamageNumberManager* manager = tree.get_root()->make_child<DamageNumberManager>();
    engine::FreeTypeShaper shaper;
    engine::TextureStore textures;
    // The text system needs the shaper and texture store, and the canvas needs the store and text
    // system, so the declaration order matters: members are built from top to bottom and destroyed
    // in reverse.
    engine::TextSystem text{shaper, textures};
    engine::Canvas canvas{textures, &text};

    explicit OneNumber(double damage, int crit_level = 0) {
        DamageNumberManager::set_display_mode_reader([] { return DamageNumberManager::DisplayMode::ALL; });
        DamageEntity hit;
        hit.damage = damage;
        hit.damage_number_props.global_position = {300, 200};
        hit.damage_number_props.crit_level = crit_level;
        manager->show_damage_number(hit);
    }
    // The reader is static and would otherwise carry over into the next test.
    ~OneNumber() { DamageNumberManager::set_display_mode_reader(nullptr); }

    // Records one drawing of the manager alone, called directly through CanvasItem instead of by a
    // pass over the tree.
    engine::DrawRecording draw() {
        engine::DrawRecording rec;
        canvas.begin_frame({1280, 720});
        canvas.begin_recording(rec);
        static_cast<engine::CanvasItem*>(manager)->_draw(canvas);
        canvas.end_recording();
        return rec;
    }
};

TEST(DamageNumberDrawing, CentredOnTheNumberWithItsShadowFourUnitsLowerAndRising) {
    OneNumber scene(250, 1);
    DamageNumberManager* manager = scene.manager;
    auto draw = [&] { return scene.draw(); };

    for (int i = 0; i < 15; ++i) manager->update_damage_numbers(1.0 / 60.0);  // settled size, age 0.25
    // This refers to the live slot, so its position moves with later updates; the boxes measured
    // below are copies and keep the early state.
    const DamageNumber& n = manager->get_slots()[0];
    engine::DrawRecording early = draw();
    Box fill = box_of(early, n.fill_color);
    Box shadow = box_of(early, n.shadow_color);
    ASSERT_GT(fill.count, 0);
    ASSERT_GT(shadow.count, 0);
    EXPECT_NEAR((fill.left + fill.right) / 2.0f, n.position.x, 2.0f);
    EXPECT_NEAR(shadow.top - fill.top, 4.0f, 0.01f);
    EXPECT_LT(fill.bottom, n.position.y + 10.0f) << "the number sits above its point as it rises";

    for (int i = 0; i < 15; ++i) manager->update_damage_numbers(1.0 / 60.0);  // age 0.5
    engine::DrawRecording later = draw();
    Box risen = box_of(later, n.fill_color);
    // 0.25 s more: 25 units higher, besides what the (settled) spring and size do.
    EXPECT_NEAR(fill.bottom - risen.bottom, 25.0f, 3.0f);
}

TEST(DamageNumberDrawing, GlyphsComeFromAFewRasterSizesDrawnAtTheNumbersOwnSize) {
    std::set<float> rasters;
    for (float size = 1; size <= 200; ++size) {
        const float raster = DamageNumberManager::raster_size_for(size);
        EXPECT_GE(raster, size) << "glyphs are only ever drawn scaled down";
        EXPECT_LE(raster, size * DamageNumberManager::RASTER_SIZE_STEP + 1.0f) << size;
        if (size <= DamageNumberManager::EXACT_RASTER_SIZE) {
            EXPECT_EQ(raster, size);
        }
        rasters.insert(raster);
    }
    // From 16 up to 200 is a factor of 12.5, which takes 30 steps of 2^(1/8); with the sixteen
    // exact sizes that makes 46.
    EXPECT_LE(rasters.size(), 46u) << "sixteen exact sizes, then steps of 2^(1/8) up to 200";

    // A number of a size between raster sizes covers what its text laid out at that size covers.
    OneNumber scene(4817);
    for (int i = 0; i < 15; ++i) scene.manager->update_damage_numbers(1.0 / 60.0);
    const DamageNumber& n = scene.manager->get_slots()[0];
    const float size = std::floor(static_cast<float>(std::max(1.0, n.font_size * n.scale)));
    // If the raster size equalled the drawn size, nothing would be scaled and the comparison below
    // would prove nothing.
    ASSERT_NE(DamageNumberManager::raster_size_for(size), size) << "pick a damage whose size is scaled";

    const engine::DrawRecording drawn = scene.draw();
    engine::DrawRecording exact;
    engine::Canvas& canvas = scene.canvas;
    engine::TextStyle style;
    style.font_size = size;
    style.weight = style.bold_weight = DamageNumberManager::font_weight_for(n.font);
    canvas.begin_recording(exact);
    canvas.draw_text(scene.text.layout(n.text, style, DamageNumberManager::TEXT_BOX_WIDTH), {0, 0}, n.fill_color);
    canvas.end_recording();
    const Box a = box_of(drawn, n.fill_color), b = box_of(exact, n.fill_color);
    ASSERT_GT(a.count, 0);
    ASSERT_GT(b.count, 0);
    // The reference text is drawn at the origin, so only widths and heights can be compared, here
    // to within 5 percent.
    EXPECT_NEAR(a.right - a.left, b.right - b.left, 0.05f * (b.right - b.left));
    EXPECT_NEAR(a.bottom - a.top, b.bottom - b.top, 0.05f * (b.bottom - b.top));
}

}  // namespace

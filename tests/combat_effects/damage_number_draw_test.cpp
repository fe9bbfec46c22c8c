#include <limits>
#include <memory>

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
    float left = std::numeric_limits<float>::max(), right = -left, top = left, bottom = -left;
    int count = 0;
};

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

TEST(DamageNumberDrawing, CentredOnTheNumberWithItsShadowFourUnitsLowerAndRising) {
    DamageNumberManager::set_display_mode_reader([] { return DamageNumberManager::DisplayMode::ALL; });
    engine::SceneTree tree;
    auto* manager = tree.get_root()->make_child<DamageNumberManager>();
    DamageEntity hit;
    hit.damage = 250;
    hit.damage_number_props.global_position = {300, 200};
    hit.damage_number_props.crit_level = 1;
    manager->show_damage_number(hit);

    engine::FreeTypeShaper shaper;
    engine::TextureStore textures;
    engine::TextSystem text{shaper, textures};
    engine::Canvas canvas{textures, &text};
    auto draw = [&] {
        engine::DrawRecording rec;
        canvas.begin_frame({1280, 720});
        canvas.begin_recording(rec);
        static_cast<engine::CanvasItem*>(manager)->_draw(canvas);
        canvas.end_recording();
        return rec;
    };

    for (int i = 0; i < 15; ++i) manager->update_damage_numbers(1.0 / 60.0);  // settled size, age 0.25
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
    DamageNumberManager::set_display_mode_reader(nullptr);
}

}  // namespace

/*
 * Draws small widget trees into vertices and clip rectangles and checks that geometry as numbers.
 * Widgets are added to the fixture's tree, laid out where the test needs it, then recorded by the
 * scene drawer into a canvas whose finished DrawData is read back. The shared canvas has no text
 * system; the two font tests build their own shaper, text system and canvas, and skip themselves
 * on a machine without fonts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gui_fixture.h"

#include "engine/platform/freetype_shaper.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_store.h"
#include "engine/scene/scene_drawer.h"
#include "engine/text/text_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/line_edit.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"
#include "engine/widgets/text_system_measurer.h"
#include "engine/widgets/texture_rect.h"
#include "engine/widgets/v_box_container.h"

using namespace engine;
using widgets_test::GuiFixture;

namespace {

class DrawTest : public GuiFixture {
protected:
    DrawData draw() {
        canvas.begin_frame({800, 600});
        drawer.draw(tree, canvas, {800, 600});
        return canvas.finish();
    }
    // Needs at least one vertex, as at(0) throws on an empty list. The box starts at the first
    // vertex and not at the origin, which would otherwise always be inside it.
    static Rect2 bounds(const DrawData& d) {
        Rect2 r(d.vertices.at(0).position, {});
        for (const Vertex& v : d.vertices) r = r.expand_to(v.position);
        return r;
    }
    // Must stay above the canvas, which is constructed from it: members are built in the order
    // they are declared.
    TextureStore textures;
    Canvas canvas{textures};
    SceneDrawer drawer;
};

TEST_F(DrawTest, PanelDrawsItsStyleBoxOverItsRect) {
    auto* panel = add<Panel>();
    panel->set_rect({100, 50, 200, 80});
    StyleBox style = StyleBox::make_flat({0.2f, 0.3f, 0.4f}, 8);
    style.set_border_width_all(2);
    panel->add_theme_stylebox_override("panel", style);
    DrawData d = draw();
    ASSERT_FALSE(d.vertices.empty());
    Rect2 b = bounds(d);
    EXPECT_NEAR(b.position.x, 100, 0.5f);
    EXPECT_NEAR(b.position.y, 50, 0.5f);
    EXPECT_NEAR(b.end().x, 300, 0.5f);
    EXPECT_NEAR(b.end().y, 130, 0.5f);

    // A shadow reaches past the box by its size and offset.
    style.shadow_size = 10;
    style.shadow_offset = {0, 4};
    panel->add_theme_stylebox_override("panel", style);
    Rect2 s = bounds(draw());
    // The left edge is 100 - 10 = 90; the bottom is 130 + 4 + 10 = 144, offset and size together.
    EXPECT_NEAR(s.position.x, 90, 0.5f);
    EXPECT_NEAR(s.end().y, 144, 0.5f);
}

TEST_F(DrawTest, ScrollContainerClipsItsChildren) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_rect({10, 10, 100, 100});
    auto* list = scroll->make_child<VBoxContainer>();
    // Five rows of 50 need at least 250 units in a container 100 high, so there is content to
    // clip.
    for (int i = 0; i < 5; ++i) list->make_child<Button>("Row")->set_custom_minimum_size({0, 50});
    root->update_layout();
    DrawData d = draw();
    ASSERT_FALSE(d.clips.empty());
    EXPECT_EQ(d.clips.back(), Rect2(10, 10, 100, 100));
}

TEST_F(DrawTest, EveryWidgetDrawsWithoutATextSystem) {
    auto* box = add<VBoxContainer>();
    box->make_child<Label>("Plain [b]text[/b]");
    box->make_child<Button>("Button");
    auto* edit = box->make_child<LineEdit>();
    auto* picture = box->make_child<TextureRect>();
    Image img(4, 4);
    picture->set_texture(textures.add_image(img));
    box->set_size({300, 0});
    root->update_layout();
    edit->grab_focus();
    DrawData d = draw();
    EXPECT_FALSE(d.vertices.empty());
    // The width comes from the box, 300; the height from the 4-pixel image.
    EXPECT_EQ(picture->get_size(), Vec2(300, 4));
}

TEST_F(DrawTest, RealFontsMeasureWidgets) {
    FreeTypeShaper shaper;
    if (!shaper.ok()) GTEST_SKIP() << "no fonts on this machine";
    TextSystem text(shaper, textures);
    Canvas font_canvas(textures, &text);
    // Set before the label is added, so that layout and drawing measure with the same fonts.
    root->set_text_measurer(std::make_shared<TextSystemMeasurer>(text));

    // The label reads markup, but [world] is no tag it knows, so it must measure like the same
    // plain text.
    auto* label = add<Label>("Hello [world]");
    Vec2 expected = text.build(RichText::plain("Hello [world]"), [] {
        TextStyle s;
        s.font_size = 16;
        return s;
    }(), 0.0f).size();
    EXPECT_GT(expected.x, 40.0f);
    EXPECT_EQ(label->get_combined_minimum_size(), expected);

    auto* edit = add<LineEdit>();
    edit->set_text("abc");
    auto stops = TextSystemMeasurer(text).caret_stops("abc", 16);
    // Three characters have four caret places: before, twice between, and after.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_TRUE(std::is_sorted(stops.begin(), stops.end()));
    EXPECT_GT(stops.back(), 0.0f);

    font_canvas.begin_frame({800, 600});
    drawer.draw(tree, font_canvas, {800, 600});
    EXPECT_FALSE(font_canvas.finish().vertices.empty());
}

TEST_F(DrawTest, LabelShadowDrawsTheTextOnceMoreUnderItOffset) {
    FreeTypeShaper shaper;
    if (!shaper.ok()) GTEST_SKIP() << "no fonts on this machine";
    TextSystem text(shaper, textures);
    Canvas font_canvas(textures, &text);
    root->set_text_measurer(std::make_shared<TextSystemMeasurer>(text));
    auto* label = add<Label>("Wave 1/5");
    label->set_position({40, 40});
    auto frame = [&] {
        font_canvas.begin_frame({800, 600});
        drawer.draw(tree, font_canvas, {800, 600});
        return font_canvas.finish();
    };
    const DrawData plain = frame();
    ASSERT_FALSE(plain.vertices.empty());
    label->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 0.8f));
    const DrawData shadowed = frame();
    // Doubling holds because the shadow repeats the same glyphs; index n is then the first vertex
    // of the text itself.
    ASSERT_EQ(shadowed.vertices.size(), 2 * plain.vertices.size());
    // The shadow goes first, a pixel down and right, in its colour; the text lies over it unchanged.
    const size_t n = plain.vertices.size();
    EXPECT_NEAR(shadowed.vertices[0].position.x, plain.vertices[0].position.x + 1.0f, 1e-3f);
    EXPECT_NEAR(shadowed.vertices[0].position.y, plain.vertices[0].position.y + 1.0f, 1e-3f);
    EXPECT_NEAR(shadowed.vertices[0].color.a, 0.8f, 1e-3f);
    EXPECT_EQ(shadowed.vertices[n].position, plain.vertices[0].position);
}

} // namespace

// Every glyph draws inside its square, and names read both ways.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/texture_store.h"
#include "ui/icon_glyphs.h"

using engine::Vec2;

TEST(IconGlyphsTest, EveryGlyphDrawsInsideItsSquareAndKeepsItsName) {
    engine::TextureStore textures;
    for (int g = 0; g <= static_cast<int>(IconGlyphs::Glyph::WIND); ++g) {
        const auto glyph = static_cast<IconGlyphs::Glyph>(g);
        const std::string_view name = IconGlyphs::name_of(glyph);
        ASSERT_FALSE(name.empty()) << g;
        EXPECT_EQ(IconGlyphs::from_name(name), glyph);
        engine::Canvas canvas(textures);
        canvas.begin_frame({400, 400});
        IconGlyphs::draw(canvas, glyph, {200, 200}, 100.0f, engine::Color{1, 1, 1, 1});
        const engine::DrawData& data = canvas.finish();
        if (glyph == IconGlyphs::Glyph::NONE) {
            EXPECT_TRUE(data.vertices.empty());
            continue;
        }
        EXPECT_GE(data.vertices.size(), 3u) << name << " draws nothing";
        // A glyph stays in its square (a line's width may reach a little past it).
        for (const engine::Vertex& v : data.vertices) {
            EXPECT_GE(v.position.x, 140.0f) << name;
            EXPECT_LE(v.position.x, 260.0f) << name;
            EXPECT_GE(v.position.y, 140.0f) << name;
            EXPECT_LE(v.position.y, 260.0f) << name;
        }
    }
    EXPECT_FALSE(IconGlyphs::from_name("NOPE"));
}

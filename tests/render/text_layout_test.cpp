/*
 * Lays out marked-up text with real fonts and checks the lines, sizes and quads that come out. The
 * fixture's helper parses the markup, shapes it and places glyphs and images, taking pictures from
 * the texture store and glyphs through the cache. Widths are measured from the fonts first and
 * then used as wrapping limits, so the tests do not depend on exact glyph sizes. Some tests go
 * past the layout and ask the shaper or the caching text system directly.
 */
#include <gtest/gtest.h>

#include <string>
#include "engine/core/log.h"
#include "engine/platform/freetype_shaper.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_system.h"

using namespace engine;

namespace {

const std::string NBSP = "\xC2\xA0";
// U+2060 has no width and forbids a line break on either side of it.
const std::string WJ = "\xE2\x81\xA0";

class TextLayoutTest : public ::testing::Test {
protected:
    // The order of these members matters: the glyph cache is built from the shaper and the
    // textures, so both must exist before it and outlive it.
    FreeTypeShaper shaper;
    TextureStore textures;
    GlyphCache glyphs{shaper, textures};

    // A width of 0 means no limit, so only line feeds break the text.
    TextLayout lay(const std::string& markup, float width, float size = 32) {
        TextStyle style;
        style.font_size = size;
        return TextLayout::build(RichText::parse(markup), style, width, shaper, &glyphs, &textures);
    }
    float width_of(const std::string& text) { return lay(text, 0).size().x; }
};

} // namespace

TEST_F(TextLayoutTest, FontsLoadAndBoldIsWider) {
    ASSERT_TRUE(shaper.ok());
    FontMetrics m = shaper.metrics(FontWeight::REGULAR, 32);
    EXPECT_GT(m.ascent, 20.0f);
    EXPECT_GT(m.line_height, m.ascent);
    EXPECT_GT(width_of("[b]Wave complete[/b]"), width_of("Wave complete"));
    // Twice the font size should nearly double the width; 1.8 leaves room for advances that do not
    // scale exactly.
    EXPECT_GT(width_of("[font_size=64]Wave[/font_size]"), width_of("Wave") * 1.8f);
}

TEST_F(TextLayoutTest, EveryWeightHasItsOwnFace) {
    // Each heavier weight of the same digits is wider: a weight drawn with a
    // lighter face (extra bold as bold, say) shows here as an equal width.
    const FontWeight weights[] = {FontWeight::REGULAR, FontWeight::MEDIUM, FontWeight::SEMIBOLD,
                                  FontWeight::BOLD,    FontWeight::EXTRA_BOLD, FontWeight::BLACK};
    // Starting from zero, the first weight only has to have some width; each later one must beat
    // the weight before it.
    float last = 0.0f;
    for (FontWeight w : weights) {
        std::vector<ShapedGlyph> glyphs;
        shaper.shape("1234567890 Wave", w, 48, glyphs);
        float width = 0.0f;
        for (const ShapedGlyph& g : glyphs) width += g.advance;
        EXPECT_GT(width, last) << int(w);
        last = width;
    }
}

TEST_F(TextLayoutTest, BreaksAtSpacesOnly) {
    // The wider of the two pairs sets the limit, so either pair fits on a line but a third word
    // does not.
    const float w = std::max(width_of("alpha beta"), width_of("gamma delta"));
    TextLayout l = lay("alpha beta gamma delta", w + 1);
    ASSERT_EQ(l.lines().size(), 2u);
    EXPECT_EQ(l.lines()[0].text, "alpha beta");
    EXPECT_EQ(l.lines()[1].text, "gamma delta");
    EXPECT_LE(l.lines()[0].width, w + 1);
    EXPECT_NEAR(l.size().y, l.lines()[0].height * 2, 0.5f);
    // A word longer than the width stays whole on its own line.
    TextLayout one = lay("incomprehensibilities", 20);
    EXPECT_EQ(one.lines().size(), 1u);
    // Line feeds always break.
    EXPECT_EQ(lay("a\nb\n\nc", 0).lines().size(), 4u);
}

TEST_F(TextLayoutTest, NeverBreaksAtNoBreakSpaceOrAroundWordJoiner) {
    const std::string glued = "x [img width=32 height=32]coin[/img]" + NBSP + "125 y";
    // Only "x" fits, so the text breaks wherever it may, and whatever still shares a line is held
    // together by the rules.
    const float narrow = width_of("x") + 4;
    TextLayout l = lay(glued, narrow);
    ASSERT_EQ(l.lines().size(), 3u);
    // An image stands in the line's text as U+FFFC, the object replacement character.
    EXPECT_EQ(l.lines()[1].text, "\xEF\xBF\xBC" + NBSP + "125");

    const std::string joined = "a b" + WJ + " /" + WJ + " c d";
    TextLayout j = lay(joined, width_of("a") + 2);
    ASSERT_EQ(j.lines().size(), 3u);
    // The spaces beside the slash touch a word joiner and so are no break points; only those after
    // "a" and before "d" are.
    EXPECT_EQ(j.lines()[1].text, "b" + WJ + " /" + WJ + " c");
}

TEST_F(TextLayoutTest, InlineImagesTakeTheirSizeAndTint) {
    textures.add_named("coin", Image(20, 10, Color(1, 1, 1, 1)));
    TextLayout natural = lay("[img]coin[/img]", 0);
    ASSERT_EQ(natural.quads().size(), 1u);
    EXPECT_EQ(natural.quads()[0].rect.size, Vec2(20, 10));
    TextLayout by_width = lay("[img=40]coin[/img]", 0);
    // Only the width is given, so the height follows the picture's proportions: 20 x 10 at width
    // 40 becomes 40 x 20.
    EXPECT_EQ(by_width.quads()[0].rect.size, Vec2(40, 20));
    TextLayout tinted = lay("[img width=16 height=16 color=#ff0000]coin[/img]", 0);
    EXPECT_EQ(tinted.quads()[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(tinted.size().x, 16.0f);
    LogCapture log;
    TextLayout missing = lay("[img width=30 height=30]nothing[/img]", 0);
    // An unknown picture draws nothing and is logged by name, yet still takes up its 30 units, so
    // the text around it keeps its place.
    EXPECT_TRUE(missing.quads().empty());
    EXPECT_EQ(missing.size().x, 30.0f);
    EXPECT_TRUE(log.contains("nothing"));
}

TEST_F(TextLayoutTest, FallbackFontCoversMissingCharactersAndGlyphsReachTheAtlas) {
    // Inter lacks the check-box; DejaVu has it.
    std::vector<ShapedGlyph> g;
    shaper.shape("a\xE2\x98\x90", FontWeight::REGULAR, 32, g);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_NE(g[0].face, g[1].face);
    // Glyph 0 is a font's sign for a missing character, so the second face must really have this
    // one.
    EXPECT_NE(g[1].glyph, 0u);
    TextLayout l = lay("Hi [color=#ff0000]there[/color]", 0);
    // Seven letters give seven quads, as the space draws nothing; index 6 is the last letter of
    // the red word.
    ASSERT_EQ(l.quads().size(), 7u);
    EXPECT_EQ(l.quads()[6].color, Color(1, 0, 0, 1));
    // Glyphs share a texture with the plain white region, so text and solid shapes can be drawn
    // without switching textures.
    EXPECT_EQ(l.quads()[0].region.texture, textures.white().texture);
}

TEST_F(TextLayoutTest, CentredAndCachedLayouts) {
    TextSystem text(shaper, textures);
    TextStyle style;
    style.align = TextAlign::CENTER;
    const TextLayout& a = text.layout("hello", style, 400);
    const TextLayout& b = text.layout("hello", style, 400);
    // The same address shows that the second call returned the stored layout and built no new one.
    EXPECT_EQ(&a, &b);
    // The slack is there because a glyph's quad need not start exactly at the line's left edge.
    EXPECT_NEAR(a.quads()[0].rect.position.x, (400 - a.lines()[0].width) / 2, 3.0f);
    text.end_frame(0);
    text.end_frame(0);
    // The layouts are gone from the cache here, so the references a and b must not be used from
    // this point on.
    EXPECT_EQ(text.cached_layouts(), 0u);
}

TEST_F(TextLayoutTest, GlyphOutlinesHaveContours) {
    GlyphOutline o;
    ASSERT_TRUE(shaper.outline(U'o', FontWeight::REGULAR, 128, o));
    // The letter "o" has an outer ring and an inner one; the control character below has no
    // outline to give.
    EXPECT_EQ(o.contours.size(), 2u);
    EXPECT_GT(o.advance, 40.0f);
    EXPECT_FALSE(shaper.outline(U'\x1F', FontWeight::REGULAR, 128, o));
}

TEST_F(TextLayoutTest, ChineseAndJapaneseWrapBetweenCharacters) {
    // No spaces: lines break between ideographs and kana, never before a closing mark.
    const std::string ja = "矢の塔を強化すると、ウェーブの敵をより早く倒せます。";
    const float one_line = width_of(ja);
    TextLayout l = lay(ja, one_line * 0.4f);
    // At 0.4 of the full width the text needs at least 2.5 lines, so three or more.
    ASSERT_GE(l.lines().size(), 3u);
    std::string joined;
    for (const auto& line : l.lines()) {
        EXPECT_LE(line.width, one_line * 0.4f + 0.5f) << line.text;
        EXPECT_FALSE(line.text.starts_with("、") || line.text.starts_with("。")) << line.text;
        joined += line.text;
    }
    // There are no spaces to drop at the breaks, so the lines put end to end must give back the
    // whole text.
    EXPECT_EQ(joined, ja);
    // Latin words inside stay whole; Korean keeps to its spaces.
    TextLayout mixed = lay("第12波Arrow塔", width_of("第12波Arrow") - 1);
    // On a line without the word both searches find nothing and agree; they differ only where
    // "Arr" was cut off from its ending.
    for (const auto& line : mixed.lines()) EXPECT_EQ(line.text.find("Arr"), line.text.find("Arrow")) << line.text;
    // The limit has room for two syllables of the last word, so breaking between syllables would
    // leave them on the first line.
    TextLayout ko = lay("화살 탑 업그레이드", width_of("화살 탑 업그") );
    ASSERT_EQ(ko.lines().size(), 2u);
    EXPECT_EQ(ko.lines()[1].text, "업그레이드");
}

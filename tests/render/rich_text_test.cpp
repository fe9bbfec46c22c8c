/*
 * Checks how markup becomes a flat list of spans, each a run of text or an image with its complete
 * style. Each test parses a string, then reads the spans for style and the plain text for what a
 * reader would see. Together they fix two rules: a well-formed tag vanishes into the style of the
 * text it encloses, and a malformed or unknown one stays in the text letter for letter.
 */
#include <gtest/gtest.h>

#include "engine/text/rich_text.h"

using namespace engine;

TEST(RichText, NestedTagsCombineTheirStyles) {
    RichText t = RichText::parse("a[b]b[color=#ff0000]c[font_size=20]d[/font_size][/color]e[/b]f");
    const auto& s = t.spans();
    // The style changes at every letter, so each gets its own span. The styles pile up to "d",
    // which is bold, coloured and sized at once, and then come off one by one.
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].text, "a");
    EXPECT_FALSE(s[0].bold);
    EXPECT_EQ(s[1].text, "b");
    EXPECT_TRUE(s[1].bold);
    EXPECT_EQ(s[2].text, "c");
    EXPECT_TRUE(s[2].bold && s[2].has_color);
    EXPECT_EQ(s[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(s[3].text, "d");
    EXPECT_EQ(s[3].font_size, 20.0f);
    EXPECT_TRUE(s[3].bold && s[3].has_color);
    EXPECT_EQ(s[4].text, "e");
    EXPECT_FALSE(s[4].has_color);
    EXPECT_TRUE(s[4].bold);
    EXPECT_EQ(s[5].text, "f");
    EXPECT_EQ(t.plain_text(), "abcdef");
}

TEST(RichText, ColourWithAlphaAndWithoutHash) {
    RichText t = RichText::parse("[b][color=ff000080]x[/color][/b]");
    ASSERT_EQ(t.spans().size(), 1u);
    // With eight digits the last pair is the alpha: 80 in hex is 128, out of 255.
    EXPECT_NEAR(t.spans()[0].color.a, 128.0f / 255.0f, 1e-6f);
}

TEST(RichText, ColourInQuotesIsTheSameColour) {
    // The upgrade tooltip writes its unaffordable cost as [color="#abb8b8ff"].
    RichText t = RichText::parse("[color=\"#ff000080\"]3[/color]");
    ASSERT_EQ(t.spans().size(), 1u);
    EXPECT_EQ(t.plain_text(), "3");
    EXPECT_TRUE(t.spans()[0].has_color);
    EXPECT_EQ(t.spans()[0].color, Color(1, 0, 0, 128.0f / 255.0f));
    // A quote that is opened but not closed spoils the tag, and its closing tag, now without a
    // partner, is shown as well.
    EXPECT_EQ(RichText::parse("[color=\"#ff0000]x[/color]").plain_text(), "[color=\"#ff0000]x[/color]");
}

TEST(RichText, BrokenOrUnknownTagsShowAsText) {
    // The markup goes in and the text a reader should see comes out; equal strings mean that
    // nothing was taken as a tag.
    struct Case { const char* markup; const char* shown; };
    const Case cases[] = {
        {"[wobble]x[/wobble]", "[wobble]x[/wobble]"},
        {"[color=#zzzzzz]x[/color]", "[color=#zzzzzz]x[/color]"},
        {"x[/b]y", "x[/b]y"},
        {"[b]unclosed", "unclosed"},
        {"a [b", "a [b"},
        {"a [ [b]c[/b]", "a [ c"},
        {"[font_size=abc]x", "[font_size=abc]x"},
        {"[img]no end", "[img]no end"},
        {"[img width=big]icon[/img]", "[img width=big]icon[/img]"},
        {"[img foo=1]icon[/img]", "[img foo=1]icon[/img]"},
        {"[]", "[]"},
        {"]", "]"},
    };
    // Being unclosed is no error: [b] still vanishes and holds to the end. A stray bracket does
    // not stop a good tag after it from being read.
    for (const Case& c : cases) EXPECT_EQ(RichText::parse(c.markup).plain_text(), c.shown) << c.markup;
}

TEST(RichText, ClosingAnOuterTagClosesInnerOnes) {
    RichText t = RichText::parse("[b][color=#00ff00]x[/b]y");
    // [/b] ends the colour opened inside it too, so "y" starts a second span with neither style.
    ASSERT_EQ(t.spans().size(), 2u);
    EXPECT_FALSE(t.spans()[1].bold);
    EXPECT_FALSE(t.spans()[1].has_color);
}

TEST(RichText, ImageTagsCarrySizeAndTint) {
    RichText t = RichText::parse("[img width=32 height=40 color=#fe5d55]grunt[/img]\xC2\xA0"
                                 "5 [img=48]coin[/img][img=20x10]gem[/img][img]core[/img]");
    const auto& s = t.spans();
    // Four images and the text between the first two; images that touch leave no empty span
    // between them.
    ASSERT_EQ(s.size(), 5u);
    EXPECT_TRUE(s[0].is_image);
    EXPECT_EQ(s[0].text, "grunt");
    EXPECT_EQ(s[0].image_width, 32.0f);
    EXPECT_EQ(s[0].image_height, 40.0f);
    Color tint;
    ASSERT_TRUE(Color::from_html("fe5d55", tint));
    EXPECT_EQ(s[0].image_tint, tint);
    EXPECT_EQ(s[1].text, "\xC2\xA0" "5 ");
    EXPECT_EQ(s[2].image_width, 48.0f);
    // A single number gives the width alone. Zero stands for a side the markup leaves open, as
    // both are for a bare [img].
    EXPECT_EQ(s[2].image_height, 0.0f);
    EXPECT_EQ(s[3].image_width, 20.0f);
    EXPECT_EQ(s[3].image_height, 10.0f);
    EXPECT_EQ(s[4].text, "core");
    EXPECT_EQ(s[4].image_width, 0.0f);
    EXPECT_EQ(s[4].image_tint, Color(1, 1, 1, 1));
}

TEST(RichText, ShakeTagsLeaveTheirTextPlain) {
    RichText t = RichText::parse("[shake rate=15.0 level=20 connected=1]Survive[/shake]!");
    EXPECT_EQ(t.plain_text(), "Survive!");
    for (const TextSpan& s : t.spans()) EXPECT_FALSE(s.bold || s.has_color);
}

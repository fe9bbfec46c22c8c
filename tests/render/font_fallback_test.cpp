#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/freetype_shaper.h"

using namespace engine;

namespace {

std::vector<ShapedGlyph> shape(FreeTypeShaper& shaper, const std::string& text, FontWeight w = FontWeight::REGULAR) {
    std::vector<ShapedGlyph> out;
    shaper.shape(text, w, 32, out);
    return out;
}

std::set<std::uint32_t> faces_of(const std::vector<ShapedGlyph>& glyphs) {
    std::set<std::uint32_t> faces;
    for (const ShapedGlyph& g : glyphs) faces.insert(g.face);
    return faces;
}

bool any_missing(const std::vector<ShapedGlyph>& glyphs) {
    for (const ShapedGlyph& g : glyphs)
        if (g.glyph == 0) return true;
    return false;
}

} // namespace

TEST(FontFallback, CjkOpensOnlyWhenTextOrLanguageNeedsIt) {
    FreeTypeShaper shaper;
    ASSERT_TRUE(shaper.ok());
    // Latin, Cyrillic and the symbols DejaVu adds need no CJK font.
    EXPECT_FALSE(any_missing(shape(shaper, "Wave 12 — Волна ★ ⚙")));
    EXPECT_FALSE(shaper.cjk_loaded());
    shaper.set_language("ru");
    EXPECT_FALSE(shaper.cjk_loaded());
    // A character no earlier font has brings it in.
    EXPECT_FALSE(any_missing(shape(shaper, "ウェーブ")));
    EXPECT_TRUE(shaper.cjk_loaded());

    FreeTypeShaper ahead;
    ahead.set_language("ko");
    EXPECT_TRUE(ahead.cjk_loaded());
}

TEST(FontFallback, EachScriptTakesTheFirstFontThatHasIt) {
    FreeTypeShaper shaper;
    struct Case {
        const char* text;
        size_t faces;  // fonts the text is spread over
    } cases[] = {
        {"Start", 1},
        {"日本語のテキスト", 1},
        {"简体中文 繁體中文", 1},
        {"한국어 텍스트", 1},
        {"Wave 3: 第3波", 2},         // Inter for the Latin and digits, CJK for the rest
        {"Tokens ⚙ トークン", 3},     // Inter, DejaVu's gear, CJK
    };
    for (const Case& c : cases) {
        std::vector<ShapedGlyph> g = shape(shaper, c.text);
        EXPECT_FALSE(any_missing(g)) << c.text;
        EXPECT_EQ(faces_of(g).size(), c.faces) << c.text;
    }
    // Bold text takes the bold collection: another face than regular's.
    EXPECT_NE(*faces_of(shape(shaper, "日本")).begin(), *faces_of(shape(shaper, "日本", FontWeight::BOLD)).begin());
}

TEST(FontFallback, ACharacterAndItsMarksStayInOneFont) {
    FreeTypeShaper shaper;
    // A kana with a combining voiced mark: Inter has the mark but not the kana,
    // so the pair goes to the CJK font whole instead of being split.
    std::vector<ShapedGlyph> g = shape(shaper, "A\u304B\u3099");
    ASSERT_GE(g.size(), 2u);
    EXPECT_FALSE(any_missing(g));
    std::set<std::uint32_t> tail;
    for (const ShapedGlyph& s : g)
        if (s.cluster > 0) tail.insert(s.face);
    EXPECT_EQ(tail.size(), 1u);
    EXPECT_NE(*tail.begin(), g.front().face);
}

TEST(FontFallback, LanguagePicksTheRegionalFace) {
    FreeTypeShaper shaper;
    // 直 is drawn differently in Japanese and simplified Chinese: other faces.
    shaper.set_language("ja");
    std::uint32_t ja = shape(shaper, "直").front().face;
    shaper.set_language("zh_CN");
    std::uint32_t zh = shape(shaper, "直").front().face;
    EXPECT_NE(ja, zh);
    // Latin stays with Inter whatever the language.
    EXPECT_EQ(shape(shaper, "A").front().face, (shaper.set_language("en"), shape(shaper, "A").front().face));
}

TEST(FontFallback, MissingCjkFontWarnsAndShowsBoxes) {
    LogCapture capture;
    FreeTypeShaper::FontFiles files = FreeTypeShaper::default_files();
    files.cjk_regular = "/no/such/NotoSansCJK-Regular.ttc";
    files.cjk_bold = "/no/such/NotoSansCJK-Bold.ttc";
    FreeTypeShaper shaper(files);
    std::vector<ShapedGlyph> g = shape(shaper, "OK 日本");
    EXPECT_FALSE(g.empty());
    EXPECT_TRUE(any_missing(g));
    EXPECT_FALSE(shaper.cjk_loaded());
    EXPECT_TRUE(capture.contains("cannot load /no/such/NotoSansCJK-Regular.ttc"));
}

// The translation check over small tables, and over the game's own folder.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/text/translation.h"
#include "foundation_services/test_world.h"
#include "sandbox/translation_check.h"

using Strings = std::vector<std::string>;

// An opening brace met inside a run starts the run again, so "{a{b} c}" yields only "{b}". Blanks
// inside the braces are kept, an unclosed brace yields nothing, and a repeated placeholder is
// listed each time it occurs.
TEST(TranslationCheck, PlaceholdersAreTheShortestBraceRunsInOrder) {
    const struct {
        const char* text;
        Strings expected;
    } cases[] = {
        {"no placeholders", {}},
        {"{count} of {total}", {"{count}", "{total}"}},
        {"{a{b} c}", {"{b}"}},
        {"{ spaced name }", {"{ spaced name }"}},
        {"open { only", {}},
        {"{x}{x}", {"{x}", "{x}"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TranslationCheck::placeholders(c.text), c.expected) << c.text;
}

// Runs two languages against one English table. Placeholders are compared without regard to order
// but with their number of uses: DAMAGE may swap its two, while "{gems} {gems}" in French is a
// mismatch against a single "{gems}". Keys that French lacks, such as BOLD, produce no line.
TEST(TranslationCheck, ReportsRenamedPlaceholdersBrokenMarkupAndPercentPerKey) {
    const engine::Translation::Table english = {
        {"DAMAGE", "Deals {damage} to {count} enemies"},
        {"GEMS", "Gain {gems} gems"},
        {"BOLD", "[b]Strong[/b]"},
        {"SHARE", "Takes {share} of it"},
        {"EMPTY", "Shown"},
    };
    const std::vector<TranslationCheck::Language> languages = {
        {"de", {{"DAMAGE", "{count} Gegner erleiden {damage}"},  // reordered: fine
                {"GEMS", "{amount} Edelsteine"},                 // renamed: mismatch
                {"BOLD", "[b]Stark[/b"},                         // unclosed tag stays visible
                {"SHARE", "Nimmt {share} % davon"},
                {"EMPTY", ""}}},                                 // not translated: skipped
        {"fr", {{"DAMAGE", "{damage} à {count} ennemis"}, {"SHARE", "Prend {share} %"}, {"GEMS", "{gems} {gems}"}}},
    };
    const TranslationCheck::Report report = TranslationCheck::check(english, languages);
    // A mismatch line shows the English placeholders first and the translated ones second. The
    // markup line shows what is left visible after parsing, here the unclosed tag.
    const Strings expected = {
        "BROKEN BBCODE BOLD de Stark[/b",
        "VARIABLE MISMATCH GEMS de [{gems}] [{amount}]",
        "VARIABLE MISMATCH GEMS fr [{gems}] [{gems}, {gems}]",
        "PERCENT IN STRING SHARE",
    };
    EXPECT_EQ(report.lines, expected);
    // SHARE has a percent sign in both languages, so its count is 2 although the report holds a
    // single line for the key.
    EXPECT_EQ(report.percent_counts, (std::map<std::string, int>{{"SHARE", 2}}));
}

TEST(TranslationCheck, ChecksTheGameTablesAndSaysWhichLanguagesHaveNone) {
    engine::LogCapture log;
    engine::Translation::Table english;
    std::vector<TranslationCheck::Language> languages;
    // The checks below read the loaded tables, so a failed load ends the test.
    ASSERT_TRUE(TranslationCheck::load(engine::Translation::default_directory(), english, languages));
    EXPECT_FALSE(english.empty());
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front().first, "en");
    // English checked against itself finds no broken markup or placeholders.
    const TranslationCheck::Report report = TranslationCheck::check(english, {languages.front()});
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Percent lines are allowed because the English text may itself contain the sign.
    for (const std::string& line : report.lines) EXPECT_EQ(line.rfind("PERCENT IN STRING ", 0), 0u) << line;

    EXPECT_FALSE(TranslationCheck::load(engine::Translation::default_directory() / "no-such-folder", english, languages));
    EXPECT_TRUE(log.contains("no English table"));
}

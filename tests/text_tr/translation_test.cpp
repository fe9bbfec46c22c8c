/*
 * Checks translation lookup against small language tables written to a temporary folder, then
 * against the tables the program ships. A lookup goes from the current language to English and
 * last to the key itself, and the tests switch languages and read texts back to see each step.
 * Warnings are observed through a LogCapture, which has to exist before the call it watches. The
 * table parser is also fed raw text directly, and the last test uses the shared global instance,
 * so it sets the language first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/text/translation.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// The Translation member is constructed before SetUp runs, while the folder is still empty.
// English texts are nevertheless found without a set_language call, so tables must not be read for
// good in the constructor.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TWO_LINES holds a backslash and an n in the file, not a line break; turning it into one
        // is the parser's work.
        write("en.txt",
              "# English\n"
              "GREETING = Hello, {name}!\n"
              "ONLY_ENGLISH = Only in English\n"
              "TWO_LINES = First\\nSecond\n"
              "WAVE = Wave {current} of {total}\n");
        // German lacks ONLY_ENGLISH and leaves UNTRANSLATED blank, which gives one key for each
        // fallback step.
        write("de.txt",
              "GREETING = Hallo, {name}!\n"
              "WAVE = Welle {current} von {total}\n"
              "UNTRANSLATED =\n");
        write("pt_BR.txt", "GREETING = Olá, {name}!\n");
        // This file and the next must stay out of the language list: one has the wrong extension,
        // the other a name that is no language code.
        write("notes.md", "not a table");
        write("bad code!.txt", "X = y");
    }
    void write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(tmp.path() / name, std::ios::binary) << text;
    }

    // Must stay above translation: members are initialised in declaration order, and the next one
    // needs this path.
    test_support::TempDir tmp;
    Translation translation{tmp.path()};
};

TEST_F(TranslationTest, FallsBackToEnglishThenToTheKey) {
    EXPECT_EQ(translation.language(), "en");
    EXPECT_EQ(translation.tr("ONLY_ENGLISH"), "Only in English");
    EXPECT_EQ(translation.tr("TWO_LINES"), "First\nSecond");
    translation.set_language("de");
    EXPECT_EQ(translation.tr("GREETING"), "Hallo, {name}!");
    EXPECT_EQ(translation.tr("ONLY_ENGLISH"), "Only in English");
    EXPECT_EQ(translation.tr("UNTRANSLATED"), "UNTRANSLATED");  // empty counts as missing
    EXPECT_EQ(translation.tr("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_TRUE(translation.has_text("ONLY_ENGLISH"));
    EXPECT_FALSE(translation.has_text("NO_SUCH_KEY"));
}

TEST_F(TranslationTest, UnknownOrUnsafeLanguageFallsBackToEnglish) {
    LogCapture capture;
    translation.set_language("xx");
    EXPECT_EQ(translation.language(), "xx");  // kept as asked
    EXPECT_EQ(translation.tr("GREETING"), "Hello, {name}!");
    EXPECT_TRUE(capture.contains("'xx'"));

    // A code is part of a file name, so one that could leave the folder never reaches the disk.
    std::ofstream(tmp.path().parent_path() / "evil.txt") << "GREETING = pwned\n";
    capture.clear();
    // With ".txt" added, this path leads to the file written one folder up, so opening it would
    // yield "pwned" instead of the English greeting.
    translation.set_language("../evil");
    EXPECT_EQ(translation.tr("GREETING"), "Hello, {name}!");
    EXPECT_TRUE(capture.contains("refused language code"));
    // The file lies outside the temporary folder, so the test removes it itself.
    std::filesystem::remove(tmp.path().parent_path() / "evil.txt");
}

TEST_F(TranslationTest, PlaceholdersAreFilledOnce) {
    translation.set_language("de");
    EXPECT_EQ(translation.tr_format("WAVE", {{"current", "3"}, {"total", "20"}}), "Welle 3 von 20");
    EXPECT_EQ(translation.tr_format("GREETING", {{"name", "{total}"}}), "Hallo, {total}!");  // no re-expansion
    // A missing key becomes its own text first and is filled afterwards, so {x} inside the key is
    // replaced too.
    EXPECT_EQ(translation.tr_format("MISSING_{x}", {{"x", "1"}}), "MISSING_1");

    struct Case {
        const char* text;
        const char* expected;
    };
    // Only a complete {name} with a known name is replaced; other braces are copied as they are.
    // In "{ {a} }" the outer brace opens no placeholder, yet the inner {a} must still be found.
    const Case cases[] = {
        {"{a}{a}{b}", "11{b}"},
        {"no placeholders", "no placeholders"},
        {"{", "{"},
        {"}{", "}{"},
        {"{unclosed", "{unclosed"},
        {"{ {a} }", "{ 1 }"},
        {"{}", "{}"},
        {"x{a", "x{a"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_placeholders(c.text, {{"a", "1"}}), c.expected) << c.text;
}

TEST_F(TranslationTest, SwitchingEmitsLanguageChangedAndBumpsRevision) {
    std::vector<std::string> seen;
    Connection c = translation.language_changed.connect([&](const std::string& lang) {
        seen.push_back(lang);
        // Texts are already in the new language when listeners run.
        seen.push_back(translation.tr("GREETING"));
    });
    // Taken as a baseline, so the test does not depend on how often the revision rose before.
    uint64_t before = translation.revision();
    translation.set_language("de");
    translation.set_language("pt_BR");
    EXPECT_EQ(translation.revision(), before + 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"de", "Hallo, {name}!", "pt_BR", "Olá, {name}!"}));
    translation.language_changed.disconnect(c);
    translation.set_language("en");
    EXPECT_EQ(seen.size(), 4u);
    // The revision counts a switch even when nobody listens: three switches, but still four
    // recorded strings.
    EXPECT_EQ(translation.revision(), before + 3);
}

TEST_F(TranslationTest, AvailableLanguagesPutEnglishFirst) {
    EXPECT_EQ(translation.available_languages(), (std::vector<std::string>{"en", "de", "pt_BR"}));
}

TEST(TranslationTable, BadLinesAreReportedAndSkipped) {
    LogCapture capture;
    auto table = Translation::parse_table(
        "\xEF\xBB\xBFGOOD = fine\n"
        "no equals sign\n"
        "lower_case = nope\n"
        " = no key\n"
        "ESCAPE = a\\qb\n"
        "GOOD = again\n"
        "SPACED   =   trimmed   \r\n"
        "EQUALS = a = b\n",
        "de.txt");
    EXPECT_TRUE(capture.contains("de.txt:2: expected 'KEY = text'"));
    EXPECT_TRUE(capture.contains("de.txt:3: key 'lower_case' is not UPPER_SNAKE_CASE"));
    EXPECT_TRUE(capture.contains("de.txt:4:"));
    EXPECT_TRUE(capture.contains("de.txt:5: unknown escape"));
    EXPECT_TRUE(capture.contains("de.txt:6: duplicate key GOOD"));
    // A duplicate is reported, yet the later line wins.
    EXPECT_EQ(table.at("GOOD"), "again");
    EXPECT_EQ(table.at("ESCAPE"), "a\\qb");
    EXPECT_EQ(table.at("SPACED"), "trimmed");
    // Only the first '=' splits key from text.
    EXPECT_EQ(table.at("EQUALS"), "a = b");
    EXPECT_EQ(table.size(), 4u);
}

TEST(TranslationContent, ShippedTablesParseCleanly) {
    Translation translation;
    auto languages = translation.available_languages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "en");
    for (const auto& lang : languages) {
        SCOPED_TRACE(lang);
        std::ifstream in(Translation::default_directory() / (lang + ".txt"), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        LogCapture capture;
        // Parsing each file directly keeps the English fallback from hiding a broken table.
        auto table = Translation::parse_table(text, lang + ".txt");
        EXPECT_EQ(capture.count(LogLevel::WARNING), 0);
        EXPECT_FALSE(table.empty());
    }
    EXPECT_EQ(translation.tr("CANCEL"), "Cancel");
}

TEST(TranslationGlobal, FreeFunctionsUseTheGlobalInstance) {
    Translation::global().set_language("en");
    EXPECT_EQ(tr("OK"), "OK");
    EXPECT_EQ(tr("SURELY_MISSING_KEY"), "SURELY_MISSING_KEY");
    EXPECT_EQ(tr_format("SURELY_{n}", {{"n", "7"}}), "SURELY_7");
}

} // namespace

/*
 * Tests the translation checker on the shipped tables, on small tables built in memory and on
 * files in a temporary folder. The in-memory cases compare complete problem texts, so they fix the
 * wording and order of the messages; most folder checks search for fragments only.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/text/translation_check.h"
#include "support/temp_dir.h"

using engine::Translation;
using engine::TranslationCheck;

namespace {

// Ends every line with a newline, the last included, which is why the expected text below gets one
// added.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

} // namespace

// Every table the game ships, today and once translators add theirs.
TEST(TranslationCheck, ShippedTablesKeepWhatEnglishHas) {
    std::vector<std::string> problems = TranslationCheck::check_folder(Translation::default_directory());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(TranslationCheck, FindsWhatATranslationLost) {
    const Translation::Table english = {
        {"GREETING", "Hello {name}, wave {wave}"},
        {"UNLOCK", "Unlocks the [highlight]Arrow Tower[/highlight] [coin_icon]"},
        {"PLAY", "Play"},
    };
    // Each case changes one key of the English table, so the listed lines are all the problems it
    // may cause. Names in the messages are sorted, not in text order: "/highlight" comes before
    // "coin_icon", although the English text opens with [highlight].
    struct Case {
        const char* key;
        const char* text;  // null: the key is left out
        const char* problem;  // one line each, "" for none
    } cases[] = {
        {"GREETING", "Hallo {name}, Welle {wave}", ""},
        {"GREETING", "{wave}: Hallo {name}", ""},  // order may change
        {"GREETING", "Hallo {nom}, Welle {wave}", "GREETING: placeholders nom wave, English has name wave"},
        {"GREETING", "Hallo, Welle {wave}", "GREETING: placeholders wave, English has name wave"},
        {"UNLOCK", "[coin_icon] Schaltet den [highlight]Pfeilturm[/highlight] frei", ""},
        {"UNLOCK", "Schaltet den [highlight]Pfeilturm frei [coin_icon]",
         "UNLOCK: tags coin_icon highlight, English has /highlight coin_icon highlight\n"
         "UNLOCK: [highlight] is never closed"},
        {"UNLOCK", "Schaltet den [/highlight]Pfeilturm[highlight] frei [coin_icon]",
         "UNLOCK: [/highlight] closes no open [highlight]"},
        {"UNLOCK", "Schaltet den Pfeilturm frei [coin_icon]", "UNLOCK: tags coin_icon, English has /highlight coin_icon highlight"},
        {"PLAY", "", "PLAY: empty text"},
        {"PLAY", nullptr, "PLAY: missing"},
    };
    for (const Case& c : cases) {
        // A fresh copy keeps one case's change out of the next.
        Translation::Table table = english;
        // Empty and null differ: an empty text stays in the table and is reported as empty, while
        // null removes the key and is reported as missing.
        if (c.text) table[c.key] = c.text;
        else table.erase(c.key);
        std::vector<std::string> problems = TranslationCheck::check_table(english, table);
        // This branch prints c.text as it is, so a case with a null text must name a problem.
        if (std::string(c.problem).empty()) EXPECT_TRUE(problems.empty()) << c.text << "\n" << joined(problems);
        else EXPECT_EQ(joined(problems), std::string(c.problem) + "\n") << (c.text ? c.text : "(left out)");
    }
    Translation::Table extra = english;
    // The English keys are all intact, so the surplus key must be the only problem.
    extra["OLD_KEY"] = "Alt";
    EXPECT_EQ(TranslationCheck::check_table(english, extra), std::vector<std::string>{"OLD_KEY: not an English key"});
}

TEST(TranslationCheck, FolderChecksEnglishAndEveryOtherTable) {
    test_support::TempDir dir;
    std::ofstream(dir.file("en.txt")) << "PLAY = Play\nTITLE = [b]Upgrades\nBLANK =\nbad line\n";
    // Defines PLAY alone, so TITLE and BLANK must both be reported missing, BLANK even though its
    // English text is empty.
    std::ofstream(dir.file("de.txt")) << "PLAY = Spielen\n";
    std::vector<std::string> problems = TranslationCheck::check_folder(dir.path());
    const std::string all = joined(problems);
    EXPECT_NE(all.find("en: BLANK: empty text"), std::string::npos) << all;
    EXPECT_NE(all.find("en: en.txt:4:"), std::string::npos) << all;
    EXPECT_NE(all.find("de: BLANK: missing"), std::string::npos) << all;
    EXPECT_NE(all.find("de: TITLE: missing"), std::string::npos) << all;
    // "[b]" is closed nowhere in English, so it counts as a lone tag there.
    EXPECT_EQ(all.find("en: TITLE"), std::string::npos) << all;

    // A folder with no tables at all must give exactly one problem, which names the folder.
    test_support::TempDir empty;
    EXPECT_EQ(TranslationCheck::check_folder(empty.path()),
              std::vector<std::string>{"en: no English table in " + empty.path().string()});
}

/*
 * Checks that ConfigText gives back what was put in and copes with text it cannot read. Most tests
 * fill a config through the typed setters or parse a literal, then compare the getters' answers
 * and the output of to_text(). Bad input does not stop a parse: it is counted in parse_errors()
 * and logged, so a LogCapture must exist before the call whose messages are checked. The file test
 * also goes through user_files, whose root folder is shared state that it sets first and resets at
 * the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/io/config_text.h"
#include "engine/io/user_files.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

TEST(ConfigText, AwkwardStringsRoundTrip) {
    // The entries mix in characters that mean something to the format: quotes, backslashes, line
    // breaks, '=', brackets and comment signs. The one with a NUL needs its explicit length, as
    // the constructor would otherwise stop at that NUL; 11 covers its ten characters plus the
    // literal's closing NUL. A backslash followed by n must come back as two characters.
    const std::string awkward[] = {
        "",
        "plain",
        "with \"quotes\" and \\backslash\\",
        "line one\nline two\r\n",
        "key=value [section] ; # not comments",
        "[metadata]",
        "\t leading and trailing spaces \t",
        std::string("nul\0byte\x01\x7f", 11),
        "\\n is not a newline",
        "UTF-8: 简体中文 Español",
    };
    ConfigText config;
    for (size_t i = 0; i < std::size(awkward); ++i)
        ASSERT_TRUE(config.set_string("texts", "k" + std::to_string(i), awkward[i]));
    std::string text = config.to_text();

    LogCapture capture;
    ConfigText back = ConfigText::parse(text, "round_trip");
    EXPECT_EQ(back.parse_errors(), 0) << text;
    EXPECT_EQ(capture.count(LogLevel::WARNING), 0);
    // The fallback equals none of the entries, so a lost key cannot pass for a stored text.
    for (size_t i = 0; i < std::size(awkward); ++i)
        EXPECT_EQ(back.get_string("texts", "k" + std::to_string(i), "<missing>"), awkward[i]) << i;
    // Writing the parsed config again must give the same bytes, so loading and saving alone never
    // changes a file.
    EXPECT_EQ(back.to_text(), text);
}

TEST(ConfigText, TypedValuesRoundTripAndReadWithFallbacks) {
    ConfigText config;
    config.set_int("metadata", "save_version", 3);
    // The edge of the range: its magnitude does not fit a positive int64, so reading the digits
    // first and negating afterwards would overflow.
    config.set_int("metadata", "big", INT64_MIN);
    config.set_float("prefs", "music", 50.0);
    config.set_float("prefs", "third", 1.0 / 3.0);
    config.set_float("prefs", "tiny", -1e-300);
    config.set_bool("progress", "first_play", true);
    config.set_string("metadata", "looks_like_int", "42");
    config.set_float("prefs", "neg_zero", -0.0);
    config.set_float("prefs", "huge", 1e300);
    config.set_float("prefs", "inf", -INFINITY);
    config.set_float("prefs", "nan", NAN);

    ConfigText back = ConfigText::parse(config.to_text(), "typed");
    EXPECT_EQ(back.get_int("metadata", "save_version"), 3);
    EXPECT_EQ(back.get_int("metadata", "big"), INT64_MIN);
    EXPECT_EQ(back.get_float("prefs", "music"), 50.0);
    EXPECT_EQ(back.get_float("prefs", "third"), 1.0 / 3.0);  // exact: shortest round-trip form
    EXPECT_EQ(back.get_float("prefs", "tiny"), -1e-300);
    EXPECT_TRUE(back.get_bool("progress", "first_play"));
    // -0.0 == 0.0 holds, so only the sign bit shows that the minus survived. The positive fallback
    // makes a missing key fail as well.
    EXPECT_TRUE(std::signbit(back.get_float("prefs", "neg_zero", 1.0)));
    EXPECT_EQ(back.get_float("prefs", "huge"), 1e300);
    EXPECT_EQ(back.get_float("prefs", "inf"), -INFINITY);
    // NaN is unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(back.get_float("prefs", "nan")));
    EXPECT_EQ(back.parse_errors(), 0);
    // The kind comes from the written form: 50.0 keeps its decimal point in the text, and a bare
    // 50 would come back as an integer. In the same way the quotes keep "42" a string.
    EXPECT_EQ(back.get_kind("prefs", "music"), ConfigText::Kind::FLOAT);
    EXPECT_EQ(back.get_kind("metadata", "looks_like_int"), ConfigText::Kind::STRING);

    // Wrong kind or absent: the fallback. A whole number also reads as a real.
    EXPECT_EQ(back.get_int("metadata", "looks_like_int", -1), -1);
    EXPECT_EQ(back.get_string("metadata", "save_version", "x"), "x");
    EXPECT_FALSE(back.get_bool("metadata", "save_version", false));
    EXPECT_EQ(back.get_int("nowhere", "save_version", 7), 7);
    EXPECT_EQ(back.get_float("metadata", "save_version"), 3.0);
    // The conversion goes one way: 50.0 is a FLOAT and is not read as an integer, although no
    // digits would be lost.
    EXPECT_EQ(back.get_int("prefs", "music", -1), -1);

    // Plain text is what a content hash is made of: texts unquoted, numbers as written.
    EXPECT_EQ(back.get_plain_text("metadata", "looks_like_int"), "42");
    EXPECT_EQ(back.get_plain_text("metadata", "save_version"), "3");
    EXPECT_EQ(back.get_plain_text("progress", "first_play"), "true");
    EXPECT_EQ(back.get_plain_text("prefs", "music"), "50.0");
}

TEST(ConfigText, OrderIsInsertionOrderAndOutputIsDeterministic) {
    ConfigText config;
    config.set_int("zeta", "b", 1);
    config.set_int("alpha", "z", 2);
    config.set_int("zeta", "a", 3);
    config.set_int("zeta", "b", 4);  // replaced in place, keeps its position
    EXPECT_EQ(config.sections(), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(config.keys("zeta"), (std::vector<std::string>{"b", "a"}));
    // A blank line stands between sections but not after the last one, so erasing a section must
    // take its separator away too.
    EXPECT_EQ(config.to_text(), "[zeta]\nb=4\na=3\n\n[alpha]\nz=2\n");

    ConfigText back = ConfigText::parse(config.to_text(), "order");
    EXPECT_EQ(back.to_text(), config.to_text());

    config.erase_key("zeta", "b");
    config.set_int("zeta", "b", 5);  // a re-added key goes to the end
    EXPECT_EQ(config.keys("zeta"), (std::vector<std::string>{"a", "b"}));
    config.erase_section("zeta");
    EXPECT_EQ(config.to_text(), "[alpha]\nz=2\n");
}

// Mixes "\r\n" and "\n" endings, and spaces around the section name, the key and the value; none
// of them may end up in what is read. Numbers such as .5 and 1e3 are accepted although the writer
// did not produce them.
TEST(ConfigText, ReadsHandWrittenTextWithSpacesAndComments) {
    ConfigText c = ConfigText::parse(
        "; a comment\n"
        "# another\n"
        "\n"
        "[ metadata ]\r\n"
        "  save_version = 3  \r\n"
        "distinct_id = \"abc\"\n"
        "ratio=.5\n"
        "exp=1e3\n"
        "neg=-12\n",
        "hand.cfg");
    EXPECT_EQ(c.parse_errors(), 0);
    EXPECT_EQ(c.get_int("metadata", "save_version"), 3);
    EXPECT_EQ(c.get_string("metadata", "distinct_id"), "abc");
    EXPECT_EQ(c.get_float("metadata", "ratio"), 0.5);
    EXPECT_EQ(c.get_float("metadata", "exp"), 1000.0);
    EXPECT_EQ(c.get_int("metadata", "neg"), -12);
}

TEST(ConfigText, MalformedLinesAreReportedWithLineNumbersAndSkipped) {
    // `line` is the position in the text below, counted from 1. Inserting a line there shifts the
    // number of every case after it.
    struct Case {
        int line;
        const char* problem;
    };
    const char* text =
        "orphan=1\n"                    // 1: before any section
        "[metadata]\n"                  // 2
        "good_a=1\n"                    // 3
        "no equals sign\n"              // 4
        "=5\n"                          // 5
        "word=hello\n"                  // 6: unquoted text
        "open=\"never closed\n"         // 7
        "tail=\"x\" y\n"                // 8
        "huge=99999999999999999999\n"   // 9
        "[broken\n"                     // 10
        "[]\n"                          // 11
        "esc=\"bad \\q\"\n"             // 12
        "empty=\n"                      // 13
        "good_b=\"fine\"\n"             // 14
        "[other] trailing\n"            // 15
        "good_c=true\n";                // 16
    const Case cases[] = {
        {1, "outside of any section"},   {4, "expected 'key=value'"},
        {5, "invalid key"},              {6, "texts need double quotes"},
        {7, "no closing quote"},         {8, "after the closing quote"},
        {9, "out of range"},             {10, "no closing ']'"},
        {11, "section name"},            {12, "unknown escape"},
        {13, "missing value"},           {15, "after the section header"},
    };
    LogCapture capture;
    ConfigText c = ConfigText::parse(text, "slot_1.cfg");
    // Exactly one error per bad line: of the 16 lines, 2, 3, 14 and 16 are well formed, which
    // leaves the 12 cases.
    EXPECT_EQ(c.parse_errors(), int(std::size(cases)));
    for (const Case& k : cases) {
        std::string where = "slot_1.cfg:" + std::to_string(k.line) + ": ";
        bool found = false;
        for (const auto& l : capture.lines())
            if (l.text.starts_with(where) && l.text.find(k.problem) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "line " << k.line << ", expected problem: " << k.problem;
    }
    // Everything else still loaded; the bad section header did not swallow keys.
    EXPECT_EQ(c.get_int("metadata", "good_a"), 1);
    EXPECT_EQ(c.get_string("metadata", "good_b"), "fine");
    EXPECT_TRUE(c.get_bool("metadata", "good_c"));
    // Refused headers leave the current section as it was: good_b follows "[broken" and "[]",
    // good_c follows "[other] trailing", and both still land in metadata.
    EXPECT_EQ(c.keys("metadata"), (std::vector<std::string>{"good_a", "good_b", "good_c"}));
}

// The value comes from the later line, the place from the first: a reads 3 yet stays ahead of b.
// This is only a warning and does not count as a parse error.
TEST(ConfigText, DuplicateKeyKeepsLaterValueWithWarning) {
    LogCapture capture;
    ConfigText c = ConfigText::parse("[s]\na=1\nb=2\na=3\n", "dup.cfg");
    EXPECT_EQ(c.get_int("s", "a"), 3);
    EXPECT_EQ(c.keys("s"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(capture.contains("dup.cfg:4: duplicate key 'a'"));
    EXPECT_EQ(c.parse_errors(), 0);
}

// Such names are refused because the format could not give them back: "a=b" would be split at its
// '=', "[x" would look like a section header, a line break would cut the line in two, and padding
// would be trimmed.
TEST(ConfigText, NamesThatCannotBeReadBackAreRefused) {
    ConfigText c;
    LogCapture capture;
    EXPECT_FALSE(c.set_int("sec]tion", "k", 1));
    EXPECT_FALSE(c.set_int("", "k", 1));
    EXPECT_FALSE(c.set_int("s", "a=b", 1));
    EXPECT_FALSE(c.set_int("s", "[x", 1));
    EXPECT_FALSE(c.set_int("s", "two\nlines", 1));
    EXPECT_FALSE(c.set_int("s", " padded", 1));
    // A refused call leaves nothing behind, not even the section it named.
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(capture.count(LogLevel::WARNING), 6);
    // Keys such as cell coordinates and dotted names are fine.
    EXPECT_TRUE(c.set_int("s", "3,4", 1));
    EXPECT_TRUE(c.set_int("s", "a.b c", 1));
    EXPECT_EQ(ConfigText::parse(c.to_text(), "n").keys("s"), (std::vector<std::string>{"3,4", "a.b c"}));
}

TEST(ConfigText, UserFileRoundTrip) {
    test_support::TempDir tmp;
    // Points user files at the temporary folder before anything is written, so the test does not
    // touch real saves.
    user_files::set_user_data_root(tmp.path());
    ConfigText c;
    c.set_string("metadata", "distinct_id", "x\"y");
    ASSERT_TRUE(c.write_user_file("save_data_full.cfg"));
    auto back = ConfigText::read_user_file("save_data_full.cfg");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->get_string("metadata", "distinct_id"), "x\"y");
    // A missing file gives an empty optional, which callers can tell apart from a file that was
    // read.
    EXPECT_FALSE(ConfigText::read_user_file("missing.cfg").has_value());
    user_files::set_user_data_root({});
}

} // namespace

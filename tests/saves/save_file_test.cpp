// The save file's text, its content hash, the backup beside it and the
// scramble of the web export string.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "save_fixture.h"
#include "utilities/save_system/save_file_content.h"
#include "utilities/save_system/save_file_store.h"
#include "utilities/save_system/web_save_codec.h"

using save_test::SaveFolder;
using State = SaveFileStore::State;

namespace {

// The expected digest below was computed with this suffix, so changing either one means computing
// the other again.
constexpr std::string_view SUFFIX = "KEEP_THE_CORE_SAFE";

engine::ConfigText parse(std::string_view text) { return engine::ConfigText::parse(text, "test"); }

} // namespace

TEST(SaveContentHash, MatchesADigestComputedIndependently) {
    // Written out of order on purpose: the hash sorts sections and keys by byte value,
    // so LEVEL_10 comes before LEVEL_2. The digest was computed with another SHA-256.
    engine::ConfigText config = parse(R"([time_challenges_completed]
LEVEL_2=true
LEVEL_10=true
[metadata]
save_version=3
content_hash="not part of the hash"
distinct_id="ünï"
[progress]
first_play=false
completed_levels=2
)");
    // Each entry is written as section:key:value and followed by a bar, with the suffix last. The
    // stored content_hash is left out, since a hash cannot cover itself, and strings go in without
    // their quotes.
    EXPECT_EQ(SaveFileContent::content_hash_input(config, SUFFIX),
              "metadata:distinct_id:ünï|metadata:save_version:3|progress:completed_levels:2|"
              "progress:first_play:false|time_challenges_completed:LEVEL_10:true|"
              "time_challenges_completed:LEVEL_2:true|KEEP_THE_CORE_SAFE");
    EXPECT_EQ(SaveFileContent::content_hash(config, SUFFIX),
              "3dd3ad11c6d74f49dc93e4e6d330b2dcc0063f456e85331b9ca491bb86aacd56");
}

// Compares each variant with the hash of one base text. The third case opens [metadata] a second
// time to add a stored hash, which must not count. The last case adds a key under [token_totals],
// the section still open at the end of the base, and even a value of 0 changes the hash.
TEST(SaveContentHash, OrderDoesNotCountButEveryValueAndTheSuffixDo) {
    const std::string base = "[metadata]\nsave_version=3\nplay_time=10\n[token_totals]\nBASIC=5\nSTAR=1\n";
    const std::string hash = SaveFileContent::content_hash(parse(base), SUFFIX);
    struct Case {
        const char* what;
        std::string text;
        bool same;
    } cases[] = {
        {"keys reordered", "[metadata]\nplay_time=10\nsave_version=3\n[token_totals]\nSTAR=1\nBASIC=5\n", true},
        {"sections reordered", "[token_totals]\nBASIC=5\nSTAR=1\n[metadata]\nsave_version=3\nplay_time=10\n", true},
        {"a stored hash added", base + "[metadata]\ncontent_hash=\"abc\"\n", true},
        {"a value edited", "[metadata]\nsave_version=3\nplay_time=10\n[token_totals]\nBASIC=6\nSTAR=1\n", false},
        {"a key added", base + "ADVANCED=0\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFileContent::content_hash(parse(c.text), SUFFIX) == hash, c.same) << c.what;
    // Same text, different suffix: the suffix is part of the hashed input.
    EXPECT_NE(SaveFileContent::content_hash(parse(base), "ANOTHER_SUFFIX"), hash);
}

// Checks the marker that tells a whole file from a cut one. Even losing the last three characters,
// which leaves "; end of sa", has to count as incomplete.
TEST(SaveFileText, EndsWithTheEndLineAndReadsBackWhole) {
    engine::ConfigText config = parse("[metadata]\nsave_version=3\n[progress]\nfirst_play=true\n");
    std::string text = SaveFileContent::to_file_text(config);
    EXPECT_TRUE(text.ends_with("\n; end of save\n")) << text;
    SaveFileContent back = SaveFileContent::parse(text, "test");
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.parse_errors, 0);
    // Writing the parsed content again gives the same bytes, so loading and saving does not alter
    // a file by itself.
    EXPECT_EQ(SaveFileContent::to_file_text(back.config), text);
    // Cut anywhere before its end, the text is no longer complete.
    for (size_t cut : {size_t(0), size_t(10), text.size() - 3})
        EXPECT_FALSE(SaveFileContent::parse(text.substr(0, cut), "cut").complete) << cut;
    // An erased slot is the end line alone: complete and empty.
    SaveFileContent erased = SaveFileContent::parse(SaveFileContent::to_file_text({}), "erased");
    // Complete and empty together are what set an erased slot apart from one that lost its
    // contents.
    EXPECT_TRUE(erased.complete);
    EXPECT_TRUE(erased.config.empty());
}

// Sorts files by their version against a store made for version 3. Versions 2 and 3 and a file
// without a version are valid, and 4 is refused. The text "3" is refused too, so the type of the
// value counts as well as its digits.
TEST(SaveFileStore, SortsOutWhatAFileHolds) {
    // Has to exist before the first write, as it points the user data root at a temporary folder
    // and resets it when it goes.
    SaveFolder folder;
    SaveFileStore store(3);
    struct Case {
        const char* what;
        std::string text;
        State state;
    } cases[] = {
        {"this version", "[metadata]\nsave_version=3\n; end of save\n", State::VALID},
        {"an older version (migrated)", "[metadata]\nsave_version=2\n; end of save\n", State::VALID},
        {"no version: the first one", "[progress]\nfirst_play=true\n; end of save\n", State::VALID},
        {"a newer version", "[metadata]\nsave_version=4\n; end of save\n", State::REFUSED},
        {"a version that is text", "[metadata]\nsave_version=\"3\"\n; end of save\n", State::REFUSED},
        {"erased", "; end of save\n", State::EMPTY},
        {"nothing at all", "", State::EMPTY},
        {"a broken line, no backup", "[metadata]\nsave_version=3\nBASIC=lots\n; end of save\n", State::REFUSED},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        // Written directly and not through the store, so no backup appears and each case is judged
        // on its own text alone.
        engine::user_files::write_file("slot.cfg", c.text);
        SaveFileStore::Read read = store.read("slot.cfg");
        EXPECT_EQ(read.state, c.state) << c.what;
        // A refused file has to come with a reason, and the other states must leave the reason
        // empty.
        EXPECT_EQ(read.problem.empty(), c.state != State::REFUSED) << c.what << ": " << read.problem;
    }
    // A file that does not exist is reported differently from one that exists and holds nothing.
    EXPECT_EQ(store.read("missing.cfg").state, State::MISSING);
}

// Follows one slot through three saves, with damage between the second and the third. The BASIC
// values 10, 20 and 30 show which save a read returned.
TEST(SaveFileStore, ADamagedFileIsReadFromItsBackupAndNeverBecomesTheBackup) {
    SaveFolder folder;
    SaveFileStore store(3);
    engine::ConfigText first = parse("[metadata]\nsave_version=3\n[token_totals]\nBASIC=10\n");
    engine::ConfigText second = parse("[metadata]\nsave_version=3\n[token_totals]\nBASIC=20\n");
    ASSERT_EQ(store.write("slot.cfg", first), SaveFileStore::Error::NONE);
    EXPECT_FALSE(engine::user_files::exists("slot.cfg.bak")) << "nothing to keep before the first save";
    ASSERT_EQ(store.write("slot.cfg", second), SaveFileStore::Error::NONE);
    // The second save moved the first one's content into the backup, which the store can read like
    // any other file.
    EXPECT_EQ(store.read("slot.cfg.bak").config.get_int("token_totals", "BASIC"), 10);

    // The file is cut short: the backup is read, with a warning.
    std::string text = *engine::user_files::read_file("slot.cfg");
    // Cutting the text in half removes the end line, and that is how the store can tell the file
    // is damaged.
    engine::user_files::write_file("slot.cfg", text.substr(0, text.size() / 2));
    engine::LogCapture log;
    SaveFileStore::Read read = store.read("slot.cfg");
    EXPECT_EQ(read.state, State::VALID);
    EXPECT_TRUE(read.from_backup);
    EXPECT_EQ(read.config.get_int("token_totals", "BASIC"), 10);
    EXPECT_TRUE(log.contains("reading its backup"));

    // Saving over the damaged file keeps the good backup, not the damage.
    engine::ConfigText third = parse("[metadata]\nsave_version=3\n[token_totals]\nBASIC=30\n");
    ASSERT_EQ(store.write("slot.cfg", third), SaveFileStore::Error::NONE);
    // Still 10: the damaged copy of 20 was overwritten without replacing the backup, so a good
    // older save remains.
    EXPECT_EQ(store.read("slot.cfg.bak").config.get_int("token_totals", "BASIC"), 10);
    EXPECT_EQ(store.read("slot.cfg").config.get_int("token_totals", "BASIC"), 30);
}

TEST(WebSaveCodec, RoundTripsAnyTextAndMatchesTheStandardForm) {
    const std::string key = "amber gems keep out";
    // The samples cover an empty text, texts shorter and longer than the key, control characters,
    // and bytes that are not valid UTF-8.
    for (std::string text : {std::string(""), std::string("a"), std::string("short"),
                             std::string("a text longer than the nineteen bytes of the key"),
                             std::string("Zoë — 日本語 ✓ \x01\x7f binary"), std::string(300, '\xff')})
        EXPECT_EQ(WebSaveCodec::decrypt(WebSaveCodec::encrypt(text, key), key), text) << text;
    // Worked out with another Base64 and XOR: the string is standard Base64 on one line.
    const std::string text = "[metadata]\nname=\"Zoë — 日本語 ✓\"\n";
    // Each byte is combined by XOR with the key byte at its position, starting over after 19
    // bytes. The first is '[' (0x5B) with 'a' (0x61), giving 0x3A, which begins the Base64 as
    // "Og"; byte 20 (0xC3) meets 'a' again and gives 0xA2.
    EXPECT_EQ(WebSaveCodec::encrypt(text, key), "OgAHERNEBhEMLioFBAgVHU0vG6LGQofytEeD+tbG98mN2r5Pl+jyT2g=");
    // A wrong key still decodes but yields other text.
    EXPECT_NE(WebSaveCodec::decrypt(WebSaveCodec::encrypt(text, key), "another key of mine"), text);
}

// Blanks are accepted around the string but not inside it. The length has to be a multiple of
// four, and padding may only stand at the end, with at most two signs.
TEST(WebSaveCodec, OnlyStrictBase64Decodes) {
    EXPECT_EQ(WebSaveCodec::base64_decode("  QUJD\n"), "ABC") << "blanks around a paste are fine";
    EXPECT_EQ(WebSaveCodec::base64_decode("QUI="), "AB");
    EXPECT_EQ(WebSaveCodec::base64_decode("QQ=="), "A");
    for (const char* bad : {"QUJ", "QU JD", "QUJD=", "Q===", "QQ=A", "QUJ@", "=QUJ", "é123"})
        EXPECT_FALSE(WebSaveCodec::base64_decode(bad)) << bad;
    // Decrypting hides the failed decode and returns an empty string, the same result as for an
    // encrypted empty text.
    EXPECT_EQ(WebSaveCodec::decrypt("not base64!", "key"), "");
}

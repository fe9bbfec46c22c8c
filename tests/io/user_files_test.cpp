/*
 * Checks the user data store against real files in a temporary folder. Each fixture test points
 * the store's root at its own "data" folder, works through relative paths, and often looks at the
 * disk directly as well, so the store's own view is not the only witness. The root is shared by
 * the whole process: the fixture sets it before and clears it after each test, and the
 * default-folder test at the end clears it itself. The failure tests put a folder in the target's
 * place, lock the folder or limit the file size, then check that the old content survives and the
 * log names the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/io/user_files.h"
#include "support/temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class UserFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is set here and the folder is not created, so a test can see the first
        // write make it. Being one level below the temporary folder leaves room for a file beside
        // it that an escaping path would hit.
        root = tmp.path() / "data";
        user_files::set_user_data_root(root);
    }
    // Runs before tmp is destroyed, so the process-wide root does not go on naming this test's
    // folder.
    void TearDown() override { user_files::set_user_data_root({}); }

    // Reads without the store, byte for byte. A file that cannot be opened gives an empty string,
    // so compare the result with non-empty content.
    std::string read_raw(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test_support::TempDir tmp;
    fs::path root;
};

TEST_F(UserFilesTest, WriteCreatesFoldersOnDemandAndReadsBack) {
    EXPECT_FALSE(fs::exists(root));
    // The length 5 is needed: built from the bare literal, the string would stop at the NUL after
    // "a" and the test would lose its point. The NUL and the newline show that content is kept as
    // bytes.
    ASSERT_TRUE(user_files::write_file("saves/slot.cfg", std::string("a\0b\nc", 5)));
    EXPECT_TRUE(fs::is_regular_file(root / "saves" / "slot.cfg"));
    auto back = user_files::read_file("saves/slot.cfg");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, std::string("a\0b\nc", 5));

    // A second write replaces the content and does not append to it.
    ASSERT_TRUE(user_files::write_file("saves/slot.cfg", "second"));
    EXPECT_EQ(user_files::read_file("saves/slot.cfg").value_or(""), "second");
    EXPECT_TRUE(user_files::exists("saves/slot.cfg"));
    EXPECT_FALSE(user_files::exists("saves"));  // a folder is not a file
    // No temporary files are left beside the target.
    EXPECT_EQ(user_files::list("saves"), std::vector<std::string>{"slot.cfg"});
}

TEST_F(UserFilesTest, MissingFileReadsAsNothingWithoutWarning) {
    LogCapture capture;
    EXPECT_FALSE(user_files::read_file("nope.cfg").has_value());
    EXPECT_FALSE(user_files::exists("nope.cfg"));
    // Removing what is not there counts as success, so a caller need not ask exists() first.
    EXPECT_TRUE(user_files::remove("nope.cfg"));
    EXPECT_EQ(capture.count(LogLevel::WARNING), 0);
    EXPECT_TRUE(user_files::list("no_such_folder").empty());
}

TEST_F(UserFilesTest, ListIsSortedAndRemoveDeletes) {
    user_files::write_file("b.cfg", "1");
    user_files::write_file("a.cfg", "2");
    user_files::write_file("c/x.cfg", "3");
    // Without an argument the root itself is listed. The folder c appears by its own name and
    // x.cfg inside it does not; b.cfg was written before a.cfg, so creation order would not pass.
    EXPECT_EQ(user_files::list(), (std::vector<std::string>{"a.cfg", "b.cfg", "c"}));
    EXPECT_TRUE(user_files::remove("a.cfg"));
    EXPECT_FALSE(user_files::exists("a.cfg"));
    LogCapture capture;
    EXPECT_FALSE(user_files::remove("c"));  // folders are not removed by this call
    EXPECT_TRUE(capture.contains("folder"));
    EXPECT_TRUE(user_files::exists("c/x.cfg"));
}

TEST_F(UserFilesTest, FailedRenameLeavesTargetAndNoTemporaryFile) {
    // The target is a folder with content: the rename must fail and nothing of
    // the old content may change.
    fs::create_directories(root / "save.cfg");
    // The unnamed stream closes at the end of the statement, so "old" is on disk before the write
    // is tried.
    std::ofstream(root / "save.cfg" / "keep.txt") << "old";
    LogCapture capture;
    EXPECT_FALSE(user_files::write_file("save.cfg", "new content"));
    EXPECT_TRUE(capture.contains("save.cfg"));
    EXPECT_TRUE(capture.contains("rename failed"));
    EXPECT_EQ(read_raw(root / "save.cfg" / "keep.txt"), "old");
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(root)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);  // only the folder itself, no leftover temp file
}

TEST_F(UserFilesTest, FailedWriteKeepsOldFileIntact) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    ASSERT_TRUE(user_files::write_file("locked/prefs.cfg", "old"));
    // Without write permission on the folder no entry can be created or renamed in it, while read
    // and execute still let the old file be found and read.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture capture;
    EXPECT_FALSE(user_files::write_file("locked/prefs.cfg", "new"));
    // Given back before the checks, because the folder's entries cannot be deleted without it.
    fs::permissions(root / "locked", fs::perms::owner_all);
    EXPECT_TRUE(capture.contains("prefs.cfg"));
    EXPECT_EQ(user_files::read_file("locked/prefs.cfg").value_or(""), "old");
}

TEST_F(UserFilesTest, WriteFailingHalfwayKeepsOldFileIntact) {
    // A file size limit makes the write itself fail part-way (works as root too).
    ASSERT_TRUE(user_files::write_file("save_data.cfg", "old content"));
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. Once ignored, the
    // write returns an error instead, which is the path under test.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Only the soft limit goes down, since a process without privileges may raise it again up to
    // the hard one. At 64 bytes the 4096-byte content starts to be written and then fails.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture capture;
    // The result is kept for later: the limit holds for the whole process, so it is lifted before
    // a failed expectation could write output of its own.
    bool ok = user_files::write_file("save_data.cfg", std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(capture.contains("save_data.cfg"));
    EXPECT_EQ(user_files::read_file("save_data.cfg").value_or(""), "old content");
    EXPECT_EQ(user_files::list(), std::vector<std::string>{"save_data.cfg"});
    size_t on_disk = 0;
    for (auto& e : fs::directory_iterator(root)) {
        (void)e;
        ++on_disk;
    }
    EXPECT_EQ(on_disk, 1u);  // the temporary file was removed too
}

// Leftovers are told by name and age. The name is a dot, the target's name, ".tmp-" and six
// characters, so the eight of "toolong1" do not match. Files 120 and 3600 seconds old go and a new
// one stays, which puts the age limit somewhere between 0 and 120 seconds.
TEST_F(UserFilesTest, WriteSweepsOldLeftoversOfTheSameFileOnly) {
    // What a write killed between creating and renaming its temporary file leaves.
    fs::create_directories(root);
    // The stream is closed before the time is set back; a later flush would make the file look new
    // again.
    auto leftover = [&](const std::string& name, std::chrono::seconds age) {
        std::ofstream(root / name) << "partial";
        fs::last_write_time(root / name, fs::file_time_type::clock::now() - age);
    };
    using std::chrono::seconds;
    leftover(".slot.cfg.tmp-a1B2c3", seconds(3600));
    leftover(".slot.cfg.tmp-Zz9yX8", seconds(120));
    leftover(".slot.cfg.tmp-new000", seconds(0));        // may be a write still going on
    leftover(".slot.cfg.tmp-toolong1", seconds(3600));   // not a name this code makes
    leftover(".other.cfg.tmp-a1B2c3", seconds(3600));    // another file's leftover
    ASSERT_TRUE(user_files::write_file("slot.cfg", "new"));
    std::vector<std::string> on_disk;
    // Directory order is unspecified, hence the sort before comparing.
    for (auto& e : fs::directory_iterator(root)) on_disk.push_back(e.path().filename().string());
    std::sort(on_disk.begin(), on_disk.end());
    EXPECT_EQ(on_disk, (std::vector<std::string>{".other.cfg.tmp-a1B2c3", ".slot.cfg.tmp-new000",
                                                 ".slot.cfg.tmp-toolong1", "slot.cfg"}));
    EXPECT_EQ(user_files::read_file("slot.cfg").value_or(""), "new");
}

// Each expected mode is 0666 without the umask's bits: 027 leaves 0640 and 002 leaves 0664. The
// same file is rewritten each time, so its mode must come from the current umask and not from the
// file it replaces.
TEST_F(UserFilesTest, WrittenFilesFollowTheUmask) {
    struct Case {
        mode_t umask, mode;
    };
    for (Case c : {Case{022, 0644}, Case{077, 0600}, Case{027, 0640}, Case{002, 0664}}) {
        // The umask belongs to the process, so it is put back before an assertion can leave the
        // test.
        mode_t old = ::umask(c.umask);
        bool ok = user_files::write_file("prefs.cfg", "x");
        ::umask(old);
        ASSERT_TRUE(ok);
        struct stat st{};
        ASSERT_EQ(::stat((root / "prefs.cfg").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << std::oct << c.umask;
    }
}

TEST_F(UserFilesTest, PathsThatLeaveTheFolderAreRefused) {
    // A file just outside the data folder that an escape would reach.
    std::ofstream(tmp.path() / "outside.txt") << "secret";
    // What counts is where the path ends: "a/../../outside.txt" goes one down and two up, which
    // lands one level above the root. The empty path and the absolute one are refused as well.
    const char* bad[] = {"", "/etc/passwd", "../outside.txt", "a/../../outside.txt", "./../outside.txt",
                         "..", "saves/../../x"};
    for (const char* path : bad) {
        SCOPED_TRACE(path);
        // A new capture for each path, so every refused path has to give a warning of its own.
        LogCapture capture;
        EXPECT_FALSE(user_files::resolve(path).has_value());
        EXPECT_FALSE(user_files::read_file(path).has_value());
        EXPECT_FALSE(user_files::write_file(path, "x"));
        EXPECT_FALSE(user_files::exists(path));
        EXPECT_GE(capture.count(LogLevel::WARNING), 1);
    }
    EXPECT_EQ(read_raw(tmp.path() / "outside.txt"), "secret");
    // Climbing inside the folder is fine.
    ASSERT_TRUE(user_files::write_file("a/../inside.cfg", "ok"));
    EXPECT_EQ(user_files::read_file("inside.cfg").value_or(""), "ok");
}

TEST(UserFilesRoot, DefaultFollowsXdgThenHome) {
    user_files::set_user_data_root({});
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because changing the environment may invalidate the pointer that getenv
    // returned.
    std::string saved_xdg = old_xdg ? old_xdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(user_files::user_data_root(), fs::path("/tmp/xdg-test/corehold"));
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        EXPECT_EQ(user_files::user_data_root(), fs::path(home) / ".local/share/corehold");
    }
    // Here old_xdg only tells whether the variable was set. If it was not, the unsetenv above has
    // already left things as they were.
    if (old_xdg) ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
}

} // namespace

/*
 * Reads, writes, lists and removes files under one data folder, whose place is worked out on each
 * call from the override or the environment. Relative text goes through resolve(), which checks it
 * and joins it to that folder before the disk is touched. A write then makes the missing folders
 * and ends in write_file_at(), which clears old leftovers, fills a temporary file and renames it
 * over the target. The override stays in force until it is set again.
 */
#include "engine/io/user_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/log.h"

namespace engine::user_files {

namespace fs = std::filesystem;

namespace {

// Shared by create_temp(), which adds this many random characters, and sweep_stale_temps(), which
// matches on the resulting length. The two must agree or leftovers would no longer be found.
constexpr size_t TEMP_SUFFIX_LENGTH = 6;

// An empty path means no override; user_data_root() then falls back to default_root().
fs::path& root_override() {
    static fs::path root;
    return root;
}

// With XDG_DATA_HOME=/data this gives /data/corehold; with only HOME=/home/u it gives
// /home/u/.local/share/corehold.
fs::path default_root() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An XDG value that is not absolute is invalid by the XDG rules; ignore it.
    if (xdg && xdg[0] == '/') return fs::path(xdg) / APP_FOLDER_NAME;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return fs::path(home) / ".local" / "share" / APP_FOLDER_NAME;
    // No home at all (sandboxes, odd CI): the working folder still works.
    return fs::current_path() / APP_FOLDER_NAME;
}

std::string error_text(int err) { return std::strerror(err); }

// With `error` given, the text goes only there and nothing is logged.
void warn(std::string_view what, const fs::path& path, std::string_view why, std::string* error = nullptr) {
    std::string text = std::string(what) + " '" + path.string() + "': " + std::string(why);
    if (error) *error = std::move(text);
    else log_warning(text);
}

// Leftovers of writes that were cut short (a kill, a crash, a power cut) are
// removed before the next write of the same file. Only old ones: a younger one
// may belong to a write of the same file that is still going on.
constexpr auto STALE_TEMP_AGE = std::chrono::minutes(1);

// For saves/a.json this is ".a.json.tmp-", so leftovers can be traced to their target by name
// alone.
std::string temp_prefix(const fs::path& path) { return "." + path.filename().string() + ".tmp-"; }

void sweep_stale_temps(const fs::path& dir, const fs::path& path) {
    const std::string prefix = temp_prefix(path);
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The exact length keeps longer or shorter names that merely share the prefix from being
        // deleted.
        if (name.size() != prefix.size() + TEMP_SUFFIX_LENGTH || !name.starts_with(prefix)) continue;
        // A separate error code per entry: a file that vanishes or cannot be read is skipped
        // without ending the loop, which stops on `ec`.
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec)) continue;
        auto written = it->last_write_time(entry_ec);
        // A time stamp in the future gives a negative age, so such a file is kept.
        if (entry_ec || now - written < STALE_TEMP_AGE) continue;
        fs::remove(it->path(), entry_ec);
        if (entry_ec) warn("Cannot remove the leftover", it->path(), entry_ec.message());
    }
}

// A fresh temporary file beside `path`, created with mode 0666 so that the
// umask decides the final mode, as it does for any file the user makes.
// mkstemp would force 0600. Returns -1 (errno set) when none could be made.
int create_temp(const fs::path& dir, const fs::path& path, std::string& name_out) {
    static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator per thread, so concurrent writers need no lock; the process id is mixed into
    // the seed to set processes apart.
    thread_local std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
    const std::string prefix = (dir / temp_prefix(path)).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        // The -1 leaves out the terminating NUL of the alphabet array.
        for (size_t i = 0; i < TEMP_SUFFIX_LENGTH; ++i) name += ALPHABET[rng() % (sizeof(ALPHABET) - 1)];
        // O_EXCL makes the open fail when the name is taken, so another writer's temporary file is
        // never reused.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name_out = std::move(name);
            return fd;
        }
        // Only a name clash is worth another try; a missing folder or a full disk would fail the
        // same way again.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// write() may take fewer bytes than asked, so this loops over the rest and retries after a signal.
// Empty content succeeds without a write. On false, errno still holds the cause for the caller's
// message.
bool write_all(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

} // namespace

void set_user_data_root(const fs::path& root) { root_override() = root; }

fs::path user_data_root() {
    return root_override().empty() ? default_root() : root_override();
}

bool ensure_user_data_root() {
    std::error_code ec;
    fs::path root = user_data_root();
    fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root, ec)) {
        warn("Cannot create the data folder", root, ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

std::optional<fs::path> resolve(std::string_view relative) {
    fs::path rel{std::string(relative)};
    if (relative.empty()) {
        log_warning("Refused an empty data file path");
        return std::nullopt;
    }
    // C calls stop at a NUL, so the file opened would differ from the path that was checked.
    if (relative.find('\0') != std::string_view::npos) {
        log_warning("Refused a data file path with a NUL byte");
        return std::nullopt;
    }
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        warn("Refused an absolute data file path", rel, "paths are relative to the data folder");
        return std::nullopt;
    }
    // Normalizing first leaves ".." only at the front of a relative path, so testing the first
    // component is enough: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is
    // refused.
    fs::path normal = rel.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        warn("Refused a data file path", rel, "it leaves the data folder");
        return std::nullopt;
    }
    return user_data_root() / normal;
}

std::optional<std::string> read_file_at(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        warn("Cannot open", path, "open failed");
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        warn("Cannot read", path, "read failed");
        return std::nullopt;
    }
    return std::move(out).str();
}

bool write_file_at(const fs::path& path, std::string_view content, std::string* error) {
    fs::path dir = path.parent_path();
    // A bare file name has no parent; "." lets the sweep and the folder's fsync work on the
    // current folder. The temporary file must share the target's folder because rename() cannot
    // cross file systems.
    if (dir.empty()) dir = ".";
    sweep_stale_temps(dir, path);
    std::string name;
    int fd = create_temp(dir, path, name);
    if (fd < 0) {
        warn("Cannot write", path, "no temporary file: " + error_text(errno), error);
        return false;
    }
    auto fail = [&](std::string_view step) {
        // Saved first, since close() and unlink() may overwrite errno before the message is built.
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(name.c_str());
        warn("Cannot write", path, std::string(step) + ": " + error_text(err), error);
        return false;
    };
    if (!write_all(fd, content)) return fail("write failed");
    // The data must be on disk before the rename, or a crash could leave an empty file.
    if (::fsync(fd) != 0) return fail("fsync failed");
    int rc = ::close(fd);
    // Tells fail() that the descriptor is finished with, even when close() reported an error.
    // Closing the number again could hit a file another thread has just opened.
    fd = -1;
    if (rc != 0) return fail("close failed");
    if (::rename(name.c_str(), path.c_str()) != 0) return fail("rename failed");
    // Make the rename itself durable; a failure here does not undo the write.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> read_file(std::string_view relative) {
    auto path = resolve(relative);
    if (!path) return std::nullopt;
    return read_file_at(*path);
}

bool write_file(std::string_view relative, std::string_view content) {
    auto path = resolve(relative);
    if (!path) return false;
    // The root comes before the parent folders, so a root that cannot be made gets its own
    // warning.
    if (!ensure_user_data_root()) return false;
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (ec) {
        warn("Cannot write", *path, "cannot create its folder: " + ec.message());
        return false;
    }
    return write_file_at(*path, content);
}

bool exists(std::string_view relative) {
    auto path = resolve(relative);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool remove(std::string_view relative) {
    auto path = resolve(relative);
    if (!path) return false;
    std::error_code ec;
    // fs::remove would delete an empty folder, so folders are turned away first.
    if (fs::is_directory(*path, ec)) {
        warn("Cannot remove", *path, "it is a folder");
        return false;
    }
    // A missing file sets no error here, which is why removing it again still returns true.
    fs::remove(*path, ec);
    if (ec) {
        warn("Cannot remove", *path, ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> list(std::string_view relative_dir) {
    fs::path dir;
    // Handled before resolve(), which refuses an empty path.
    if (relative_dir.empty() || relative_dir == ".") {
        dir = user_data_root();
    } else {
        auto path = resolve(relative_dir);
        if (!path) return {};
        dir = *path;
    }
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Leftovers of an interrupted write are not the caller's files.
        if (name.starts_with('.') && name.find(".tmp-") != std::string::npos) continue;
        names.push_back(std::move(name));
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine::user_files
